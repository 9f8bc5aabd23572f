#pragma once

#include "antennalib/files/CalibrationFileLibrary.h"

#include <memory>

namespace rigwell {

class SettingsStore;

// The program's antenna library: the shipped catalogue and the calibration files that the setting
// "Antenna"/"Calibration Files" names (entries separated by ':', each PATH or SET=PATH), or the
// NGS file of Debian's rtklib package without it. Files that cannot be read leave the library
// with fewer antennas (problems() says which); it never fails.
std::unique_ptr<CalibrationFileLibrary> loadProgramAntennas(const SettingsStore& settings);

// The program's antenna library, loaded on its first use: a report of a file without an Antenna
// record reads neither the catalogue nor a calibration file.
class LazyProgramAntennas final : public AntennaLibrary {
public:
    explicit LazyProgramAntennas(const SettingsStore& settings) : settings_(settings) {}

    // Whether anything asked for the library yet.
    bool loaded() const { return library_ != nullptr; }

    int nextGroup(int& state, std::string& groupName) override { return library().nextGroup(state, groupName); }
    int nextAntenna(const std::string& group, int& state, AntennaRecord& antenna) override
    {
        return library().nextAntenna(group, state, antenna);
    }
    int fillAntennaRecord(const std::string& group, int what, AntennaRecord& antenna) override
    {
        return library().fillAntennaRecord(group, what, antenna);
    }
    int antennaByTypeId(std::int32_t typeId, AntennaRecord& antenna) override
    {
        return library().antennaByTypeId(typeId, antenna);
    }
    int antennaByRinexName(const std::string& name, AntennaRecord& antenna) override
    {
        return library().antennaByRinexName(name, antenna);
    }
    int antennaProperty(AntennaRecord& antenna, int property, std::string& text, std::int32_t& number) override
    {
        return library().antennaProperty(antenna, property, text, number);
    }
    int measurementMethod(const AntennaRecord& antenna, std::int32_t methodId, MethodRecord& method) override
    {
        return library().measurementMethod(antenna, methodId, method);
    }
    int trueVerticalHeight(double measured, double& trueVertical, std::int32_t typeId, std::int32_t methodId) override
    {
        return library().trueVerticalHeight(measured, trueVertical, typeId, methodId);
    }
    int measuredHeight(double trueVertical, double& measured, const MethodRecord& method) override
    {
        return library().measuredHeight(trueVertical, measured, method);
    }
    int chooseCalibrationSet(const std::string& setName) override { return library().chooseCalibrationSet(setName); }
    int calibrationModel(const AntennaRecord& antenna, CalibrationModel& model) override
    {
        return library().calibrationModel(antenna, model);
    }

private:
    AntennaLibrary& library()
    {
        if (!library_)
            library_ = loadProgramAntennas(settings_);
        return *library_;
    }

    const SettingsStore& settings_;
    std::unique_ptr<CalibrationFileLibrary> library_;
};

}  // namespace rigwell
