#include "shell/ReceiverOperations.h"

#include "base/Dialogs.h"
#include "base/SettingsStore.h"
#include "comm/KeyFile.h"
#include "comm/ReceiverStack.h"
#include "comm/ResetReceiverDialog.h"
#include "base/SettingsEntries.h"
#include "platform/NonDumpableProcess.h"

#include <utility>

namespace rigwell {

ReceiverOperations::ReceiverOperations(Services services)
    : services_(services),
      transmit_(services_.stack.session, services_.file, services_.container, services_.stack.directory,
                services_.dialogs)
{
}

ReceiverOperations::~ReceiverOperations() = default;

std::string ReceiverOperations::keyFileWarning(const std::string& error)
{
    return "The authentication key file cannot be used: " + error +
           ".\n\nOnly receivers that need no authentication can be served.";
}

std::string ReceiverOperations::openKeyFileWarning(const std::string& path)
{
    return "The authentication key file \"" + path + "\" can be read by other users.\n\n"
           "Make it private (chmod 600).";
}

void ReceiverOperations::refreshKeys()
{
    AuthenticationDriver& driver = services_.stack.driver;
    KeyFileResult result = KeyFile::fromSettings(services_.settings, services_.fileSystem);
    // Told once per key file, as rigwell-cli tells it at every command.
    const std::string path = setting::kKeyFile.value(services_.settings);
    if (result.openToOthers && path != warnedOpenPath_) {
        warnedOpenPath_ = path;
        services_.dialogs.inform(openKeyFileWarning(path), MessageIcon::Warning);
    }
    if (result.keys) {
        if (!holdsKeys_)
            holdsKeys_ = std::make_unique<NonDumpableProcess>();
        driver.setKeys(std::move(*result.keys));
        warnedError_.clear();
        return;
    }
    driver.setKeys({});
    holdsKeys_.reset();  // the old keys were cleared as they were replaced
    // Told once per fault, not before every operation.
    if (!result.error.empty() && result.error != warnedError_) {
        warnedError_ = result.error;
        services_.dialogs.inform(keyFileWarning(result.error), MessageIcon::Warning);
    }
}

bool ReceiverOperations::startTransmission(std::function<void()> finished)
{
    // The test comes before refreshKeys(), so a second start does not replace the driver's keys
    // while a transmission is running.
    if (transmit_.running())
        return false;
    refreshKeys();
    return transmit_.startTransmission(std::move(finished));
}

std::unique_ptr<RemoteFileDialog> ReceiverOperations::remoteFileDialog(RemoteFileDialog::Mode mode)
{
    refreshKeys();
    return std::make_unique<RemoteFileDialog>(mode, services_.stack.session, services_.stack.directory,
                                              services_.dialogs, services_.posts);
}

std::unique_ptr<ResetReceiverDialog> ReceiverOperations::resetReceiverDialog(ResetReceiverTimer& timer)
{
    refreshKeys();
    return std::make_unique<ResetReceiverDialog>(services_.stack.session, services_.dialogs, timer);
}

}  // namespace rigwell
