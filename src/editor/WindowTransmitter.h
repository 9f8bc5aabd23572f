#pragma once

#include <functional>

namespace rigwell {

// The seam through which the configuration file window starts the transmission of the record set to
// the receiver. The receiver operations implement it: they check the stored name, talk to the
// receiver and show the outcome, and call finished once when the transmission is over.
class WindowTransmitter {
public:
    virtual ~WindowTransmitter() = default;
    // Answers false when no transmission could be started (finished is then not called).
    virtual bool startTransmission(std::function<void()> finished) = 0;
};

}  // namespace rigwell
