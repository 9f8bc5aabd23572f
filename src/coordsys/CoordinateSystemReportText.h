#pragma once

#include "cscomponents/IComponentFactory.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/IWorkAreaDatabase.h"
#include "report/CoordinateSystemReporter.h"

#include <memory>
#include <string>

namespace rigwell {

class Dialogs;

// An extent in degrees as the report writes it: degrees ("%3.0f"), the degree sign (UTF-8, as the rest of the report),
// minutes, an apostrophe, seconds with two digits and four decimals, a double quote and the hemisphere word; 0 and
// below are South or West.
std::string extentAngleText(double degrees, bool latitude);

// The text of the report component for a record, or the text of what failed.
std::string reportComponentText(cs::IComponentFactory& factory, const cs::RecordPtr& record);

// The "Embedded Geoid Grid Extents" block of a record whose geoid holds an embedded grid (a heading,
// a rule, the four extents and a blank line); "" for any other record.
std::string embeddedGeoidGridExtentsText(cs::IComponentFactory& factory, Dialogs& dialogs, const cs::RecordPtr& record,
                                         std::shared_ptr<cs::IWorkAreaDatabase> database);

// The coordinate system report: the component's text, the extents of an embedded geoid grid, the
// CSIB version (0: invalid) and byte order. Lines end with "\r\n".
std::string coordinateSystemReport(cs::IComponentFactory& factory, Dialogs& dialogs, const cs::RecordPtr& record,
                                   std::shared_ptr<cs::IWorkAreaDatabase> database, double csibVersion,
                                   bool littleEndian);

// The report's coordinate system sections on the components: a block read into a record, reported
// with the version and byte order of its own version field.
class ComponentCoordinateSystemReporter : public CoordinateSystemReporter {
public:
    ComponentCoordinateSystemReporter(cs::IComponentFactory& factory, Dialogs& dialogs)
        : factory_(factory), dialogs_(dialogs)
    {
    }

    std::optional<std::string> coordinateSystemReport(const std::vector<std::uint8_t>& block) override;

private:
    cs::IComponentFactory& factory_;
    Dialogs& dialogs_;
    std::shared_ptr<cs::IWorkAreaDatabase> database_;
};

}  // namespace rigwell
