#pragma once

#include "antennalib/files/CalibrationFileLibrary.h"
#include "appfile/ApplicationFile.h"
#include "appfile/RecordCatalog.h"
#include "base/TextViewer.h"
#include "report/ApplicationFileReport.h"
#include "report/CoordinateSystemReporter.h"
#include "appfile/FileLocation.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rigwell::test {

class FakeViewer : public TextViewer {
public:
    ViewerStart result = ViewerStart::Started;
    std::vector<std::string> started;

    ViewerStart start(const std::string& path) override
    {
        started.push_back(path);
        return result;
    }
};

// Answers a fixed text for blocks it knows, nothing for any other.
class FakeCoordinateSystems : public CoordinateSystemReporter {
public:
    std::map<std::vector<std::uint8_t>, std::string> texts;

    std::optional<std::string> coordinateSystemReport(const std::vector<std::uint8_t>& block) override
    {
        auto it = texts.find(block);
        if (it == texts.end())
            return std::nullopt;
        return it->second;
    }
};

// The antenna library on a small catalogue: two groups, an antenna in each, the first with two
// methods; RINEX names are the codes.
inline std::unique_ptr<CalibrationFileLibrary> reportTestAntennas()
{
    std::vector<std::string> problems;
    const auto catalogue = AntennaCatalogueFile::read(
        "rigwell-antenna-catalogue 1\n"
        "group VRD name=Veradyn\n"
        "group OTH name=Others\n"
        "method ARP offset=0 name=Bottom of mount\n"
        "method BUMPER offset=0.1 name=Center of bumper\n"
        "own-antenna 97 VRDTESTA NONE methods=ARP,BUMPER name=Test Antenna A\n"
        "own-antenna 12 OTHCHOKE NONE methods=ARP name=Choke Ring\n",
        "catalogue", problems);
    return std::make_unique<CalibrationFileLibrary>(catalogue, std::map<std::string, std::vector<AntennaCalibration>>{});
}

inline LocalDateTime fixedNow()
{
    return LocalDateTime{2024, 3, 5, 14, 7, 0};
}

// A record set, the report's services as test doubles, and the report's lines after its header.
class ReportTest : public ::testing::Test {
protected:
    ApplicationFile file{fixedNow};
    FileLocation location;
    ScriptedDialogs dialogs;
    FakeViewer viewer;
    FakeCoordinateSystems coordinateSystems;
    std::unique_ptr<CalibrationFileLibrary> antennas = reportTestAntennas();
    bool withLibraries = true;
    FileSystem* files = nullptr;  // none: the report writes with standard file streams
    ReportSettings settings{false, false, "", fixedNow, {}};

    ApplicationFileReport makeReport()
    {
        ReportServices services{dialogs, viewer, withLibraries ? &coordinateSystems : nullptr,
                                withLibraries ? antennas.get() : nullptr, files};
        return ApplicationFileReport(file, location, services, settings);
    }

    std::vector<std::string> allLines()
    {
        auto report = makeReport();
        return report.compose().lines();
    }

    // The lines behind the header (title, empty line, creation time, empty line without a file name).
    std::vector<std::string> body()
    {
        auto lines = allLines();
        std::size_t header = location.fileName.empty() ? 4 : 5;
        if (lines.size() < header)
            return {};
        return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(header), lines.end());
    }

    void setDeviceType(int type)
    {
        ASSERT_TRUE(file.writeFileControl(FileControlImage{3, static_cast<std::uint8_t>(type), 1, 0}));
    }

    template <std::size_t N>
    void put(RecordType type, int index, const std::array<std::uint8_t, N>& image)
    {
        ASSERT_TRUE(file.writeRecord(type, index, image));
        ASSERT_TRUE(file.setPresence(type, index, true));
    }
};

}  // namespace rigwell::test
