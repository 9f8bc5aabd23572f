#pragma once

#include "comm/RemoteFileDialog.h"
#include "comm/TransmitOperation.h"
#include "editor/WindowTransmitter.h"

#include <functional>
#include <memory>
#include <string>

namespace rigwell {

class ApplicationFile;
class AuthenticationDriver;
class Container;
class Dialogs;
class DirectoryPageTaker;
class FileSystem;
class NonDumpableProcess;
class PostQueue;
class ReceiverStack;
class ResetReceiverDialog;
class ResetReceiverTimer;
class SettingsStore;

// The receiver operations of the main window on its receiver stack: the transmission of the record set (the configuration file window's
// WindowTransmitter) and the remote file and Reset Receiver dialog models. The key material is read
// again from the key file named by the settings before every operation, so a key file put in place
// while the program runs is used at once.
class ReceiverOperations : public WindowTransmitter {
public:
    struct Services {
        ReceiverStack& stack;
        ApplicationFile& file;
        Container& container;
        Dialogs& dialogs;
        PostQueue& posts;
        SettingsStore& settings;
        FileSystem& fileSystem;
    };

    explicit ReceiverOperations(Services services);
    ~ReceiverOperations() override;
    ReceiverOperations(const ReceiverOperations&) = delete;
    ReceiverOperations& operator=(const ReceiverOperations&) = delete;

    // WindowTransmitter: the record set to the receiver, as its File page decides.
    bool startTransmission(std::function<void()> finished) override;

    // A remote file dialog model in the mode, not yet opened.
    std::unique_ptr<RemoteFileDialog> remoteFileDialog(RemoteFileDialog::Mode mode);
    // A Reset Receiver dialog model whose completion timer is the timer given.
    std::unique_ptr<ResetReceiverDialog> resetReceiverDialog(ResetReceiverTimer& timer);

    TransmitOperation& transmission() { return transmit_; }

    // The warning shown when the key file named by the settings cannot be used.
    static std::string keyFileWarning(const std::string& error);
    // The warning shown once when the key file may be read by other users.
    static std::string openKeyFileWarning(const std::string& path);

private:
    void refreshKeys();

    Services services_;
    TransmitOperation transmit_;
    std::string warnedError_;
    std::string warnedOpenPath_;
    // While the driver holds a key file's keys, the process cannot be dumped.
    std::unique_ptr<NonDumpableProcess> holdsKeys_;
};

}  // namespace rigwell
