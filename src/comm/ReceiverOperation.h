#pragma once

#include "comm/AuthenticationSession.h"
#include "comm/ExchangeOwner.h"
#include "comm/SerialLink.h"

#include <functional>
#include <optional>
#include <string>

namespace rigwell {

// The sequence every receiver operation (transmit, the remote file dialog, reset) runs around its
// own request: become the owner, open the current port and connect; after the connect begin the
// authentication and advance it with each exchange result; once it is complete send the request.
// The operation gives its start error and what it does with the request's result and at each end.
class ReceiverOperation : public ExchangeOwner {
public:
    enum class Step { Idle, Connecting, Authenticating, Request };

    Step step() const { return step_; }
    bool inSequence() const { return step_ != Step::Idle; }
    void exchangeEnded(int code) final;

    // Told after each exchange result has been handled and whenever the operation starts or
    // comes to rest, so a view can follow without polling.
    std::function<void()> onStateChanged;

protected:
    ReceiverOperation(AuthenticationSession& session, std::string startError);

    // Opens the port and connects; false when the port could not be opened (already reported; the
    // owner is cleared and the sequence is idle).
    bool connect();
    // The handshake is complete: send the request through session().
    virtual void authenticated() = 0;
    // The result of the request.
    virtual void requestEnded(int code) = 0;
    // The connect failed, or the authentication ended with its error shown; the port is closed and
    // the owner cleared.
    virtual void stopped(bool connected) = 0;

    // A request answered with 25 authenticates again when the driver can: true when the result was
    // taken that way (the request is sent again once the handshake completes, or the sequence ended
    // with interactionError shown). False: the result is the request's own to handle.
    bool reauthenticated(int code, const std::string& interactionError);
    // Closes the port, clears the owner and ends the sequence.
    void rest();
    // From the start of an operation that may connect more than once to its end: a network port
    // keeps one connection meanwhile (SerialLink::ConnectionHold).
    void holdConnection();
    void releaseConnection() { hold_.reset(); }
    // Shows the new state (showState), then tells onStateChanged.
    void stateChanged();
    // An operation with controls brings them up to date with its state.
    virtual void showState() {}

    AuthenticationSession& session() { return session_; }
    const AuthenticationSession& session() const { return session_; }

private:
    void handshake(AuthenticationSession::Progress progress);

    AuthenticationSession& session_;
    std::string startError_;
    Step step_ = Step::Idle;
    std::optional<SerialLink::ConnectionHold> hold_;
};

}  // namespace rigwell
