#pragma once

#include "cscomponents/IComponentFactory.h"
#include "cscomponents/IComponentLibrary.h"
#include "platform/RuntimeLibrary.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace rigwell {

class SettingsStore;

// The coordinate system components of librigwell-cs.so, which is opened when a component is first
// asked for, so that a road that meets no coordinate system never loads PROJ or SQLite. When the
// library cannot be opened every create() gives kClassNotRegistered, so the callers' own
// "not available" paths run, and the reason is written once.
class LazyComponentFactory final : public cs::IComponentFactory {
public:
    // Where the library is looked for: beside the program, else in the folder given relative to the
    // program's folder (the installed <libdir>/rigwell).
    struct Location {
        std::string fileName = RIGWELL_CS_LIBRARY_FILE;
        std::string folderFromProgram = defaultFolder();
    };

    // The settings and err must outlive the factory.
    LazyComponentFactory(const SettingsStore& settings, std::ostream& err);
    LazyComponentFactory(const SettingsStore& settings, std::ostream& err, Location location);

    cs::HResult create(const std::string& progId, std::shared_ptr<cs::IComponent>& out) override;

    // The library itself, opened if it is not yet; nullptr when it cannot be (the reason went to err).
    cs::IComponentLibrary* library();

    static std::string defaultFolder();

private:
    const SettingsStore& settings_;
    std::ostream& err_;
    Location location_;
    bool tried_ = false;
    std::optional<RuntimeLibrary> module_;
    cs::IComponentLibrary* library_ = nullptr;
    std::unique_ptr<cs::IComponentFactory> factory_;
};

}  // namespace rigwell
