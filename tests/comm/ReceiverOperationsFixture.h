#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "base/PendingPostQueue.h"
#include "base/SettingsStore.h"
#include "comm/AuthenticationResponse.h"
#include "comm/Frame.h"
#include "comm/ReceiverStack.h"
#include "comm/ResetReceiverWaitLoop.h"
#include "receivers/ReceiverIdentity.h"

#include "AuthenticationTestSupport.h"
#include "FakeSerial.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rigwell::test {

// Both replies carry the PRODUCT, PORT, VERSION and COMM items, with DCOL as the first protocol,
// that an accepted identification needs.
inline const std::string kH10Reply = "PRODUCT,H10;PORT,0,9600,9600,8,1,N,;VERSION,4.00,01/02/20,1.10,03/04/19;COMM,DCOL;";
inline const std::string kZ60AuthReply = "PRODUCT,Z60;PORT,0,9600,9600,8,1,N,;VERSION,3.30,01/02/20,1.10,03/04/19;COMM,DCOL;";

// A receiver with storage on the fake line, in simulated time: it identifies itself after a break,
// answers the directory, get, activate, delete and reset requests and application file pages, and
// (with requireAuthentication) the handshake, refusing other requests with NAK until authenticated.
struct ScriptedStorageReceiver {
    // The index is matched against the two payload bytes of a request. A directory entry carries
    // only the low byte of the stream size.
    struct StoredFile {
        std::uint16_t index;
        std::string name;
        std::vector<std::uint8_t> stream;  // page stream to send on get
    };
    // Chooses the authentication step that fails: A is the message that starts with 0x04, B the
    // one with 0x00.
    enum class AuthMode { Normal, SilentA, NakA, NakB };

    FakeLine& line;
    std::string identification = kH10Reply;
    std::vector<StoredFile> files;
    // What a received file (all pages) is answered with: empty is silence.
    std::vector<std::uint8_t> fileAnswer{kAck};
    bool answerEnq = true;
    bool answerReset = false;
    bool invalidGetPages = false;
    bool invalidDirectory = false;
    std::map<std::uint8_t, std::vector<std::uint8_t>> answers;  // request type -> raw bytes to send instead
    bool requireAuthentication = false;
    AuthMode authMode = AuthMode::Normal;
    bool authenticated = false;

    std::vector<std::uint8_t> received;
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> frames;  // every frame received
    std::vector<std::uint8_t> fileBytes;  // the page frames of the last file
    int enqs = 0;
    std::int64_t lastEnqAt = -1;  // simulated time of the last ENQ

    // The callbacks hold this, so the object must stay at its address for as long as the line can
    // call them.
    explicit ScriptedStorageReceiver(FakeLine& l) : line(l)
    {
        line.onBreak = [this] {
            authenticated = false;
            line.deliver(frame(packet::kIdentificationReply, {identification.begin(), identification.end()}));
        };
        line.onWrite = [this](const std::vector<std::uint8_t>& w) {
            received.insert(received.end(), w.begin(), w.end());
            parse();
        };
    }

    static std::vector<std::uint8_t> frame(std::uint8_t type, const std::vector<std::uint8_t>& payload)
    {
        return *Frame::build(type, payload);
    }

    // Gives the frame types in order of arrival as one string, such as 64 70, so that a test can
    // compare a whole exchange at once.
    std::string types() const
    {
        std::string s;
        char buf[8];
        for (const auto& f : frames) {
            std::snprintf(buf, sizeof buf, "%s%02X", s.empty() ? "" : " ", f.first);
            s += buf;
        }
        return s;
    }

    int count(std::uint8_t type) const
    {
        int n = 0;
        for (const auto& f : frames)
            n += f.first == type;
        return n;
    }

    void parse()
    {
        std::size_t i = 0;
        while (i < received.size()) {
            if (received[i] == kEnq) {
                ++enqs;
                lastEnqAt = line.clock.nowMs();
                if (answerEnq)
                    line.deliver({kAck});
                ++i;
                continue;
            }
            if (received[i] != kStx) {
                ++i;
                continue;
            }
            if (received.size() - i < 4)
                break;
            const std::size_t length = received[i + 3] + 6u;
            if (received.size() - i < length)
                break;
            const std::vector<std::uint8_t> f(received.begin() + static_cast<long>(i),
                                              received.begin() + static_cast<long>(i + length));
            i += length;
            handle(f);
        }
        received.erase(received.begin(), received.begin() + static_cast<long>(i));
    }

