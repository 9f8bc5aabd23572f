#include "cscomponents/proj/ProjComponents.h"

#include "cscomponents/proj/CoordinateTransformer.h"
#include "cscomponents/proj/GeoidModel.h"

namespace rigwell::cs {

namespace {

class Linked final : public ProjComponents {
public:
    std::shared_ptr<IComponent> makeTransformer(const std::string& geoidGridFolder) override
    {
        return std::make_shared<CoordinateTransformer>(geoidGridFolder);
    }
    std::shared_ptr<IComponent> makeGeoidModel() override { return std::make_shared<GeoidModel>(); }
    DatabaseSeeder::Outcome createSeeded(const std::string& path) override
    {
        return DatabaseSeeder::createSeeded(path);
    }
};

}  // namespace

ProjComponents& linkedProjComponents()
{
    static Linked components;
    return components;
}

// Linked into one program or library with everything else. The module librigwell-cs.so defines
// these two itself (module/ProjModule.cpp), so that this file and PROJ stay out of it.
ProjComponents* projComponents() { return &linkedProjComponents(); }
std::string projComponentsProblem() { return {}; }

}  // namespace rigwell::cs
