#pragma once

#include <functional>
#include <string>

class QWidget;

namespace rigwell {

// Runs work on a thread of its own while the user-interface thread goes on painting; when the work
// takes longer than a moment, a modal wait window over owner says text above a busy progress bar
// until it is done. The user's input waits meanwhile. An exception of the work reaches the caller.
void runWithPreparingWindow(const std::string& text, const std::function<void()>& work, QWidget* owner);

}  // namespace rigwell
