#pragma once

#include <cstring>
#include <string>

namespace rigwell {

// A shared library of the program's own, opened when a road first needs it, so that the roads that
// do not need it never load it (and what it links). It is looked for beside the program (the build
// tree) and then in the folder given relative to the program's folder (an installed tree). It stays
// loaded until the program ends.
class RuntimeLibrary {
public:
    // Nothing is open when the library is found nowhere; error() says why.
    RuntimeLibrary(const std::string& fileName, const std::string& folderFromProgram);

    bool isOpen() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    // The address of an entry point; nullptr when there is none (error() says why).
    void* entry(const char* name);
    // The same as the function type the entry point has.
    template <typename Function>
    Function entryAs(const char* name)
    {
        Function function = nullptr;
        if (void* address = entry(name))
            std::memcpy(&function, &address, sizeof function);  // object to function pointer, as dlsym's users must
        return function;
    }

private:
    void* handle_ = nullptr;
    std::string error_;
};

// The path of one of the program's own helper programs: beside the program, else in the folder given
// relative to the program's folder; empty when neither holds it.
std::string helperProgramPath(const std::string& fileName, const std::string& folderFromProgram);
// Runs the program at path in this one's place with these arguments (argv ends with nullptr); returns
// only when that fails, with the reason.
std::string runInPlace(const std::string& path, char** argv);

}  // namespace rigwell
