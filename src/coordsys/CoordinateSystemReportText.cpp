/*
 * Turns a coordinate system record or CSIB block into the plain text of a report. The reporter
 * reads a block into a record and takes version and byte order from the raw bytes;
 * coordinateSystemReport then joins the component's text, the extents of an embedded geoid grid
 * and the two closing lines. Inside that function a failed report component becomes text in the
 * report, while the reporter answers none when it cannot get a database object or read the block.
 */
#include "coordsys/CoordinateSystemReportText.h"

#include "base/TextFormat.h"
#include "coordsys/CoordSys.h"
#include "coordsys/CsibVersionField.h"
#include "coordsys/DcSites.h"
#include "cscomponents/ICoordinateSystemReport.h"
#include "cscomponents/ProgIds.h"

#include <cmath>

namespace rigwell {

using namespace cs;

namespace {

constexpr const char* kLineEnd = "\r\n";
// The degree sign in the encoding of the rest of the report (the components write UTF-8).
constexpr const char* kDegreeSign = "\u00B0";

// Applies the settings in turn and stops at the first failure. Empty options, a null positive word
// or a negative precision leave that setting alone; the negative word is passed on only together
// with the positive one.
bool configured(IValueFormatter& formatter, const std::vector<std::int32_t>& options, const char* positive,
                const char* negative, std::int32_t precision)
{
    if (!options.empty() && failed(formatter.setOptions(options)))
        return false;
    if (positive != nullptr && failed(formatter.setHemisphereWords(positive, negative)))
        return false;
    return precision < 0 || succeeded(formatter.setPrecision(precision, precision));
}

}  // namespace

// The sign goes into the hemisphere word, so the parts are taken from the magnitude. Latitude
// -12.5125 gives 12 degrees, 0.5125 * 60 = 30.75 and so 30 minutes, and 0.75 * 60 = 45 seconds:
// 12°30'45.0000"South, with the degrees padded to three places.
std::string extentAngleText(double degrees, bool latitude)
{
    const double magnitude = std::fabs(degrees);
    const double d = std::floor(magnitude);
    const double m = std::floor((magnitude - d) * 60.0);
    const double s = ((magnitude - d) * 60.0 - m) * 60.0;
    const char* word = latitude ? (degrees > 0.0 ? "North" : "South") : (degrees > 0.0 ? "East" : "West");
    return formatText("%3.0f", d) + kDegreeSign + formatText("%02.0f", m) + "'" + formatText("%07.4f", s) + "\"" + word;
}

std::string reportComponentText(IComponentFactory& factory, const RecordPtr& record)
{
    // The order here fixes the indexes used below: f[0] angle, f[1] latitude, f[2] longitude, f[3]
    // integer, f[4] length, f[5] real.
    const char* ids[] = {kProgIdAngleFormatter,   kProgIdLatitudeFormatter, kProgIdLongitudeFormatter,
                         kProgIdIntegerFormatter, kProgIdLengthFormatter,   kProgIdRealFormatter};
    std::shared_ptr<IValueFormatter> f[6];
    for (std::size_t i = 0; i < 6; ++i)
        if (failed(factory.createAs(ids[i], f[i])))
            return "Error: Failed to load converters for CS Report (component dll error)";
    std::string warning;
    // A refused locale does not stop the report: the warning goes after the text, and the other
    // formatters are then left without a locale call.
    if (failed(f[0]->setLocale(IValueFormatter::kUserDefaultLocale))) {
        warning = "Warning: Data in this report was formatted without regard for regional settings.";
    } else {
        for (std::size_t i = 1; i < 6; ++i)
            f[i]->setLocale(IValueFormatter::kUserDefaultLocale);
    }
    const bool ok = configured(*f[0], {1, -1, 2}, nullptr, nullptr, 6) &&
                    configured(*f[1], {-1}, "North", "South", 5) && configured(*f[2], {-1}, "East", "West", 5) &&
                    configured(*f[4], {}, nullptr, nullptr, 3) && configured(*f[5], {}, nullptr, nullptr, 10);
    if (!ok)
        return "Error: Failed to load converters for CS Report (component dll error)";

    std::shared_ptr<ICoordinateSystemReport> report;
    if (failed(factory.createAs(kProgIdReport, report)))
        return "Error: Failed to load CS Report component (dll error)";
    const auto& angle = f[0];
    const auto& length = f[4];
    // The slots go by position, so the order must stay; the length formatter fills five of the
    // ten.
    report->setFormatters({angle, f[1], f[2], length, f[3], length, f[5], length, length, length});
    report->setRecord(record);
    auto text = report->text(3, 0, kLineEnd);
    return (text.ok() ? text.value : std::string()) + warning;
}

std::string embeddedGeoidGridExtentsText(IComponentFactory& factory, Dialogs& dialogs, const RecordPtr& record,
                                         std::shared_ptr<IWorkAreaDatabase> database)
{
    CoordSys system(factory, dialogs);
    std::array<double, 4> extents{};
    if (!system.attachRecord(std::move(database), record) || !system.hasEmbeddedGeoidGrid() ||
        !system.geoidGridExtents(extents))
        return {};
    std::string text = std::string("Embedded Geoid Grid Extents") + kLineEnd + std::string(60, '-') + kLineEnd;
    // The labels follow the order of the extents, latitudes first, which is why i < 2 selects the
    // North and South words.
    const char* labels[] = {"Minimum Latitude: ", "Maximum Latitude: ", "Minimum Longitude: ", "Maximum Longitude: "};
    for (std::size_t i = 0; i < 4; ++i)
        text += labels[i] + extentAngleText(extents[i], i < 2) + kLineEnd;
    return text + kLineEnd;
}

std::string coordinateSystemReport(IComponentFactory& factory, Dialogs& dialogs, const RecordPtr& record,
                                   std::shared_ptr<IWorkAreaDatabase> database, double csibVersion, bool littleEndian)
{
    // The error texts of reportComponentText are not empty, so they pass this check and stand in
    // the report ahead of the closing lines.
    std::string text = reportComponentText(factory, record);
    if (text.empty())
        return "Error occurred, unable to load report!";
    text += kLineEnd;
    text += embeddedGeoidGridExtentsText(factory, dialogs, record, std::move(database));
    if (csibVersion == 0.0)
        text += "CSIB Version INVALID. All CSIB information above is suspect. GPS receiver may not use this CSIB.";
    else
        text += formatText("CSIB Version: %2.2f", csibVersion);
    text += kLineEnd;
    text += littleEndian ? "CSIB Format: Little Endian" : "CSIB Format: Big Endian";
    text += kLineEnd;
    return text;
}

std::optional<std::string> ComponentCoordinateSystemReporter::coordinateSystemReport(
    const std::vector<std::uint8_t>& block)
{
    // Describing a block needs no zone, datum or site of the database: the report never opens it
    // (nor creates it on first use); one database object serves all the report's sections.
    if (!database_ && failed(factory_.createAs(kProgIdWorkAreaDatabase, database_)))
        return std::nullopt;
    auto database = database_;
    CoordSys system(factory_, dialogs_);
    if (failed(system.attachBlob(database, block)))
        return std::nullopt;
    const CsibVersionField field = readCsibVersionField(block);
    // The namespace is needed: inside the class the plain name finds this method, not the function
    // above.
    return rigwell::coordinateSystemReport(factory_, dialogs_, system.record(), database, field.version,
                                           field.littleEndian);
}

}  // namespace rigwell
