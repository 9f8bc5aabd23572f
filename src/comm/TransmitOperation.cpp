/*
 * Sends one application file to the receiver and, when the file is to be stored there, reads the
 * receiver's directory first so that a file of the same name is replaced only after the user
 * agrees. The work runs as a chain of callbacks: startTransmission connects, authenticated picks
 * the request, requestEnded passes the result code on according to request_, and end runs the
 * finished callback. The flags reset in startTransmission carry the state from one callback to the
 * next, also across the second connect that follows a replace question.
 */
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

// The File Control record's start flag (applied at once) and the Serial Port record's port number.
constexpr std::size_t kStartFlagByte = 2;
constexpr std::size_t kPortNumberByte = 2;
// Port numbers 0 to 3 count as the receiver's own; mayHaveSwitchedPort passes over a record naming
// 4 or more.
constexpr std::uint8_t kReceiverPorts = 4;

}  // namespace

TransmitOperation::TransmitOperation(AuthenticationSession& session, ApplicationFile& file, Container& container,
                                     const DirectoryPageTaker& directory, Dialogs& dialogs)
    : ReceiverOperation(session, kStartError), file_(file), container_(container), directory_(directory), dialogs_(dialogs)
{
}

TransmitOperation::~TransmitOperation()
{
    // Destroying a running operation withdraws it from the session while the object still exists;
    // the finished callback is not run.
    if (running())
        session().finish(*this);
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
    // Refused before anything is connected. A file that is not to be stored may carry either name,
    // since storedName_ is then empty.
    if (toBeStored_ && (storedName_ == "defaults" || storedName_ == "current")) {
        dialogs_.inform(protectedNameText(storedName_), MessageIcon::Error);
        return false;
    }
    duplicateTestDone_ = false;
    replaceConfirmed_ = false;
    probed_ = false;
    succeeded_ = false;
    finished_ = std::move(finished);
    // The directory and, after a replace question, the file are one operation on one connection.
    holdConnection();
    if (connect()) {
        stateChanged();
        return true;
    }
    // A failed start is reported by the return value alone: the hold taken above is given back and
    // the callback is dropped without being run.
    releaseConnection();
    finished_ = nullptr;
    return false;
}

void TransmitOperation::requestEnded(int code)
{
    // A probe's result goes to fileResult too, where probed_ tells it from the file's own.
    if (request_ == Request::Directory)
        directoryResult(code);
    else
        fileResult(code);
}

void TransmitOperation::stopped(bool connected)
{
    if (!connected)
        replaceConfirmed_ = false;
    end();
}

void TransmitOperation::authenticated()
{
    if (!toBeStored_ || duplicateTestDone_) {
        sendFile();
        return;
    }
    request_ = Request::Directory;
    session().sendRequest(packet::kDirectoryRequest);
}

void TransmitOperation::directoryResult(int code)
{
    // Acknowledged without a directory: nothing came, as after a time-out.
    if (code == exchange::kSuccess && !session().answeredWithPages(packet::kDirectoryPage))
        code = exchange::kTimeout;
    if (code == exchange::kSuccess) {
        const std::string name = lowerCase(storedName_);
        const auto& entries = directory_.directory().entries;
        const bool duplicate = std::any_of(entries.begin(), entries.end(), [&](const RemoteFileEntry& e) {
            // Case is ignored and only the first eight characters of an entry count: "PUMPCTRL01"
            // is compared as "pumpctrl" and matches a stored name "PumpCtrl".
            return lowerCase(e.name.substr(0, 8)) == name;
        });
        if (!duplicate || replaceConfirmed_) {
            duplicateTestDone_ = true;
            sendFile();
            return;
        }
        rest();
        if (!dialogs_.askYesNo(replaceQuestion(storedName_), MessageIcon::Question)) {
            end();
            return;
        }
        // Both flags must be set before connect, because authenticated reads duplicateTestDone_ to
        // go straight to the file; otherwise it would request the directory again.
        replaceConfirmed_ = true;
        duplicateTestDone_ = true;
        if (!connect())
            end();
        return;
    }
    if (reauthenticated(code, kDirectoryInteractionError))
        return;
    rest();
    if (code == exchange::kDirectoryRefused)
        session().showError(kDirectoryInvalid);
    else if (code == exchange::kTimeout)
        session().showError("");
    else if (code >= exchange::kRefused)
        session().showError(kDirectoryFailed);
    end();
}

void TransmitOperation::sendFile()
{
    request_ = Request::File;
    // When the container yields no stream, a null pointer is passed on. The stream itself lives
    // only until this function returns.
    const auto stream = container_.writeFile();
    session().sendStream(stream ? &*stream : nullptr);
}

// True when the file takes effect at once and at least one serial port record present in it names
// a receiver port, so that silence after sending may mean the line settings changed. A file whose
// control record cannot be read counts as false.
bool TransmitOperation::mayHaveSwitchedPort() const
{
    FileControlImage control{};
    if (!file_.readFileControl(control) || control[kStartFlagByte] == 0)
        return false;
    for (int i = 0; i < ApplicationFile::kSerialPortInstances; ++i) {
        SerialPortImage port{};
        if (file_.isPresent(recordtype::kSerialPort, i) && file_.readPrimary(i, port) &&
            port[kPortNumberByte] < kReceiverPorts)
            return true;
    }
    return false;
}

void TransmitOperation::fileResult(int code)
{
    // Silence after the file is ambiguous here, so one probe is sent before judging. If that times
    // out as well, the file counts as transmitted but unconfirmed; if it is acknowledged, the old
    // settings still hold and the time-out is shown as an error. Setting probed_ keeps this to a
    // single probe.
    if (code == exchange::kTimeout && !probed_ && mayHaveSwitchedPort()) {
        probed_ = true;
        request_ = Request::Probe;
        session().sendProbe();
        return;
    }
    if (reauthenticated(code, kFileInteractionError))
        return;
    switch (code) {
    case exchange::kSuccess:
        // After the probe an ACK only says the receiver still talks at the old settings.
        if (probed_) {
            session().showError("");
        } else {
            session().showInformation(kTransmitted);
            succeeded_ = true;
        }
        break;
    case exchange::kTimeout:
        if (probed_) {
            session().showInformation(kUnconfirmed);
            succeeded_ = true;
        } else {
            session().showError("");
        }
        break;
    case exchange::kFileInvalid:
        session().showError(kInvalid);
        break;
    case exchange::kStorageFull:
        session().showError(kStorageFull);
        break;
    default:
        if (code >= exchange::kRefused)
            session().showError(kRejected);
        break;
    }
    // Cleared only now, because the switch above still needs it to tell the two meanings of
    // success and time-out apart.
    probed_ = false;
    rest();
    end();
}

void TransmitOperation::end()
{
    releaseConnection();
    // The callback is moved out before it is called, so it runs at most once per start and may
    // itself start another transmission without its new callback being overwritten. The explicit
    // null is needed because a moved-from std::function has an unspecified value.
    if (auto finished = std::move(finished_)) {
        finished_ = nullptr;
        finished();
    }
}

}  // namespace rigwell
