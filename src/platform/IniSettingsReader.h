#pragma once

#include "base/SettingsStore.h"

#include <map>
#include <string>
#include <utility>

namespace rigwell {

// The user's settings file read without Qt, for the headless roads that only look values up: the
// INI file that the desktop's QSettings writes (organisation "Veradyn", application "Rigwell"), with
// its percent-encoded section and value names and its quoted, escaped values. Writes stay in memory;
// the file is never written.
class IniSettingsReader : public SettingsStore {
public:
    // The user's file: $XDG_CONFIG_HOME/Veradyn/Rigwell.ini, else ~/.config/Veradyn/Rigwell.ini.
    IniSettingsReader();
    explicit IniSettingsReader(const std::string& iniPath);

    std::optional<std::string> readString(const std::string& section, const std::string& name) const override;
    void writeString(const std::string& section, const std::string& name, const std::string& value) override;

    // The user's settings file path, as QSettings places it.
    static std::string userSettingsPath();

private:
    void load(const std::string& iniPath);

    std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace rigwell
