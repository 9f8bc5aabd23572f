#pragma once

#include "base/SettingsStore.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace rigwell {

// The user's settings file read without Qt, for the headless roads that only look values up: the
// INI file that the desktop's QSettings writes (organisation "Veradyn", application "Rigwell"), with
// its percent-encoded section and value names and its quoted, escaped values. Writes stay in memory;
// the file is never written.
class IniSettingsReader : public SettingsStore {
public:
    // A settings file is a few hundred bytes; one far larger is not read through.
    static constexpr std::size_t kLargestFile = 1u << 20;

    // The user's file: $XDG_CONFIG_HOME/Veradyn/Rigwell.ini, else ~/.config/Veradyn/Rigwell.ini,
    // read when a value is first asked for (so that --help and --version read nothing).
    IniSettingsReader();
    explicit IniSettingsReader(const std::string& iniPath);
    // The settings of an INI text as QSettings would read them from a file holding it.
    static IniSettingsReader fromText(std::string_view text);

    std::optional<std::string> readString(const std::string& section, const std::string& name) const override;
    void writeString(const std::string& section, const std::string& name, const std::string& value) override;

    // The user's settings file path, as QSettings places it.
    static std::string userSettingsPath();

    // Why the settings file is not to be read, like any other input: "is a named pipe, not a regular
    // file" (reading it would wait for a writer, a device would read without end) or "is larger than
    // 1 MiB"; empty when it may be read or is not there. The first refusal in a process is told on
    // standard error; the settings are then neither read nor kept.
    static std::string refusal(const std::string& iniPath);

    // Every value read, by section and name.
    using Values = std::map<std::pair<std::string, std::string>, std::string>;
    const Values& values() const
    {
        load();
        return values_;
    }

private:
    struct Unloaded {};
    explicit IniSettingsReader(Unloaded) : loaded_(true) {}
    void load() const;
    void parse(std::string_view content) const;

    std::string path_;
    mutable bool loaded_ = false;
    mutable Values values_;
};

}  // namespace rigwell
