#pragma once

#include <functional>

namespace rigwell {

// Posted notifications: a task runs after the event that posted it has been handled. The Qt program
// queues it on the event loop; headless runs and tests use PendingPostQueue.
class PostQueue {
public:
    virtual ~PostQueue() = default;
    virtual void post(std::function<void()> task) = 0;
};

}  // namespace rigwell
