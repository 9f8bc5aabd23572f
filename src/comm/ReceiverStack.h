#pragma once

#include "comm/AuthenticationDriver.h"
#include "comm/AuthenticationKeys.h"
#include "comm/AuthenticationLink.h"
#include "comm/AuthenticationSession.h"
#include "comm/Communications.h"
#include "comm/DirectoryPageTaker.h"

#include <memory>

namespace rigwell {

class PageSink;
class ResponseDigest;

// What the receiver stack works with. The references must outlive it.
struct ReceiverStackServices {
    SerialPortSystem& ports;
    Clock& clock;
    Dialogs& dialogs;
    SettingsStore& settings;
    PostQueue& posts;
    ExchangeWaitHost& waitHost;
    ReceiverIdentity& identity;
    // Takes the pages of a fetched application file (the record set's container).
    PageSink& filePages;
    // The MD5 of the authentication response; none: no response can be made, so only receivers
    // that need no authentication can be served.
    ResponseDigest* digest = nullptr;
    AuthenticationKeys keys = {};
};

// The receiver stack, wired in one place for the main window, rigwell-cli and the tests: the
// communication objects, the directory taker, and the one authentication driver with the session
// every receiver operation runs on. The takers are attached to the receive state machine for the
// stack's life; the port is closed before they go.
class ReceiverStack {
    std::unique_ptr<ResponseDigest> noDigest_;  // made before the driver that may use it

public:
    explicit ReceiverStack(const ReceiverStackServices& services);
    ~ReceiverStack();
    ReceiverStack(const ReceiverStack&) = delete;
    ReceiverStack& operator=(const ReceiverStack&) = delete;

    Communications comm;
    DirectoryPageTaker directory;
    AuthenticationLink authLink;
    AuthenticationDriver driver;
    AuthenticationSession session;
};

}  // namespace rigwell
