/*
 * Holds one pending callback for a single-shot timer; starting again replaces it and stopping
 * discards it.
 */
#include "comm/qt/QtResetReceiverTimer.h"

#include <algorithm>
#include <limits>

namespace rigwell {

QtResetReceiverTimer::QtResetReceiverTimer()
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // Taken out first: what it runs may start the timer again.
        auto fired = std::move(fired_);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        fired_ = nullptr;
        if (fired)
            fired();
    });
}

void QtResetReceiverTimer::start(std::int64_t ms, std::function<void()> fired)
{
    fired_ = std::move(fired);
    // Negative times fire at once, and times beyond int are capped instead of wrapping.
    timer_.start(static_cast<int>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<int>::max())));
}

void QtResetReceiverTimer::stop()
{
    timer_.stop();
    fired_ = nullptr;
}

}  // namespace rigwell
