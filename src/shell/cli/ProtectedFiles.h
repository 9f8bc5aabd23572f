#pragma once

#include "base/FileSystem.h"
#include "base/OptionParser.h"
#include "shell/cli/CliCommand.h"

#include <ostream>
#include <string>

namespace rigwell::cli {

// Every command that writes a file the user names takes it.
inline const OptionSpec kForce{"force", "", "replace OUT even when it is write-protected"};

// A file the user has write-protected is not replaced unless --force says so, by the rule of the
// desktop's Save (FileSystem::writeProtected): its mode lets nobody write it, or the user may not.
inline bool mayReplace(FileSystem& disk, const std::string& path, bool force, CliStreams& io)
{
    if (force || !disk.writeProtected(path))
        return true;
    io.err << "rigwell-cli: \"" << path << "\" is read-only; it is not replaced (--force replaces it)\n";
    return false;
}

}  // namespace rigwell::cli
