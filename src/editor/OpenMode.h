#pragma once

namespace rigwell {

// How a configuration file window got its file.
enum class OpenMode {
    New = 0,           // a new file for a device type the caller chose
    FromFile = 1,      // read from disk through the open flow
    FromReceiver = 2,  // already fetched into the record set by Communications > Get File
};

}  // namespace rigwell
