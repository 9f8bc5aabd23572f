#include "comm/ExchangeEngine.h"

#include "base/Clock.h"
#include "base/PostQueue.h"
#include "comm/ConnectLadder.h"
#include "comm/ExchangeOwner.h"
#include "comm/ExchangeWaitHost.h"
#include "comm/SerialLink.h"
#include "receivers/ReceiverIdentity.h"

namespace rigwell {

ExchangeEngine::ExchangeEngine(SerialLink& link, ExchangeWaitHost& host, PostQueue& posts, Clock& clock,
                               const ReceiverIdentity& identity)
    : link_(link), host_(host), posts_(posts), clock_(clock), identity_(identity)
{
}

int ExchangeEngine::runExchange(std::int64_t timeoutMs, bool negativeAcknowledgeMode)
{
    negativeAcknowledgeMode_ = negativeAcknowledgeMode;
    link_.progress().setBaudRate(link_.currentBaudRate());
    int code = exchange::kTimeout;
    for (;;) {
        const bool connecting = ladder_ && ladder_->connectInProgress();
        link_.clearDataReceived();
        ExchangeWait wait(*this, timeoutMs, link_.currentBaudRate());
        // A view's modal loop may start another exchange from a handler; the outer wait stays current after it.
        ExchangeWait* const outer = wait_;
        wait_ = &wait;
        host_.runModal(wait);
        wait_ = outer;
        code = wait.code();
        if (!connecting || !ladder_->connectInProgress())
            break;
        if (code == exchange::kTimeout) {
            if (ladder_->nextAttempt())
                continue;
            code = exchange::kReported;
            break;
        }
        if (code == exchange::kSuccess) {
            ladder_->connectSucceeded();
            break;
        }
        // A refused identification has been reported; trying again would only repeat the refusal
        // (and its message) and end with the ladder's no-response text.
        if (code == exchange::kReported) {
            ladder_->connectRefused();
            break;
        }
    }
    link_.progress().clear();
    postExchangeEnded(code);
    return code;
}

void ExchangeEngine::finishExchange(int code)
{
    // While connecting only an identification ends the wait: a lone ACK is no identified receiver,
    // and a NAK or any other reply is data that is not an identification (readAvailable has marked
    // it received, which picks the ladder's "Unexpected data" text when it gives up).
    if (ladder_ && ladder_->connectInProgress() && code != exchange::kReported && !identity_.identified)
        return;
    if (wait_) {
        wait_->requestEnd(code);
        return;
    }
    postExchangeEnded(code);
}

void ExchangeEngine::restartTimeout()
{
    if (wait_)
        wait_->restartTimeout(clock_.nowMs());
}

int ExchangeEngine::currentDeviceType() const
{
    return identity_.currentDeviceType();
}

void ExchangeEngine::postExchangeEnded(int code)
{
    ExchangeOwner* owner = link_.owner();
    if (!owner)
        return;
    posts_.post([owner, alive = owner->lifeToken(), code] {
        if (!alive.expired())
            owner->exchangeEnded(code);
    });
}

bool ExchangeEngine::transmitQueueEmpty()
{
    const bool empty = link_.transmitQueueEmpty();
    endIfGone();
    return empty;
}

void ExchangeEngine::endIfGone()
{
    // The device went away (said by the link): nothing more will come.
    if (link_.portWentAway() && wait_)
        finishExchange(exchange::kReported);
}

bool ExchangeEngine::waitForInput(Clock& /*clock*/, std::int64_t ms)
{
    return link_.waitForInput(ms);
}

void ExchangeEngine::readAvailable()
{
    link_.readAvailable();
    // A line that is gone (unplugged, a server that closed) ends the exchange with its reason,
    // rather than with the silent receiver's time-out.
    link_.checkCurrentGone();
    endIfGone();
}

}  // namespace rigwell
