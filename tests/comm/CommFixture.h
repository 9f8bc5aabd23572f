#pragma once

#include "base/PendingPostQueue.h"
#include "base/SettingsStore.h"
#include "comm/Communications.h"
#include "comm/ExchangeOwner.h"
#include "comm/ExchangeWaitLoop.h"
#include "comm/Frame.h"
#include "receivers/ReceiverIdentity.h"

#include "FakeSerial.h"
#include "RecordingOwner.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rigwell::test {

inline const std::string kZ60Reply = "PRODUCT,Z60;PORT,0,38400,38400,8,1,N,;VERSION,3.30,01/02/20,1.10,03/04/19;COMM,DCOL,NMEA;";

// A receiver on the fake line that identifies itself after a break and/or when asked.
struct FakeReceiver {
    FakeLine& line;
    std::string reply = kZ60Reply;
    bool answersBreak = true;
    bool answersRequest = true;
    int requests = 0;
    std::string order;  // "B" per break, "R" per identification request, as they happened

    explicit FakeReceiver(FakeLine& l) : line(l)
    {
        line.onBreak = [this] {
            order += 'B';
            if (answersBreak)
                line.deliver(identification());
        };
        line.onWrite = [this](const std::vector<std::uint8_t>& w) {
            if (w != Frame::build(packet::kIdentificationRequest))
                return;
            ++requests;
            order += 'R';
            if (answersRequest)
                line.deliver(identification(), 40);
        };
    }

    std::vector<std::uint8_t> identification() const
    {
        return *Frame::build(packet::kIdentificationReply, std::vector<std::uint8_t>(reply.begin(), reply.end()));
    }
};

// The communication objects on one fake port, in simulated time.
class CommFixture : public ::testing::Test {
protected:
    static constexpr const char* kPath = "/dev/ttyUSB0";

    CommFixture()
    {
        ports.candidates = {kPath};
        ports.lines[kPath] = &line;
        makeComm();
    }

    void makeComm()
    {
        comm.reset();
        comm = std::make_unique<Communications>(ports, clock, dialogs, settings, posts, host, identity);
        comm->link.enumeratePorts();
    }

    // Opens the port, connects as an owner would, and returns what the owner received.
    int connect()
    {
        comm->link.setOwner(&owner);
        EXPECT_TRUE(comm->link.openCurrentPort());
        comm->connector.connect();
        posts.runPending();
        comm->link.closeCurrentPort();
        comm->link.setOwner(nullptr);
        return owner.codes.empty() ? -1 : owner.codes.back();
    }

    SimulatedClock clock{100000};
    FakeLine line{clock};
    FakePortSystem ports;
    ScriptedDialogs dialogs;
    InMemorySettingsStore settings;
    PendingPostQueue posts;
    ExchangeWaitLoop host{clock};
    ReceiverIdentity identity;
    RecordingOwner owner;
    std::unique_ptr<Communications> comm;
};

}  // namespace rigwell::test
