/*
 * Runs the simulated receiver as one loop on one thread: it waits for input or the next timer,
 * reads the line, and then runs the timers that are due. Input passes through the frame reader to
 * onFrame and onControl, and a break goes to onBreak; these offer it to the registered features
 * until one handles it. Features answer through the send methods, directly or from a task queued
 * with after(). The behaviour settings can silence, slow or spoil the answers, and clearing
 * running_ ends the loop.
 */
#include "SimReceiver.h"

#include "SimFeature.h"
#include "comm/Frame.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <sstream>

namespace rigwell::rxsim {

// The list is made on the first call, so a registration in any source file finds it ready,
// whatever order the static objects are initialised in.
std::vector<std::unique_ptr<SimFeature>>& simFeatures()
{
    static std::vector<std::unique_ptr<SimFeature>> features;
    return features;
}

namespace {

constexpr int kChatterPeriodMs = 200;
const std::string kChatter = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// Gives a log text such as "6E [2] A\x0D" for type 6E with the payload 41 0D: type, length, then
// the payload with unprintable bytes in hex.
std::string describe(std::uint8_t type, const std::vector<std::uint8_t>& payload)
{
    std::ostringstream out;
    char head[16];
    std::snprintf(head, sizeof head, "%02X", type);
    out << head << " [" << payload.size() << "]";
    if (!payload.empty()) {
        out << ' ';
        for (std::uint8_t b : payload) {
            if (b >= 0x20 && b < 0x7F) {
                out << static_cast<char>(b);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", b);
                out << hex;
            }
        }
    }
    return out.str();
}

}  // namespace

SimReceiver::SimReceiver(SimLine& line, SimLineBehaviour behaviour) : line_(line), behaviour_(behaviour)
{
    // The callbacks keep this, so the receiver must stay at the same address once made.
    reader_.onFrame = [this](std::uint8_t type, const std::vector<std::uint8_t>& payload) { onFrame(type, payload); };
    reader_.onControl = [this](std::uint8_t byte) { onControl(byte); };
    reader_.onBadFrame = [this](const std::vector<std::uint8_t>& bytes) {
        log("<- bad frame of " + std::to_string(bytes.size()) + " bytes");
    };
}

void SimReceiver::log(const std::string& text)
{
    std::cerr << "rxsim: " << text << std::endl;
}

int SimReceiver::run()
{
    for (auto& f : simFeatures())
        f->start(*this);
    const auto end = Clock::now() + std::chrono::seconds(behaviour_.lifetimeSeconds);
    if (behaviour_.chatter)
        after(0, [this] { chatter(); });
    while (running_) {
        // A lifetime of 0 or less means no limit.
        if (behaviour_.lifetimeSeconds > 0 && Clock::now() >= end) {
            log("lifetime over");
            break;
        }
        int timeout = 100;
        for (const auto& t : timers_) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.at - Clock::now()).count();
            // Each timer can only shorten the wait: one due in 30 ms makes it 30, an overdue one
            // 0. The start value of 100 bounds how late the end of the lifetime is noticed.
            timeout = std::clamp(static_cast<int>(ms), 0, timeout);
        }
        pollfd p {line_.fd(), POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        if (ready > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
            const SimInput in = line_.read();
            for (const std::string& note : line_.takeNotes())
                log("<- " + note);
            if (in.closed) {
                log("line closed");
                break;
            }
            // When one read brings both a break and bytes, the break is handled first.
            if (in.breakSeen)
                onBreak();
            if (!in.bytes.empty())
                reader_.feed(in.bytes.data(), in.bytes.size());
        }
        runDueTimers();
    }
    return 0;
}

void SimReceiver::runDueTimers()
{
    // Due tasks are moved out before any runs, because a task may call after(), which adds to
    // timers_ and would upset a loop over it. A task added that way waits for the next pass, even
    // with no delay.
    const auto now = Clock::now();
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // Tasks run by due time, but std::sort does not keep the order of equal times.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.at < b.at; });
    // The check comes before each task, so one that calls vanish() stops those after it.
    for (auto& t : due)
        if (running_)
            t.task();
}

void SimReceiver::chatter()
{
    sendRaw(std::vector<std::uint8_t>(kChatter.begin(), kChatter.end()), "chatter");
    // Queues itself again only after the write, so a paced write adds its own time to the period.
    after(kChatterPeriodMs, [this] { chatter(); });
}

void SimReceiver::after(int delayMs, std::function<void()> task)
{
    timers_.push_back({Clock::now() + std::chrono::milliseconds(delayMs), std::move(task)});
}

void SimReceiver::vanish()
{
    log("vanishing");
    // Only lowers the flag; run() finishes its current pass and then returns.
    running_ = false;
}

void SimReceiver::onFrame(std::uint8_t type, const std::vector<std::uint8_t>& payload)
{
    // Logged before the silent check, so the log shows what came in even when nothing is answered.
    log("<- " + describe(type, payload));
    if (behaviour_.silent)
        return;
    for (auto& f : simFeatures())
        if (f->handleFrame(*this, type, payload))
            return;
    log("   (no answer to this packet type)");
}

void SimReceiver::onControl(std::uint8_t byte)
{
    char text[32];
    std::snprintf(text, sizeof text, "<- control %02X", byte);
    log(text);
    if (behaviour_.silent)
        return;
    for (auto& f : simFeatures())
        if (f->handleControl(*this, byte))
            return;
}

void SimReceiver::onBreak()
{
    log("<- break");
    // Comes before the silent check, so a receiver set to both still vanishes.
    if (behaviour_.vanishOnBreak) {
        vanish();
        return;
    }
    if (behaviour_.silent)
        return;
    // A separate pass, because the one below stops at the first feature that handles the break and
    // the rest would miss their reset.
    for (auto& f : simFeatures())
        f->noteBreak(*this);
    for (auto& f : simFeatures())
        if (f->handleBreak(*this))
            return;
}

void SimReceiver::sendFrame(std::uint8_t type, const std::vector<std::uint8_t>& payload)
{
    auto frame = Frame::build(type, payload);
    if (!frame) {
        log("cannot send a payload of " + std::to_string(payload.size()) + " bytes");
        return;
    }
    std::string what = "-> " + describe(type, payload);
    // The checksum is the last byte but one. Flipping all its bits always makes it wrong: 3C
    // becomes C3.
    if (behaviour_.corruptChecksums) {
        (*frame)[frame->size() - 2] ^= 0xFF;
        what += " (checksum corrupted)";
    }
    sendRaw(*frame, what);
}

void SimReceiver::sendByte(std::uint8_t byte)
{
    char text[32];
    std::snprintf(text, sizeof text, "-> control %02X", byte);
    sendRaw({byte}, text);
}

void SimReceiver::sendRaw(const std::vector<std::uint8_t>& bytes, const std::string& what)
{
    // The text doubles as a marker: exactly "chatter" keeps the repeated sentence out of the log.
    // A failed write is logged and the loop goes on.
    if (what != "chatter")
        log(what);
    if (!line_.write(bytes, behaviour_.pace))
        log("write failed");
}

}  // namespace rigwell::rxsim
