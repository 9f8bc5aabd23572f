/*
 * Builds component factories from the caller's settings and passes database seeding on to the PROJ
 * components, turning a null component pointer into a failed result with a reason.
 */
#include "cscomponents/proj/ComponentLibrary.h"

#include "cscomponents/proj/CsComponentFactory.h"
#include "cscomponents/proj/ProjComponents.h"

namespace rigwell::cs {

std::unique_ptr<IComponentFactory> ComponentLibrary::makeFactory(const SettingsStore& settings)
{
    return std::make_unique<CsComponentFactory>(settings);
}

IComponentLibrary::Seeding ComponentLibrary::createSeededDatabase(const std::string& path)
{
    ProjComponents* proj = projComponents();
    if (!proj)
        return {false, std::string(), "the components that compute with PROJ are not available: " + projComponentsProblem(),
                std::string()};
    const auto outcome = proj->createSeeded(path);
    // The summary is filled in on success alone; the error text and log path are passed on either
    // way.
    return {outcome.ok, outcome.ok ? outcome.summary() : std::string(), outcome.error, outcome.logPath};
}

}  // namespace rigwell::cs
