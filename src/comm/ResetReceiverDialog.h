#pragma once

#include "comm/AuthenticationSession.h"
#include "comm/ExchangeOwner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

class Dialogs;
class ResetReceiverTimer;

// The Reset Receiver dialog without its window: two check boxes ("Erase &Battery-Backed RAM",
// "Erase &File System"), "&Reset" asks and then connects, authenticates and sends the reset
// request (0x58: 0xFF, the flag byte, "RESET"). A receiver that resets without answering ends the
// wait through the 2500 ms timer, which counts as success.
class ResetReceiverDialog : public ExchangeOwner {
public:
    enum class Phase { Idle, Connecting, Authenticating, Reset };

    static constexpr std::uint8_t kEraseFileSystem = 0x01;
    static constexpr std::uint8_t kEraseBatteryBackedRam = 0x02;
    static constexpr std::int64_t kCompletionMs = 2500;

    ResetReceiverDialog(AuthenticationSession& session, Dialogs& dialogs, ResetReceiverTimer& timer);
    ~ResetReceiverDialog() override;

    static std::string question(bool eraseRam, bool eraseFiles);
    static std::uint8_t flagByte(bool eraseRam, bool eraseFiles);
    static std::vector<std::uint8_t> requestPayload(std::uint8_t flags);

    bool eraseRam = false;
    bool eraseFiles = false;

    // "&Reset": asks, then runs the reset; the dialog closes when it ends.
    void reset();
    void cancel();
    void exchangeEnded(int code) override;

    bool closed() const { return closed_; }
    bool enabled() const { return enabled_; }
    Phase phase() const { return phase_; }
    // The reset was sent and completed.
    bool succeeded() const { return succeeded_; }

private:
    void afterConnect(int code);
    void handshake(AuthenticationSession::Progress progress);
    void sendReset();
    void result(int code);
    void close();

    AuthenticationSession& session_;
    Dialogs& dialogs_;
    ResetReceiverTimer& timer_;
    Phase phase_ = Phase::Idle;
    std::uint8_t flags_ = 0;
    bool closed_ = false;
    bool enabled_ = true;
    bool succeeded_ = false;
};

}  // namespace rigwell
