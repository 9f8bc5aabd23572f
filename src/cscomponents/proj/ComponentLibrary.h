#pragma once

#include "cscomponents/IComponentLibrary.h"

namespace rigwell::cs {

// The library object librigwell-cs.so hands out: this library's factory and seeder.
class ComponentLibrary final : public IComponentLibrary {
public:
    std::unique_ptr<IComponentFactory> makeFactory(const SettingsStore& settings) override;
    Seeding createSeededDatabase(const std::string& path) override;
};

}  // namespace rigwell::cs
