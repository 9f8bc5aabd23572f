#pragma once

namespace rigwell {

// How the exchange loop hands a connect's waits to the connect procedure.
class ConnectLadder {
public:
    virtual ~ConnectLadder() = default;

    virtual bool connectInProgress() const = 0;
    // After a time-out: true when another attempt has been started (the loop waits again); false
    // when the connect failed and that has been reported (the exchange ends with 10).
    virtual bool nextAttempt() = 0;
    // The receiver identified itself: the exchange ends with 0.
    virtual void connectSucceeded() = 0;
    // The identification was refused (and reported): the connect ends without a further attempt.
    virtual void connectRefused() = 0;
};

}  // namespace rigwell
