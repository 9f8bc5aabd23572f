#include "comm/TransmitOperation.h"

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "base/Dialogs.h"
#include "base/TextHelpers.h"
#include "comm/AuthenticationSession.h"
#include "comm/DirectoryPageTaker.h"
#include "comm/ExchangeEngine.h"
#include "comm/Frame.h"

#include <algorithm>

namespace rigwell {

namespace {

constexpr const char* kStartError = "Internal Error 21: Could not start auth object.";
constexpr const char* kDirectoryInteractionError = "Internal Error 30: Weird Auth Object Interaction.";
constexpr const char* kFileInteractionError = "Internal Error 31: Weird Auth Object Interaction.";
constexpr const char* kDirectoryInvalid = "Invalid receiver directory format. Couldn't test duplication.";
constexpr const char* kDirectoryFailed = "Couldn't get receiver directory to test duplication.";
constexpr const char* kTransmitted = "Application file successfully transmitted to receiver.";
constexpr const char* kUnconfirmed =
    "Application file transmitted to receiver.\n\n"
    "It is not possible to confirm the operation's success,\n"
    "as the receiver's communication settings have changed.\n";
constexpr const char* kInvalid = "Application file rejected by receiver. File is invalid.";
constexpr const char* kStorageFull =
    "Receiver's application file storage is full.\n"
    "Application file could not be stored.";
constexpr const char* kRejected =
    "Application file rejected by receiver. File may be invalid,\n"
    "or receiver's application file storage may be full.";

}  // namespace

TransmitOperation::TransmitOperation(AuthenticationSession& session, ApplicationFile& file, Container& container,
                                     const DirectoryPageTaker& directory, Dialogs& dialogs)
    : session_(session), file_(file), container_(container), directory_(directory), dialogs_(dialogs)
{
}

TransmitOperation::~TransmitOperation()
{
    if (running())
        session_.finish(*this);
}

std::string TransmitOperation::protectedNameText(const std::string& name)
{
    return "The \"" + name + "\" application file on the receiver cannot be overwritten.\n\n" +
           "Rename the file being sent, or uncheck \"Store in Receiver\", " + "before retrying.";
}

std::string TransmitOperation::replaceQuestion(const std::string& name)
{
    return "Application file \"" + name + "\" already exists on the receiver.\n\n" + "Do you want to replace it?";
}

bool TransmitOperation::startTransmission(std::function<void()> finished)
{
    if (running())
        return false;
    toBeStored_ = file_.isPresent(recordtype::kFileStorage);
    storedName_ = toBeStored_ ? file_.storedName() : std::string();
    if (toBeStored_ && (storedName_ == "defaults" || storedName_ == "current")) {
        dialogs_.inform(protectedNameText(storedName_), MessageIcon::Error);
        return false;
    }
    duplicateTestDone_ = false;
    replaceConfirmed_ = false;
    probed_ = false;
    succeeded_ = false;
    finished_ = std::move(finished);
    if (connect())
        return true;
    finished_ = nullptr;
    return false;
}

bool TransmitOperation::connect()
{
    phase_ = Phase::Connecting;
    if (session_.openAndConnect(*this))
        return true;
    phase_ = Phase::Idle;
    return false;
}

void TransmitOperation::exchangeEnded(int code)
{
    switch (phase_) {
    case Phase::Idle:
        return;
    case Phase::Connecting:
        afterConnect(code);
        return;
    case Phase::Authenticating:
        handshake(session_.step(code));
        return;
    case Phase::Directory:
        directoryResult(code);
        return;
    case Phase::File:
    case Phase::Probe:
        fileResult(code);
        return;
    }
}

void TransmitOperation::afterConnect(int code)
{
    if (code != exchange::kSuccess) {
        session_.finish(*this);
        replaceConfirmed_ = false;
        end();
        return;
    }
    phase_ = Phase::Authenticating;
    handshake(session_.beginOrReport(kStartError));
}

void TransmitOperation::handshake(AuthenticationSession::Progress progress)
{
    switch (progress) {
    case AuthenticationSession::Progress::Failed:
        session_.finish(*this);
        end();
        return;
    case AuthenticationSession::Progress::Waiting:
        phase_ = Phase::Authenticating;
        return;
    case AuthenticationSession::Progress::Complete:
        authenticated();
        return;
    }
}

void TransmitOperation::authenticated()
{
    if (!toBeStored_ || duplicateTestDone_) {
        sendFile();
        return;
    }
    phase_ = Phase::Directory;
    session_.sendRequest(packet::kDirectoryRequest);
}

void TransmitOperation::directoryResult(int code)
{
    if (code == exchange::kSuccess) {
        const std::string name = lowerCase(storedName_);
        const auto& entries = directory_.directory().entries;
        const bool duplicate = std::any_of(entries.begin(), entries.end(), [&](const RemoteFileEntry& e) {
            return lowerCase(e.name.substr(0, 8)) == name;
        });
        if (!duplicate || replaceConfirmed_) {
            duplicateTestDone_ = true;
            sendFile();
            return;
        }
        session_.finish(*this);
        phase_ = Phase::Idle;
        if (!dialogs_.askYesNo(replaceQuestion(storedName_), MessageIcon::Question)) {
            end();
            return;
        }
        replaceConfirmed_ = true;
        duplicateTestDone_ = true;
        if (!connect())
            end();
        return;
    }
    if (const auto progress = session_.reauthenticateOnRefusal(code, kDirectoryInteractionError)) {
        handshake(*progress);
        return;
    }
    session_.finish(*this);
    if (code == exchange::kDirectoryRefused)
        session_.showError(kDirectoryInvalid);
    else if (code == exchange::kTimeout)
        session_.showError("");
    else if (code >= exchange::kRefused)
        session_.showError(kDirectoryFailed);
    end();
}

void TransmitOperation::sendFile()
{
    phase_ = Phase::File;
    const auto stream = container_.writeFile();
    session_.sendStream(stream ? &*stream : nullptr);
}

bool TransmitOperation::mayHaveSwitchedPort() const
{
    FileControlImage control{};
    if (!file_.readFileControl(control) || control[2] == 0)
        return false;
    for (int i = 0; i < ApplicationFile::kSerialPortInstances; ++i) {
        SerialPortImage port{};
        if (file_.isPresent(recordtype::kSerialPort, i) && file_.readPrimary(i, port) && port[2] < 4)
            return true;
    }
    return false;
}

void TransmitOperation::fileResult(int code)
{
    if (code == exchange::kTimeout && !probed_ && mayHaveSwitchedPort()) {
        probed_ = true;
        phase_ = Phase::Probe;
        session_.sendProbe();
        return;
    }
    if (const auto progress = session_.reauthenticateOnRefusal(code, kFileInteractionError)) {
        handshake(*progress);
        return;
    }
    switch (code) {
    case exchange::kSuccess:
        // After the probe an ACK only says the receiver still talks at the old settings.
        if (probed_) {
            session_.showError("");
        } else {
            session_.showInformation(kTransmitted);
            succeeded_ = true;
        }
        break;
    case exchange::kTimeout:
        if (probed_) {
            session_.showInformation(kUnconfirmed);
            succeeded_ = true;
        } else {
            session_.showError("");
        }
        break;
    case 12:
        session_.showError(kInvalid);
        break;
    case 13:
        session_.showError(kStorageFull);
        break;
    default:
        if (code >= exchange::kRefused)
            session_.showError(kRejected);
        break;
    }
    probed_ = false;
    session_.finish(*this);
    end();
}

void TransmitOperation::end()
{
    phase_ = Phase::Idle;
    if (auto finished = std::move(finished_)) {
        finished_ = nullptr;
        finished();
    }
}

}  // namespace rigwell
