#pragma once

#include "base/PostQueue.h"

#include <QObject>

namespace rigwell {

// Posted notifications on the Qt event loop: each task runs after the event being handled, in the
// order of posting. Tasks still queued when the queue goes are dropped.
class QtPostQueue : public PostQueue {
public:
    QtPostQueue() = default;

    void post(std::function<void()> task) override;

private:
    QObject context_;
};

}  // namespace rigwell
