/*
 * Puts off loading the component library until a component is first asked for. create goes through
 * library, which loads the module, calls its entry point and has it make the factory that then
 * serves every request.
 */
#include "platform/LazyComponentFactory.h"

#include "cscomponents/CsResultCodes.h"

#include <ostream>
#include <utility>

namespace rigwell {

LazyComponentFactory::LazyComponentFactory(const SettingsStore& settings, std::ostream& err)
    : LazyComponentFactory(settings, err, Location{})
{
}

LazyComponentFactory::LazyComponentFactory(const SettingsStore& settings, std::ostream& err, Location location)
    : settings_(settings), err_(err), location_(std::move(location))
{
}

std::string LazyComponentFactory::defaultFolder()
{
    return RIGWELL_LIBRARY_FROM_BIN;
}

cs::IComponentLibrary* LazyComponentFactory::library()
{
    if (tried_)
        return library_;
    // Set before the attempt, so a failed load is neither repeated nor reported twice.
    tried_ = true;
    module_.emplace(location_.fileName, location_.folderFromProgram);
    if (auto entry = module_->entryAs<RigwellComponentLibraryEntry>(RIGWELL_CS_LIBRARY_ENTRY))
        library_ = entry();
    if (library_ != nullptr)
        factory_ = library_->makeFactory(settings_);
    // Catches a missing entry point, a null library and a null factory alike. Clearing library_
    // lets callers test that one pointer.
    if (!factory_) {
        library_ = nullptr;
        err_ << "Rigwell: the coordinate system components cannot be loaded: "
             << (module_->error().empty() ? "the library made no factory" : module_->error()) << '\n';
    }
    return library_;
}

cs::HResult LazyComponentFactory::create(const std::string& progId, std::shared_ptr<cs::IComponent>& out)
{
    // Emptied first, so a failed load leaves no earlier component in out.
    out.reset();
    if (library() == nullptr)
        return cs::kClassNotRegistered;
    return factory_->create(progId, out);
}

}  // namespace rigwell
