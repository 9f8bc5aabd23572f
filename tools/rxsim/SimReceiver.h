#pragma once

#include "SimFrameReader.h"
#include "SimLine.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rigwell::rxsim {

// How the simulated receiver behaves on the line, whatever it is asked.
struct SimLineBehaviour {
    bool silent = false;            // answers nothing at all
    bool corruptChecksums = false;  // every frame it sends has a wrong checksum
    bool pace = false;              // output at the line's baud rate
    bool chatter = false;           // NMEA-like sentences all the time
    bool vanishOnBreak = false;     // exits (the line goes away) when a break arrives
    int replyDelayMs = 5;
    int lifetimeSeconds = 0;        // 0: until killed
};

// The receiver's loop: reads the line, hands frames, control bytes and breaks to the features, and
// sends their answers. Everything it receives and sends is logged on standard error.
class SimReceiver {
public:
    SimReceiver(SimLine& line, SimLineBehaviour behaviour);

    // Runs until the line closes, the lifetime ends or a feature vanishes.
    int run();

    void sendFrame(std::uint8_t type, const std::vector<std::uint8_t>& payload);
    void sendFrame(std::uint8_t type, const std::string& text) { sendFrame(type, std::vector<std::uint8_t>(text.begin(), text.end())); }
    void sendByte(std::uint8_t byte);
    // Runs the task after the delay (milliseconds), from the loop.
    void after(int delayMs, std::function<void()> task);
    // Ends the simulator: the line goes away.
    void vanish();

    const SimLineBehaviour& behaviour() const { return behaviour_; }
    SimLine& line() { return line_; }
    void log(const std::string& text);

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        Clock::time_point at;
        std::function<void()> task;
    };

    void onFrame(std::uint8_t type, const std::vector<std::uint8_t>& payload);
    void onControl(std::uint8_t byte);
    void onBreak();
    void sendRaw(const std::vector<std::uint8_t>& bytes, const std::string& what);
    void runDueTimers();
    void chatter();

    SimLine& line_;
    SimLineBehaviour behaviour_;
    SimFrameReader reader_;
    std::vector<Timer> timers_;
    bool running_ = true;
};

}  // namespace rigwell::rxsim
