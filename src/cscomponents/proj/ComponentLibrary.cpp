#include "cscomponents/proj/ComponentLibrary.h"

#include "cscomponents/proj/CsComponentFactory.h"
#include "cscomponents/proj/DatabaseSeeder.h"

namespace rigwell::cs {

std::unique_ptr<IComponentFactory> ComponentLibrary::makeFactory(const SettingsStore& settings)
{
    return std::make_unique<CsComponentFactory>(settings);
}

IComponentLibrary::Seeding ComponentLibrary::createSeededDatabase(const std::string& path)
{
    const auto outcome = DatabaseSeeder::createSeeded(path);
    return {outcome.ok, outcome.ok ? outcome.summary() : std::string(), outcome.error, outcome.logPath};
}

}  // namespace rigwell::cs
