#pragma once

#include "comm/AuthenticationDriver.h"
#include "comm/AuthenticationLink.h"
#include "comm/AuthenticationSession.h"
#include "comm/DirectoryPageTaker.h"
#include "comm/RemoteFileDialog.h"
#include "comm/TransmitOperation.h"
#include "editor/WindowTransmitter.h"

#include <functional>
#include <memory>
#include <string>

namespace rigwell {

class ApplicationFile;
class Communications;
class Container;
class Dialogs;
class FileSystem;
class PostQueue;
class ResetReceiverDialog;
class ResetReceiverTimer;
class ResponseDigest;
class SettingsStore;
struct ReceiverIdentity;

// The receiver operations of the main window on its serial link: the one authentication driver,
// the directory taker, the transmission of the record set (the configuration file window's
// WindowTransmitter) and the remote file and Reset Receiver dialog models. The key material is read
// again from the key file named by the settings before every operation, so a key file put in place
// while the program runs is used at once.
class ReceiverOperations : public WindowTransmitter {
public:
    struct Services {
        Communications& comm;
        ReceiverIdentity& identity;
        ApplicationFile& file;
        Container& container;
        Dialogs& dialogs;
        PostQueue& posts;
        SettingsStore& settings;
        FileSystem& fileSystem;
        // The MD5 of the authentication response; none: no response can be made, so only receivers
        // that need no authentication can be served.
        ResponseDigest* digest = nullptr;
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
    AuthenticationDriver& driver() { return driver_; }
    const DirectoryPageTaker& directory() const { return directory_; }

    // The warning shown when the key file named by the settings cannot be used.
    static std::string keyFileWarning(const std::string& error);

private:
    void refreshKeys();

    Services services_;
    std::unique_ptr<ResponseDigest> noDigest_;
    AuthenticationLink link_;
    AuthenticationDriver driver_;
    AuthenticationSession session_;
    DirectoryPageTaker directory_;
    TransmitOperation transmit_;
    std::string warnedError_;
};

}  // namespace rigwell
