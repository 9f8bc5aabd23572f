/*
 * Finds the program's own libraries and helper programs relative to the executable's folder, then
 * loads or runs them. Both lookups go through besideOrBelow and differ only in the access they ask
 * for.
 */
#include "platform/RuntimeLibrary.h"

#include "platform/DesktopTextViewer.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace rigwell {

namespace {

std::string besideOrBelow(const std::string& fileName, const std::string& folderFromProgram, int mode)
{
    const std::string folder = executableFolder();
    // The folder is joined without a separator, so executableFolder must end its result with a
    // slash. The first match wins.
    for (const std::string& candidate : {folder + fileName, folder + folderFromProgram + "/" + fileName})
        if (::access(candidate.c_str(), mode) == 0)
            return candidate;
    return {};
}

}  // namespace

RuntimeLibrary::RuntimeLibrary(const std::string& fileName, const std::string& folderFromProgram)
{
    const std::string path = besideOrBelow(fileName, folderFromProgram, R_OK);
    if (path.empty()) {
        error_ = fileName + " was not found beside the program nor in " + folderFromProgram;
        return;
    }
    // RTLD_NOW reports unresolved functions here and not at a later call; RTLD_LOCAL keeps the
    // library's symbols from serving libraries loaded afterwards.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = ::dlerror();
        error_ = why != nullptr ? why : path + " cannot be loaded";
    }
}

void* RuntimeLibrary::entry(const char* name)
{
    if (handle_ == nullptr)
        return nullptr;
    void* address = ::dlsym(handle_, name);
    if (address == nullptr)
        error_ = std::string(name) + " is missing from the library";
    return address;
}

std::string helperProgramPath(const std::string& fileName, const std::string& folderFromProgram)
{
    return besideOrBelow(fileName, folderFromProgram, X_OK);
}

std::string runInPlace(const std::string& path, char** argv)
{
    ::execv(path.c_str(), argv);
    return std::strerror(errno);
}

}  // namespace rigwell
