#pragma once

#include "base/PostQueue.h"

#include <cstddef>
#include <deque>
#include <functional>

namespace rigwell {

// Keeps posted tasks until runPending(), which runs them in order, including those they post.
class PendingPostQueue : public PostQueue {
public:
    void post(std::function<void()> task) override { tasks_.push_back(std::move(task)); }

    // Returns how many tasks ran.
    std::size_t runPending()
    {
        std::size_t ran = 0;
        while (!tasks_.empty()) {
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            task();
            ++ran;
        }
        return ran;
    }

    std::size_t size() const { return tasks_.size(); }

private:
    std::deque<std::function<void()>> tasks_;
};

}  // namespace rigwell
