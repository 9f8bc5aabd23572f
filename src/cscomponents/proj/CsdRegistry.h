#pragma once

#include "base/SettingsStore.h"
#include "cscomponents/ICsdRegistry.h"

namespace rigwell::cs {

class CsdRegistry final : public ICsdRegistry {
public:
    static constexpr const char* kDatabaseFileName = "coordsys.db";

    explicit CsdRegistry(const SettingsStore& settings) : settings_(settings) {}

    CsResult<std::string> currentDatabasePath() override;
    std::string geoidGridFolder() const override;

    // $XDG_DATA_HOME/Rigwell, else ~/.local/share/Rigwell.
    static std::string userDataFolder();

    // The seeded database the package ships, which first use copies; "" when there is none.
    static std::string shippedDatabase();

private:
    // Held by reference, so the store must outlive this object; each lookup reads the settings
    // afresh.
    const SettingsStore& settings_;
};

}  // namespace rigwell::cs
