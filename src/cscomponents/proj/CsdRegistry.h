#pragma once

#include "base/SettingsStore.h"
#include "cscomponents/ICsdRegistry.h"

#include <utility>

namespace rigwell::cs {

class CsdRegistry final : public ICsdRegistry {
public:
    static constexpr const char* kDatabaseFileName = "coordsys.db";

    explicit CsdRegistry(const SettingsStore& settings) : settings_(settings) {}

    CsResult<std::string> currentDatabasePath() override;
    bool needsPreparing() override;
    void setProgress(Progress progress) override { progress_ = std::move(progress); }
    std::string geoidGridFolder() const override;

    // $XDG_DATA_HOME/Rigwell, else ~/.local/share/Rigwell.
    static std::string userDataFolder();

    // The seeded database the package ships, which first use copies; "" when there is none.
    static std::string shippedDatabase();

private:
    std::string databasePath() const;

    const SettingsStore& settings_;
    Progress progress_;
};

}  // namespace rigwell::cs
