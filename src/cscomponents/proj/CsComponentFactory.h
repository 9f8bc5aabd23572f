#pragma once

#include "base/SettingsStore.h"
#include "cscomponents/IComponentFactory.h"

namespace rigwell::cs {

// Creates the coordinate system components of this library by ProgID (ProgIds.h). Components that
// need folders or the database path read them from the settings through CsdRegistry.
class CsComponentFactory final : public IComponentFactory {
public:
    explicit CsComponentFactory(const SettingsStore& settings) : settings_(settings) {}

    HResult create(const std::string& progId, std::shared_ptr<IComponent>& out) override;

private:
    const SettingsStore& settings_;
};

}  // namespace rigwell::cs
