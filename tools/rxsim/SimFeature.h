#pragma once

#include "base/OptionParser.h"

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

    // Its command line options, for the parser and --help.
    virtual std::vector<OptionSpec> options() const { return {}; }
    // Takes one of its options with the value given (empty for an option without one); false when
    // the value is bad.
    virtual bool takeOption(const std::string& /*name*/, const std::string& /*value*/) { return false; }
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
