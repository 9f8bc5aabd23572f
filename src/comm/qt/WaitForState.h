#pragma once

#include <QEventLoop>

#include <functional>
#include <utility>

namespace rigwell {

// Runs the event loop (the posted exchange-ended notifications among its events) until the model,
// telling of each change through its state-change hook, is no longer busy.
inline void waitWhileBusy(std::function<void()>& onStateChanged, const std::function<bool()>& busy)
{
    if (!busy())
        return;
    QEventLoop loop;
    auto previous = std::exchange(onStateChanged, [&] {
        if (!busy())
            loop.quit();
    });
    loop.exec();
    onStateChanged = std::move(previous);
}

}  // namespace rigwell
