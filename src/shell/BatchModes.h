#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rigwell {

class ApplicationFile;
class CoordinateSystemPage;
class Dialogs;
class FileSystem;
class SettingsStore;
struct CommandLineOptions;
namespace cs {
class IComponentFactory;
}

// What the batch conversions need from outside. They run without a display: the dialogs write each
// message to standard error.
struct BatchEnvironment {
    Dialogs& dialogs;
    SettingsStore& settings;
    FileSystem& files;
    cs::IComponentFactory& components;
};

// The four batch conversions for office software (/CFGIn_BlobOut, /DCIn_BlobAndConfigOut, /getconfig,
// /BlobsAndCFGsIn_CFGOut) on a configuration file window that is never shown. Success shows nothing;
// a failure shows its message and leaves the outputs as far as they were written, except that DC in
// removes its CSIB files when a later step fails. 0 on success, 1 on failure.
int runBatchMode(const CommandLineOptions& options, const BatchEnvironment& environment);

// A CSIB file: the bytes of the block and the version at bytes 8 to 15 (little-endian unless that
// reading lies outside 1 to 11); version 0 when the file cannot be read.
struct CsibFile {
    std::vector<std::uint8_t> block;
    double version = 0.0;
};
CsibFile readCsibFile(FileSystem& files, const std::string& path);

}  // namespace rigwell
