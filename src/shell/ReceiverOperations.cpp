#include "shell/ReceiverOperations.h"

#include "base/Dialogs.h"
#include "comm/Communications.h"
#include "comm/KeyFile.h"
#include "comm/ResetReceiverDialog.h"
#include "comm/ResponseDigest.h"

#include <utility>

namespace rigwell {

namespace {

// Stands in when the program has no MD5: the response cannot be made, so the handshake ends with
// an authentication error instead of sending a made-up answer.
class NoDigest : public ResponseDigest {
public:
    std::optional<Md5> md5(std::span<const std::uint8_t>) override { return std::nullopt; }
};

ResponseDigest& digestOf(ResponseDigest* given, std::unique_ptr<ResponseDigest>& fallback)
{
    if (given != nullptr)
        return *given;
    fallback = std::make_unique<NoDigest>();
    return *fallback;
}

}  // namespace

ReceiverOperations::ReceiverOperations(Services services)
    : services_(services),
      link_(services_.comm.link, services_.comm.engine),
      driver_(link_, digestOf(services_.digest, noDigest_)),
      session_(services_.comm, driver_, services_.identity),
      transmit_(session_, services_.file, services_.container, directory_, services_.dialogs)
{
    services_.comm.receiver.setDirectoryPages(&directory_);
    services_.comm.receiver.setHandshake(&driver_);
}

ReceiverOperations::~ReceiverOperations()
{
    services_.comm.receiver.setDirectoryPages(nullptr);
    services_.comm.receiver.setHandshake(nullptr);
}

std::string ReceiverOperations::keyFileWarning(const std::string& error)
{
    return "The authentication key file cannot be used: " + error +
           ".\n\nOnly receivers that need no authentication can be served.";
}

void ReceiverOperations::refreshKeys()
{
    KeyFileResult result = KeyFile::fromSettings(services_.settings, services_.fileSystem);
    if (result.keys) {
        driver_.setKeys(std::move(*result.keys));
        warnedError_.clear();
        return;
    }
    driver_.setKeys({});
    // Told once per fault, not before every operation.
    if (!result.error.empty() && result.error != warnedError_) {
        warnedError_ = result.error;
        services_.dialogs.inform(keyFileWarning(result.error), MessageIcon::Warning);
    }
}

bool ReceiverOperations::startTransmission(std::function<void()> finished)
{
    if (transmit_.running())
        return false;
    refreshKeys();
    return transmit_.startTransmission(std::move(finished));
}

std::unique_ptr<RemoteFileDialog> ReceiverOperations::remoteFileDialog(RemoteFileDialog::Mode mode)
{
    refreshKeys();
    return std::make_unique<RemoteFileDialog>(mode, session_, directory_, services_.dialogs, services_.posts);
}

std::unique_ptr<ResetReceiverDialog> ReceiverOperations::resetReceiverDialog(ResetReceiverTimer& timer)
{
    refreshKeys();
    return std::make_unique<ResetReceiverDialog>(session_, services_.dialogs, timer);
}

}  // namespace rigwell
