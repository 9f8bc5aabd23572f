#pragma once

#include "comm/ResetReceiverTimer.h"

#include <QTimer>

namespace rigwell {

// The Reset Receiver dialog's completion timer on the Qt event loop. The wait window's modal loop
// delivers it, so it can end the reset's wait when the receiver resets without answering.
class QtResetReceiverTimer : public ResetReceiverTimer {
public:
    QtResetReceiverTimer();

    void start(std::int64_t ms, std::function<void()> fired) override;
    void stop() override;
    bool running() const { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> fired_;
};

}  // namespace rigwell
