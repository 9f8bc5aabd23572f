// The reset request (0x58: 0xFF, flags, "RESET"): the receiver resets, erasing its battery-backed
// RAM (flag 2) and its application files (flag 1) when asked, and never answers.
#include "SimAuthentication.h"
#include "SimFeature.h"
#include "SimReceiver.h"
#include "SimStorage.h"

#include "comm/Frame.h"

namespace rigwell::rxsim {

namespace {

class SimReset : public SimFeature {
public:

    bool handleFrame(SimReceiver& rx, std::uint8_t type, const std::vector<std::uint8_t>& payload) override
    {
        if (type != packet::kReset)
            return false;
        static const std::vector<std::uint8_t> kLetters{'R', 'E', 'S', 'E', 'T'};
        // The size test runs first, so that the five letters after the marker and the flags byte
        // are there to compare; FF 01 52 45 53 45 54 passes.
        if (payload.size() != 7 || payload[0] != 0xFF || !std::equal(kLetters.begin(), kLetters.end(), payload.begin() + 2)) {
            rx.log("   (malformed reset request)");
            return true;
        }
        // With authentication required but not done, the request is refused with NAK, the one case
        // here that sends anything back.
        if (!simAuthenticationGate().open()) {
            rx.log("   (not authenticated)");
            rx.after(rx.behaviour().replyDelayMs, [&rx] { rx.sendByte(kNak); });
            return true;
        }
        const std::uint8_t flags = payload[1];
        // Erasing the RAM has no effect beyond this log line.
        rx.log(std::string("   reset") + (flags & 2 ? ", battery-backed RAM erased" : "") +
               (flags & 1 ? ", file system erased" : ""));
        if (flags & 1)
            simEraseStoredFiles(rx);
        // A reset ends the session, so a gate that requires authentication stays shut until the
        // next handshake.
        simAuthenticationGate().authenticated = false;
        return true;
    }
};

const SimFeatureRegistration registration(std::make_unique<SimReset>());

}  // namespace

}  // namespace rigwell::rxsim
