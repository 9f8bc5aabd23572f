#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

// One antenna as the library hands it out. The library fills what its operations name; the caller
// sets typeId before fillAntennaRecord.
struct AntennaRecord {
    static constexpr int kMaxMethods = 10;

    std::string group;  // the group's name
    std::string name;
    std::int32_t typeId = 0;
    // Ids of the antenna's height measurement methods; a negative id ends the list. A method's id
    // is its position in this list.
    std::array<std::int32_t, kMaxMethods> methodIds{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Where property 14 (next RINEX name) goes on; property 13 starts it again.
    int rinexCursor = 0;

    int methodCount() const
    {
        int n = 0;
        while (n < kMaxMethods && methodIds[static_cast<std::size_t>(n)] >= 0)
            ++n;
        return n;
    }
};

// A height measurement method of one antenna.
struct MethodRecord {
    double verticalOffset = 0.0;  // metres, from the measured point up to the antenna reference point
    std::string name;
    // Slant measurements (to the edge of the antenna): the horizontal distance from the measured
    // point to the antenna's axis, metres; 0 for a vertical measurement.
    double slantRadius = 0.0;
};

// The phase centre calibration of one frequency: offsets of the phase centre from the antenna
// reference point and elevation-dependent corrections, all in millimetres. corrections[i] belongs
// to elevation firstElevation + i * step; the last is at lastElevation.
struct FrequencyCalibration {
    float north = 0.0f;
    float east = 0.0f;
    float up = 0.0f;
    std::vector<float> corrections;
    std::int16_t firstElevation = 0;
    std::int16_t lastElevation = 0;
    std::int16_t step = 5;
};

// The largest offset or correction a calibration holds, millimetres either way: the antenna pages
// store tenths of a millimetre in 16 bits. The calibration readers leave out an antenna beyond it.
inline constexpr double kMaxCalibrationMillimetres = 3276.7;

struct CalibrationModel {
    bool dualFrequency = false;
    FrequencyCalibration l1;
    FrequencyCalibration l2;
};

// The antenna library: antennas by group, their measurement methods and the phase centre
// calibrations of the calibration sets. Every operation answers 0 on success and non-zero
// otherwise; an enumeration answers 0 for each item and non-zero after the last.
class AntennaLibrary {
public:
    // Property codes of antennaProperty.
    enum Property : int {
        kManufacturerName = 2,
        kTypeId = 7,
        kMeasurementMethodId = 9,
        kRinexName = 13,
        kNextRinexName = 14,
    };
    // What fillAntennaRecord fills (the value 7 asks for all).
    enum Fill : int { kFillNames = 1, kFillMethods = 2, kFillRinexNames = 4, kFillAll = 7 };

    // Calibration sets by index.
    static constexpr const char* kSetNames[] = {"NoSet", "NGS", "Veradyn", "IFE"};
    static constexpr std::size_t kMaxGroupName = 40;

    virtual ~AntennaLibrary() = default;

    // Enumerations: state starts at 0 and is advanced by each call.
    virtual int nextGroup(int& state, std::string& groupName) = 0;
    // Antennas of one group, or of all groups when group is empty.
    virtual int nextAntenna(const std::string& group, int& state, AntennaRecord& antenna) = 0;

    // Fills the record of the antenna whose type id is set in antenna; a group that is not empty
    // must be the antenna's own.
    virtual int fillAntennaRecord(const std::string& group, int what, AntennaRecord& antenna) = 0;
    virtual int antennaByTypeId(std::int32_t typeId, AntennaRecord& antenna) = 0;
    virtual int antennaByRinexName(const std::string& name, AntennaRecord& antenna) = 0;

    // Text properties come back in text, number properties in number.
    virtual int antennaProperty(AntennaRecord& antenna, int property, std::string& text, std::int32_t& number) = 0;
    virtual int measurementMethod(const AntennaRecord& antenna, std::int32_t methodId, MethodRecord& method) = 0;

    // Heights in metres.
    virtual int trueVerticalHeight(double measured, double& trueVertical, std::int32_t typeId,
                                   std::int32_t methodId) = 0;
    virtual int measuredHeight(double trueVertical, double& measured, const MethodRecord& method) = 0;

    // Makes a set current for calibrationModel; fails for a set the library lacks.
    virtual int chooseCalibrationSet(const std::string& setName) = 0;
    virtual int calibrationModel(const AntennaRecord& antenna, CalibrationModel& model) = 0;
};

}  // namespace rigwell
