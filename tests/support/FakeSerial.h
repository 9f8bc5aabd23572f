#pragma once

#include "comm/SerialPortSystem.h"
#include "comm/SimulatedClock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rigwell::test {

// A serial line in simulated time: the test's peer sees every write and break and can queue bytes
// that become readable at a given moment.
struct FakeLine {
    explicit FakeLine(SimulatedClock& c) : clock(c) {}

    SimulatedClock& clock;
    std::vector<std::vector<std::uint8_t>> writes;
    std::vector<SerialLineSettings> applied;
    int breaks = 0;
    int outputDiscards = 0;
    int inputDiscards = 0;
    int opens = 0;
    int closedUpTo = 0;           // the devices opened as numbers 1 to this lost their connection
    bool breakOn = false;
    bool gone = false;            // the device went away: reads and writes fail
    bool refuseBreak = false;
    bool refuseParity = false;    // like a pseudo-terminal: only parity none
    int failingWrites = 0;        // the next writes that write nothing
    bool queueEmpty = true;
    bool bytesOnly = false;       // like raw TCP: no break reaches the far end
    std::string lostReason;       // what the device says once gone (a server that closed)

    std::function<void()> onBreak;                                    // after the break ends
    std::function<void(const std::vector<std::uint8_t>&)> onWrite;

    struct Pending {
        std::int64_t at;
        std::vector<std::uint8_t> bytes;
    };
    // Kept in the order of the deliver calls and not sorted by time, so a later entry holds back
    // those behind it: at time 0, a delay of 50 followed by one of 5 makes both readable at 50.
    std::deque<Pending> pending;
    std::vector<std::uint8_t> input;

    void deliver(std::vector<std::uint8_t> bytes, std::int64_t delayMs = 5)
    {
        pending.push_back({clock.nowMs() + delayMs, std::move(bytes)});
    }

    void arrive()
    {
        while (!pending.empty() && pending.front().at <= clock.nowMs()) {
            input.insert(input.end(), pending.front().bytes.begin(), pending.front().bytes.end());
            pending.pop_front();
        }
    }

    std::vector<std::uint8_t> allWritten() const
    {
        std::vector<std::uint8_t> all;
        for (const auto& w : writes)
            all.insert(all.end(), w.begin(), w.end());
        return all;
    }
};

class FakeDevice : public SerialDevice {
public:
    explicit FakeDevice(FakeLine& line) : line_(line), number_(line.opens) {}

    bool apply(const SerialLineSettings& s) override
    {
        if (line_.gone || (line_.refuseParity && s.parity != 0))
            return false;
        line_.applied.push_back(s);
        return true;
    }

    bool setBreak(bool on) override
    {
        if (line_.gone || line_.refuseBreak)
            return false;
        // A break counts when it goes from on to off, so switching off a line that has no break
        // counts nothing.
        if (line_.breakOn && !on) {
            ++line_.breaks;
            if (line_.onBreak)
                line_.onBreak();
        }
        line_.breakOn = on;
        return true;
    }

    long bytesAvailable() override
    {
        if (line_.gone || (line_.closedUpTo > 0 && number_ <= line_.closedUpTo))
            return -1;
        line_.arrive();
        return static_cast<long>(line_.input.size());
    }

    long read(std::uint8_t* bytes, std::size_t n) override
    {
        if (line_.gone)
            return -1;
        // Takes only bytes already in input. bytesAvailable is what moves due deliveries there, so
        // it has to be called first.
        const std::size_t k = std::min(n, line_.input.size());
        std::copy(line_.input.begin(), line_.input.begin() + static_cast<long>(k), bytes);
        line_.input.erase(line_.input.begin(), line_.input.begin() + static_cast<long>(k));
        return static_cast<long>(k);
    }

    long write(const std::uint8_t* bytes, std::size_t n) override
    {
        if (line_.gone)
            return -1;
        // Returns 0, not the -1 of a vanished device. The attempt is neither recorded nor shown to
        // onWrite.
        if (line_.failingWrites > 0) {
            --line_.failingWrites;
            return 0;
        }
        std::vector<std::uint8_t> w(bytes, bytes + n);
        // Recorded before the callback, so onWrite already finds this write in the list.
        line_.writes.push_back(w);
        if (line_.onWrite)
            line_.onWrite(w);
        return static_cast<long>(n);
    }

    // Simulated time moves on to the next delivery, if it comes within ms.
    bool waitForInput(Clock& clock, std::int64_t ms) override
    {
        if (bytesAvailable() > 0)
            return true;
        const std::int64_t now = clock.nowMs();
        // With the clock at 100 and ms at 20, a delivery due at 105 sleeps 5 and returns true; one
        // due at 130 sleeps the full 20 and returns false. The clock passed in must be the line's
        // own, or the delivery would not fall due.
        if (!line_.gone && !line_.pending.empty() && line_.pending.front().at < now + ms) {
            clock.sleepMs(std::max<std::int64_t>(0, line_.pending.front().at - now));
            return bytesAvailable() > 0;
        }
        clock.sleepMs(ms);
        return bytesAvailable() > 0;
    }

    bool outputQueueEmpty() override { return line_.queueEmpty; }
    void discardInput() override
    {
        ++line_.inputDiscards;
        line_.input.clear();
    }
    void discardOutput() override { ++line_.outputDiscards; }
    bool carriesBreak() const override { return !line_.bytesOnly; }
    std::string lostReason() const override { return line_.gone ? line_.lostReason : std::string(); }
    int goneError() const override { return line_.gone ? 5 : 0; }  // EIO

private:
    FakeLine& line_;
    int number_;
};

// Ports by path; a path without a line does not exist, a busy one refuses to open.
class FakePortSystem : public SerialPortSystem {
public:
    std::vector<std::string> candidates;
    std::map<std::string, FakeLine*> lines;
    std::map<std::string, PortProbe> probes;  // default: Usable when a line exists, else Absent

    std::vector<std::string> candidatePorts() override { return candidates; }

    PortProbe probe(const std::string& path) override
    {
        // An entry here wins over the existence of a line, so a test can make an existing port
        // look busy.
        if (auto it = probes.find(path); it != probes.end())
            return it->second;
        return lines.count(path) ? PortProbe::Usable : PortProbe::Absent;
    }

    std::unique_ptr<SerialDevice> open(const std::string& path, int& error) override
    {
        auto it = lines.find(path);
        if (it == lines.end()) {
            error = 2;
            return nullptr;
        }
        // Only InUse stops a port that has a line. The numbers 2 and 16 are the ones errorText
        // puts into words.
        if (probe(path) == PortProbe::InUse) {
            error = 16;
            return nullptr;
        }
        ++it->second->opens;
        // Each open makes a new device on the same line, so the records and queued bytes survive
        // closing and reopening.
        return std::make_unique<FakeDevice>(*it->second);
    }

    std::string errorText(int error) override
    {
        return error == 2    ? "No such file or directory"
               : error == 16 ? "Device or resource busy"
               : error == 5  ? "Input/output error"
                             : "Error";
    }
};

}  // namespace rigwell::test
