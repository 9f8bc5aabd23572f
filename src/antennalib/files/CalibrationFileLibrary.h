#pragma once

#include "antennalib/AntennaLibrary.h"
#include "antennalib/files/AntennaCalibration.h"
#include "antennalib/files/AntennaCatalogueFile.h"

#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

namespace rigwell {

// Where the library takes its antennas from.
struct AntennaLibrarySources {
    std::string catalogue;  // the project's catalogue file
    // Calibration files, each "PATH" or "SET=PATH" (SET one of the calibration set names). Without
    // a set, a file whose name begins with a set's name gives that set, else an NGS file gives
    // "NGS"; an ANTEX file must name its set.
    std::vector<std::string> calibrationFiles;
};

// The antenna library over the catalogue file and NGS and ANTEX calibration files. The antennas
// are the maker's own from the catalogue and every antenna of a calibration file; each belongs to
// the group whose prefix begins its code (groups of the catalogue first, in its order, then one
// per other prefix, in alphabetical order). Files that cannot be read leave their antennas out;
// what went wrong is kept in problems().
class CalibrationFileLibrary : public AntennaLibrary {
public:
    // The calibration file used when no setting names one: Debian's rtklib package installs it.
    static constexpr const char* kSystemNgsFile = "/usr/share/rtklib/ngs_abs.pcv";
    // The first id given to an antenna that the catalogue does not list.
    static constexpr std::int32_t kFirstUnlistedId = 20000;

    static std::unique_ptr<CalibrationFileLibrary> load(const AntennaLibrarySources& sources);
    // The same from texts already read (tests): calibrations by set name.
    CalibrationFileLibrary(const AntennaCatalogueFile& catalogue,
                           const std::map<std::string, std::vector<AntennaCalibration>>& calibrations,
                           std::vector<std::string> problems = {});

    // The setting "Antenna"/"Calibration Files": entries separated by ':'; empty: the system file.
    static std::vector<std::string> calibrationFileList(const std::string& setting);

    const std::vector<std::string>& problems() const { return problems_; }

    int nextGroup(int& state, std::string& groupName) override;
    int nextAntenna(const std::string& group, int& state, AntennaRecord& antenna) override;
    int fillAntennaRecord(const std::string& group, int what, AntennaRecord& antenna) override;
    int antennaByTypeId(std::int32_t typeId, AntennaRecord& antenna) override;
    int antennaByRinexName(const std::string& name, AntennaRecord& antenna) override;
    int antennaProperty(AntennaRecord& antenna, int property, std::string& text, std::int32_t& number) override;
    int measurementMethod(const AntennaRecord& antenna, std::int32_t methodId, MethodRecord& method) override;
    int trueVerticalHeight(double measured, double& trueVertical, std::int32_t typeId, std::int32_t methodId) override;
    int measuredHeight(double trueVertical, double& measured, const MethodRecord& method) override;
    int chooseCalibrationSet(const std::string& setName) override;
    int calibrationModel(const AntennaRecord& antenna, CalibrationModel& model) override;

private:
    struct Entry {
        std::int32_t typeId;
        std::string code;
        std::string radome;
        std::string name;
        std::size_t group;
        std::vector<MethodRecord> methods;
    };

    const Entry* entry(std::int32_t typeId) const;
    void fill(const Entry& entry, int what, AntennaRecord& antenna) const;

    std::vector<std::string> groupNames_;
    std::vector<Entry> entries_;  // by group, then name
    std::unordered_map<std::int32_t, std::size_t> byTypeId_;  // the first entry of each type id
    // Calibrations by set index, then by RINEX name.
    std::map<int, std::map<std::string, CalibrationModel>> sets_;
    int chosenSet_ = -1;
    std::vector<std::string> problems_;
};

}  // namespace rigwell
