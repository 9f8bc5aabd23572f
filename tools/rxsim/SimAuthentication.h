#pragma once

namespace rigwell::rxsim {

// Whether the simulated receiver takes file and reset requests now: always, unless it was given a
// key file and the computer has not completed the handshake since the last break.
struct SimAuthenticationGate {
    bool required = false;
    bool authenticated = false;

    bool open() const { return !required || authenticated; }
};

SimAuthenticationGate& simAuthenticationGate();

}  // namespace rigwell::rxsim
