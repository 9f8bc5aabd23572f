#pragma once

#include "base/SettingsStore.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class QSettings;

namespace rigwell {

// Settings kept by QSettings under organization "Veradyn" and application "Rigwell": an INI file in
// the user's configuration folder (~/.config/Veradyn/Rigwell.ini). Writing an empty text deletes the
// value, as the settings store of the program always did. A file that is no input to read (a named
// pipe, a device, one far too large: IniSettingsReader::refusal) is left alone: the settings then
// live in memory for the run.
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    // For tests: an INI file at the given path.
    explicit QtSettingsStore(const std::string& iniPath);
    ~QtSettingsStore() override;

    std::optional<std::string> readString(const std::string& section, const std::string& name) const override;
    void writeString(const std::string& section, const std::string& name, const std::string& value) override;
    void sync();

private:
    std::unique_ptr<QSettings> settings_;  // none when the file was refused
    std::map<std::pair<std::string, std::string>, std::string> memory_;
};

}  // namespace rigwell
