// The PROJ half of the components, as librigwell-cs.so reaches it: librigwell-cs-proj.so beside
// this library, opened on first use and kept open for the life of the process.
#include "cscomponents/proj/ProjComponents.h"

#include <dlfcn.h>

#include <filesystem>

namespace rigwell::cs {

namespace {

struct Opened {
    ProjComponents* components = nullptr;
    std::string problem;
};

const Opened& opened()
{
    static const Opened result = [] {
        Opened o;
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&projComponentsProblem), &info) == 0 || !info.dli_fname) {
            o.problem = "the component library cannot find its own folder";
            return o;
        }
        const auto path = std::filesystem::path(info.dli_fname).parent_path() / RIGWELL_CS_PROJ_LIBRARY_FILE;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            o.problem = why ? why : "cannot open " + path.string();
            return o;
        }
        using Entry = ProjComponents* (*)();
        auto entry = reinterpret_cast<Entry>(dlsym(handle, "rigwell_cs_proj_components"));
        o.components = entry ? entry() : nullptr;
        if (!o.components)
            o.problem = path.string() + " has no components";
        return o;
    }();
    return result;
}

}  // namespace

ProjComponents* projComponents() { return opened().components; }
std::string projComponentsProblem() { return opened().problem; }

}  // namespace rigwell::cs
