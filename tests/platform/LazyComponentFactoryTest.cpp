#include "platform/LazyComponentFactory.h"

#include "base/SettingsStore.h"
#include "cscomponents/CsResultCodes.h"
#include "cscomponents/ICsdRegistry.h"
#include "cscomponents/ICsib.h"
#include "cscomponents/IWorkAreaDatabase.h"
#include "cscomponents/ProgIds.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace rigwell {
namespace {

// Whether the component library is mapped into this process (the test programs sit beside it).
bool libraryLoaded()
{
    void* handle = ::dlopen(RIGWELL_BINARY_DIR "/" RIGWELL_CS_LIBRARY_FILE, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        ::dlclose(handle);
    return handle != nullptr;
}

// Nothing is loaded until a component is asked for; then the components come from the library and
// cast to their interfaces here, and they read the program's settings object.
TEST(LazyComponentFactory, OpensTheLibraryOnTheFirstComponent)
{
    InMemorySettingsStore settings;
    settings.writeString("Coordinate Systems", "Geoid Folder", "/srv/geoids");
    std::ostringstream err;
    LazyComponentFactory factory(settings, err);
    EXPECT_FALSE(libraryLoaded());

    std::shared_ptr<cs::ICsib> csib;
    ASSERT_EQ(factory.createAs(cs::kProgIdCsib, csib), cs::kOk);
    EXPECT_TRUE(libraryLoaded());
    EXPECT_EQ(csib->setMode(cs::ICsib::kModeReceiver), cs::kOk);
    std::shared_ptr<cs::IWorkAreaDatabase> notADatabase;
    EXPECT_EQ(factory.createAs(cs::kProgIdCsib, notADatabase), cs::kNoInterface);
    EXPECT_EQ(notADatabase, nullptr);

    std::shared_ptr<cs::ICsdRegistry> registry;
    ASSERT_EQ(factory.createAs(cs::kProgIdCsdRegistry, registry), cs::kOk);
    EXPECT_EQ(registry->geoidGridFolder(), "/srv/geoids");

    std::shared_ptr<cs::IComponent> unknown;
    EXPECT_EQ(factory.create("Rigwell.NoSuchComponent", unknown), cs::kClassNotRegistered);
    EXPECT_NE(factory.library(), nullptr);
    EXPECT_EQ(err.str(), "");
}

// A missing library fails every creation with a code the callers report, and says why once.
TEST(LazyComponentFactory, WithoutTheLibraryEveryCreationFailsAndTheReasonIsGivenOnce)
{
    InMemorySettingsStore settings;
    std::ostringstream err;
    LazyComponentFactory factory(settings, err, {"librigwell-cs-missing.so", "nowhere"});
    for (const char* progId : {cs::kProgIdCsib, cs::kProgIdWorkAreaDatabase, cs::kProgIdReport}) {
        std::shared_ptr<cs::IComponent> component;
        EXPECT_EQ(factory.create(progId, component), cs::kClassNotRegistered) << progId;
        EXPECT_EQ(component, nullptr);
    }
    std::shared_ptr<cs::ICsib> csib;
    EXPECT_EQ(factory.createAs(cs::kProgIdCsib, csib), cs::kClassNotRegistered);
    EXPECT_EQ(factory.library(), nullptr);
    EXPECT_EQ(err.str(), "Rigwell: the coordinate system components cannot be loaded: librigwell-cs-missing.so was not found "
                         "beside the program nor in nowhere\n");
}

// A file that is no loadable library gives the loader's own reason.
TEST(LazyComponentFactory, ALibraryThatCannotBeLoadedGivesTheLoadersReason)
{
    const std::string name = "librigwell-cs-broken-" + std::to_string(::getpid()) + ".so";
    const std::string path = std::string(RIGWELL_BINARY_DIR) + "/" + name;
    std::ofstream(path) << "not a shared library";
    InMemorySettingsStore settings;
    std::ostringstream err;
    LazyComponentFactory factory(settings, err, {name, "nowhere"});
    std::shared_ptr<cs::IComponent> component;
    EXPECT_EQ(factory.create(cs::kProgIdCsib, component), cs::kClassNotRegistered);
    std::remove(path.c_str());
    const std::string text = err.str();
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
}  // namespace rigwell
