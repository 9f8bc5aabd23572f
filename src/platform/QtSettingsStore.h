#pragma once

#include "base/SettingsStore.h"

#include <memory>

class QSettings;

namespace rigwell {

// Settings kept by QSettings under organization "Veradyn" and application "Rigwell": an INI file in
// the user's configuration folder (~/.config/Veradyn/Rigwell.ini). Writing an empty text deletes the
// value, as the settings store of the program always did.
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
    std::unique_ptr<QSettings> settings_;
};

}  // namespace rigwell
