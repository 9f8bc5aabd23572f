/*
 * Runs a receiver operation as a state machine fed by exchange results. exchangeEnded() uses step_
 * to decide whether a result belongs to the connect, the handshake or the request, and handshake()
 * turns the session's progress into the next step or the end. Derived classes supply the request
 * and react to the endings.
 */
#include "comm/ReceiverOperation.h"

#include "comm/Communications.h"
#include "comm/ExchangeEngine.h"

#include <utility>

namespace rigwell {

ReceiverOperation::ReceiverOperation(AuthenticationSession& session, std::string startError)
    : session_(session), startError_(std::move(startError))
{
}

bool ReceiverOperation::connect()
{
    // Set first, because exchangeEnded() drops results that arrive in Idle.
    step_ = Step::Connecting;
    if (session_.openAndConnect(*this))
        return true;
    step_ = Step::Idle;
    return false;
}

void ReceiverOperation::exchangeEnded(int code)
{
    switch (step_) {
    case Step::Idle:
        return;
    case Step::Connecting:
        if (code != exchange::kSuccess) {
            // The port is closed and the step is Idle before the derived class hears of the end.
            rest();
            stopped(false);
            break;
        }
        step_ = Step::Authenticating;
        handshake(session_.beginOrReport(startError_));
        break;
    case Step::Authenticating:
        handshake(session_.step(code));
        break;
    case Step::Request:
        requestEnded(code);
        break;
    }
    stateChanged();
}

void ReceiverOperation::handshake(AuthenticationSession::Progress progress)
{
    switch (progress) {
    case AuthenticationSession::Progress::Failed:
        rest();
        stopped(true);
        return;
    case AuthenticationSession::Progress::Waiting:
        step_ = Step::Authenticating;
        return;
    case AuthenticationSession::Progress::Complete:
        // Set before the request is sent, so that its result goes to requestEnded().
        step_ = Step::Request;
        authenticated();
        return;
    }
}

bool ReceiverOperation::reauthenticated(int code, const std::string& interactionError)
{
    const auto progress = session_.reauthenticateOnRefusal(code, interactionError);
    if (!progress)
        return false;
    handshake(*progress);
    return true;
}

void ReceiverOperation::rest()
{
    session_.finish(*this);
    step_ = Step::Idle;
}

void ReceiverOperation::holdConnection()
{
    // A second call keeps the hold already taken.
    if (!hold_)
        hold_.emplace(session_.comm().link);
}

void ReceiverOperation::stateChanged()
{
    showState();
    if (onStateChanged)
        onStateChanged();
}

}  // namespace rigwell
