#pragma once

#include "base/SettingsStore.h"

#include <cstdint>
#include <string>

namespace rigwell {

// One text setting: its section and value name in the settings file, and what it reads as while
// the file does not hold it.
struct TextSetting {
    const char* section;
    const char* name;
    const char* fallback = "";

    std::string value(const SettingsStore& store) const { return store.string(section, name, fallback); }
    void setValue(SettingsStore& store, const std::string& text) const { store.writeString(section, name, text); }
};

// One whole-number setting: a stored value that is no whole number, or lies outside minimum to
// maximum, reads as the fallback.
struct IntegerSetting {
    const char* section;
    const char* name;
    std::int32_t fallback = 0;
    std::int32_t minimum = INT32_MIN;
    std::int32_t maximum = INT32_MAX;

    std::int32_t value(const SettingsStore& store) const
    {
        const std::int32_t stored = store.integer(section, name, fallback);
        return stored >= minimum && stored <= maximum ? stored : fallback;
    }
    void setValue(SettingsStore& store, std::int32_t number) const { store.writeInteger(section, name, number); }
};

// Every setting the program keeps, in one table.
namespace setting {

// The folder the configuration file window's open and save dialogs start in.
inline constexpr TextSetting kAppFilesFolder{"Dirs", "App Files"};
// The antenna calibration files: entries separated by ':', each PATH or SET=PATH; empty: the
// system file.
inline constexpr TextSetting kCalibrationFiles{"Antenna", "Calibration Files"};
// The current serial port (its index in the port list) and, beside it, the device itself, so that
// it is current again when the list has gaps.
inline constexpr IntegerSetting kCurrentPort{"Ports", "Current", 0};
inline constexpr TextSetting kCurrentPortPath{"Ports", "CurrentPath"};
// Further devices to list, separated by ';' (the receiver simulator's pseudo-terminals).
inline constexpr TextSetting kExtraPorts{"Ports", "Extra"};
// The network ports last used, separated by ';', the latest first.
inline constexpr TextSetting kNetworkPorts{"Ports", "Network"};
// The authentication key file.
inline constexpr TextSetting kKeyFile{"Authentication", "Key File"};
// The coordinate system database and the folder of geoid grids; empty: in the user's data folder.
inline constexpr TextSetting kCoordinateSystemDatabase{"Coordinate Systems", "Database"};
inline constexpr TextSetting kGeoidFolder{"Coordinate Systems", "Geoid Folder"};
// The configuration file window's size in pixels as the user left it; 0 or less: its own size.
inline constexpr IntegerSetting kConfigurationWindowWidth{"Windows", "Configuration File Width", 0, 0, 32767};
inline constexpr IntegerSetting kConfigurationWindowHeight{"Windows", "Configuration File Height", 0, 0, 32767};

}  // namespace setting

}  // namespace rigwell