    void handle(const std::vector<std::uint8_t>& f)
    {
        const std::uint8_t type = f[2];
        const std::vector<std::uint8_t> payload(f.begin() + 4, f.end() - 2);
        frames.emplace_back(type, payload);
        // A scripted answer goes before everything else, the authentication included; an empty one
        // keeps the receiver silent.
        if (auto it = answers.find(type); it != answers.end()) {
            if (!it->second.empty())
                line.deliver(it->second);
            return;
        }
        if (type == packet::kAuthentication) {
            authenticate(payload);
            return;
        }
        // File pages pass here even without authentication: their refusal comes once, after the
        // last page, rather than for every page.
        if (requireAuthentication && !authenticated && type != packet::kApplicationFilePage) {
            line.deliver({kNak});
            return;
        }
        switch (type) {
        case packet::kApplicationFilePage:
            // Payload byte 1 is the page number and byte 2 the last number, both counted from 0.
            // Page 0 starts a new file, so fileBytes holds one transfer only.
            if (payload[1] == 0)
                fileBytes.clear();
            fileBytes.insert(fileBytes.end(), f.begin(), f.end());
            if (payload[1] == payload[2] && !fileAnswer.empty()) {
                if (requireAuthentication && !authenticated)
                    line.deliver({kNak});
                else
                    line.deliver(fileAnswer);
            }
            return;
        case packet::kDirectoryRequest:
            sendDirectory();
            return;
        case packet::kGetFile:
            if (const StoredFile* file = find(payload)) {
                if (invalidGetPages) {
                    // Page 1 of 2 first: out of sequence.
                    line.deliver(frame(packet::kApplicationFilePage, {7, 1, 1, 0, 0}));
                } else {
                    line.deliver(file->stream);
                }
            } else {
                line.deliver(frame(packet::kFileResult, {0, 2}));
            }
            return;
        case packet::kActivateFile:
            line.deliver(find(payload) ? std::vector<std::uint8_t>{kAck} : frame(packet::kFileResult, {0, 2}));
            return;
        case packet::kDeleteFile:
            if (const StoredFile* file = find(payload)) {
                // Copied first, because file points into the vector that erase_if is about to
                // rearrange.
                const std::uint16_t index = file->index;
                std::erase_if(files, [&](const StoredFile& s) { return s.index == index; });
                line.deliver(frame(packet::kFileResult, {0, 1}));
            } else {
                line.deliver(frame(packet::kFileResult, {0, 2}));
            }
            return;
        case packet::kReset:
            if (answerReset)
                line.deliver({kAck});
            return;
        default:
            return;
        }
    }

    // The index comes high byte first: 0x01 0x02 means 258. A payload of another length finds
    // nothing. The pointer holds only until files is changed.
    const StoredFile* find(const std::vector<std::uint8_t>& payload) const
    {
        if (payload.size() != 2)
            return nullptr;
        const std::uint16_t index = static_cast<std::uint16_t>(payload[0] << 8 | payload[1]);
        for (const auto& f : files)
            if (f.index == index)
                return &f;
        return nullptr;
    }

