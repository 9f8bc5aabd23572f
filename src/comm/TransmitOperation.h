#pragma once

#include "comm/ReceiverOperation.h"

#include <functional>
#include <string>

namespace rigwell {

class ApplicationFile;
class Container;
class Dialogs;
class DirectoryPageTaker;

// Sends the record set to the receiver, without a window: the configuration file window has stored
// its page and starts it through the shell's receiver operations.
//  - A file to be stored (File Storage record present) named "defaults" or "current" is refused.
//  - Connect, authenticate; for a file to be stored, fetch the directory and ask before replacing a
//    file of the same name (case ignored); a Yes connects anew and sends without asking again.
//  - The page stream goes out in 550-byte writes; the acknowledgement or result is put in words.
//  - A file applied at once that holds a Serial Port record may switch the receiver's port: after a
//    time-out the probe (ENQ) tells whether the receiver still talks at the old settings.
class TransmitOperation : public ReceiverOperation {
public:
    TransmitOperation(AuthenticationSession& session, ApplicationFile& file, Container& container,
                      const DirectoryPageTaker& directory, Dialogs& dialogs);
    ~TransmitOperation() override;

    // False when the transmission ended at once (name refused, port not opened); otherwise finished
    // is called once when it is over.
    bool startTransmission(std::function<void()> finished);

    bool running() const { return inSequence(); }
    // The last transmission ended with an information message: the receiver took the file (or
    // may have, after changing its port settings).
    bool succeeded() const { return succeeded_; }

    static std::string protectedNameText(const std::string& name);
    static std::string replaceQuestion(const std::string& name);

private:
    enum class Request { Directory, File, Probe };

    void authenticated() override;
    void requestEnded(int code) override;
    void stopped(bool connected) override;
    void directoryResult(int code);
    void sendFile();
    void fileResult(int code);
    bool mayHaveSwitchedPort() const;
    void end();

    ApplicationFile& file_;
    Container& container_;
    const DirectoryPageTaker& directory_;
    Dialogs& dialogs_;
    std::function<void()> finished_;

    Request request_ = Request::Directory;
    bool toBeStored_ = false;
    std::string storedName_;
    bool duplicateTestDone_ = false;
    bool replaceConfirmed_ = false;
    bool probed_ = false;
    bool succeeded_ = false;
};

}  // namespace rigwell
