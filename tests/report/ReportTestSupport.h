#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/RecordCatalog.h"
#include "base/TextViewer.h"
#include "report/AntennaCatalog.h"
#include "report/ApplicationFileReport.h"
#include "report/CoordinateSystemReporter.h"
#include "report/ReportFileLocation.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rigwell::test {

class FakeLocation : public ReportFileLocation {
public:
    std::string folder;
    std::string name;

    std::string directory() const override { return folder; }
    std::string fileName() const override { return name; }
    void setDirectory(const std::string& directory) override { folder = directory; }
};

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

class FakeAntennaCatalog : public AntennaCatalog {
public:
    std::vector<std::string> groups;
    // Antennas with the group they belong to.
    std::vector<std::pair<std::string, AntennaInfo>> antennas;
    std::map<std::string, int> rinexNames;

    std::vector<std::string> groupNames() override { return groups; }

    std::optional<AntennaInfo> antennaByTypeId(int typeId, const std::string& group) override
    {
        for (const auto& [inGroup, info] : antennas) {
            if (info.typeId == typeId && (group.empty() || group == inGroup))
                return info;
        }
        return std::nullopt;
    }

    std::optional<AntennaInfo> antennaByRinexName(const std::string& rinexName) override
    {
        auto it = rinexNames.find(rinexName);
        if (it == rinexNames.end())
            return std::nullopt;
        return antennaByTypeId(it->second, std::string());
    }
};

inline LocalDateTime fixedNow()
{
    return LocalDateTime{2024, 3, 5, 14, 7, 0};
}

// A record set, the report's services as test doubles, and the report's lines after its header.
class ReportTest : public ::testing::Test {
protected:
    ApplicationFile file{fixedNow};
    FakeLocation location;
    ScriptedDialogs dialogs;
    FakeViewer viewer;
    FakeCoordinateSystems coordinateSystems;
    FakeAntennaCatalog antennas;
    bool withLibraries = true;
    FileSystem* files = nullptr;  // none: the report writes with standard file streams
    ReportSettings settings{false, false, "", fixedNow, {}};

    ApplicationFileReport makeReport()
    {
        ReportServices services{dialogs, viewer, withLibraries ? &coordinateSystems : nullptr,
                                withLibraries ? &antennas : nullptr, files};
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
        std::size_t header = location.name.empty() ? 4 : 5;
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
