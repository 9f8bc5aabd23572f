#pragma once

#include "cscomponents/IComponent.h"
#include "cscomponents/proj/DatabaseSeeder.h"

#include <memory>
#include <string>

namespace rigwell::cs {

// The components that compute with PROJ: the transformer, the geoid model and seeding. Everything
// else (records, CSIBs, the database, DC files, the report) works without PROJ, so that a road that
// only reads and describes coordinate systems never loads PROJ and the libraries it brings.
class ProjComponents {
public:
    virtual ~ProjComponents() = default;

    virtual std::shared_ptr<IComponent> makeTransformer(const std::string& geoidGridFolder) = 0;
    virtual std::shared_ptr<IComponent> makeGeoidModel() = 0;
    virtual DatabaseSeeder::Outcome createSeeded(const std::string& path) = 0;
};

// The PROJ half as the component library reaches it: linked in, or, in the module librigwell-cs.so,
// the module librigwell-cs-proj.so beside it, opened on first use. nullptr when that cannot be
// opened (the reason is in projComponentsProblem()).
ProjComponents* projComponents();
std::string projComponentsProblem();

// The PROJ half itself.
ProjComponents& linkedProjComponents();

}  // namespace rigwell::cs
