#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rigwell::rxsim {

class SimReceiver;

// One behaviour of the simulated receiver (identification, files, reset, authentication, ...).
// Each feature's source file registers one with a static SimFeatureRegistration; the receiver offers
// every command line option and every frame to the features in registration order.
class SimFeature {
public:
    virtual ~SimFeature() = default;

    // Lines for --help, each "  --option   text".
    virtual std::string usage() const = 0;
    // Takes an option ("--name" or "--name=value"); true when it was this feature's.
    virtual bool takeOption(const std::string& arg) = 0;
    // Called once the line is open, before anything is read.
    virtual void start(SimReceiver&) {}
    // A frame from the computer; true when handled.
    virtual bool handleFrame(SimReceiver&, std::uint8_t /*type*/, const std::vector<std::uint8_t>& /*payload*/)
    {
        return false;
    }
    // A bare control byte (ENQ, ACK, NAK); true when handled.
    virtual bool handleControl(SimReceiver&, std::uint8_t /*byte*/) { return false; }
    // A break; true when handled.
    virtual bool handleBreak(SimReceiver&) { return false; }
    // Every feature sees every break before one handles it (for state that a break resets).
    virtual void noteBreak(SimReceiver&) {}
};

std::vector<std::unique_ptr<SimFeature>>& simFeatures();

struct SimFeatureRegistration {
    explicit SimFeatureRegistration(std::unique_ptr<SimFeature> feature) { simFeatures().push_back(std::move(feature)); }
};

}  // namespace rigwell::rxsim