    void sendDirectory()
    {
        // With invalidDirectory the count says 0 although the entries still follow.
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(invalidDirectory ? 0 : files.size())};
        for (const auto& f : files) {
            bytes.push_back(static_cast<std::uint8_t>(f.index >> 8));
            bytes.push_back(static_cast<std::uint8_t>(f.index));
            // Short names are filled with zeros and long ones cut to eight characters, so an entry
            // always has 17 bytes.
            for (std::size_t i = 0; i < 8; ++i)
                bytes.push_back(i < f.name.size() ? static_cast<std::uint8_t>(f.name[i]) : 0);
            bytes.insert(bytes.end(), {121, 3, 14, 15, 9, 0, static_cast<std::uint8_t>(f.stream.size())});
        }
        std::vector<std::uint8_t> out;
        // Rounds up to pages of 245 bytes. Fifteen files make 1 + 15 * 17 = 256 bytes, so two
        // pages with 245 and 11; an empty list still has its count byte and so one page.
        const std::size_t pages = (bytes.size() + 244) / 245;
        for (std::size_t p = 0; p < pages; ++p) {
            std::vector<std::uint8_t> payload{3, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(pages - 1)};
            const std::size_t end = std::min(bytes.size(), (p + 1) * 245);
            payload.insert(payload.end(), bytes.begin() + static_cast<long>(p * 245),
                           bytes.begin() + static_cast<long>(end));
            const auto f = frame(packet::kDirectoryPage, payload);
            out.insert(out.end(), f.begin(), f.end());
        }
        line.deliver(out);
    }

    // Plays the receiver's side in three steps chosen by the first payload byte: 0x04 gets a
    // result, 0x00 a challenge, and 0x02 carries the response to check. An empty payload makes
    // at(0) throw.
    void authenticate(const std::vector<std::uint8_t>& payload)
    {
        const AuthenticationKeys keys = testKeys();
        switch (payload.at(0)) {
        case 0x04:
            if (authMode == AuthMode::SilentA)
                return;
            if (authMode == AuthMode::NakA) {
                line.deliver({kNak});
                return;
            }
            line.deliver(resultFrame(0, 0));
            return;
        case 0x00:
            if (authMode == AuthMode::NakB) {
                line.deliver({kNak});
                return;
            }
            line.deliver(challengeFrame(20));
            return;
        case 0x02: {
            MixingDigest digest;
            // The challenge is built anew instead of being stored, so challengeFrame(20) must
            // return the same bytes as when it was sent.
            const auto challenge = challengeFrame(20);
            const std::vector<std::uint8_t> bytes(challenge.begin() + 6, challenge.end() - 2);
            const auto expected = authenticationResponse(digest, *keys.keyOf(20), bytes, keys.handshakeValue, 20);
            // The response follows the leading 0x02. The payload must hold at least as many bytes
            // after it as the expected response, since std::equal takes its length from the first
            // range.
            authenticated = std::equal(expected->begin(), expected->end(), payload.begin() + 1);
            line.deliver(resultFrame(authenticated ? 1 : 0, authenticated ? 1000 : 0));
            return;
        }
        default:
            return;
        }
    }
};

// The communication objects, the authentication driver and the record set on one fake port.
class ReceiverOperationsFixture : public ::testing::Test {
protected:
    static constexpr const char* kPath = "/dev/ttyUSB0";

    ReceiverOperationsFixture()
    {
        // The port has to be listed before enumeratePorts() runs, or the stack finds none.
        ports.candidates = {kPath};
        ports.lines[kPath] = &line;
        comm->link.enumeratePorts();
    }

    // A file of the record set's kind, as its page stream.
    static std::vector<std::uint8_t> streamOf(const std::string& storedName)
    {
        ApplicationFile f;
        test::ScriptedDialogs d;
        Container c(f, d);
        f.setStoredName(storedName);
        f.setPresence(recordtype::kFileStorage, 0, true);
        return *c.writeFile();
    }

    void run() { posts.runPending(); }

    std::vector<std::string> texts() const { return dialogs.texts(); }

    // The order of the members matters: line needs clock, container needs file and dialogs, and
    // stack is given members from above it, so they have to be constructed first.
    SimulatedClock clock{100000};
    FakeLine line{clock};
    FakePortSystem ports;
    ScriptedDialogs dialogs;
    InMemorySettingsStore settings;
    PendingPostQueue posts;
    ResetReceiverWaitLoop host{clock};
    ReceiverIdentity identity;
    MixingDigest digest;
    ApplicationFile file;
    Container container{file, dialogs};
    ReceiverStack stack{{ports, clock, dialogs, settings, posts, host, identity, container, &digest, testKeys()}};
    Communications* comm = &stack.comm;
    AuthenticationDriver* driver = &stack.driver;
    AuthenticationSession* session = &stack.session;
    DirectoryPageTaker& directory = stack.directory;
    ScriptedStorageReceiver rx{line};
};

}  // namespace rigwell::test
