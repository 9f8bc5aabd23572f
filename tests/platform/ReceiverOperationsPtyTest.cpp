// Receiver operations over a pseudo-terminal against rigwell-rxsim: transmit, the remote file
// dialog, reset and the authentication handshake, end to end.
#include "RxSimProcess.h"
#include "ScriptedDialogs.h"
#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "comm/KeyFile.h"
#include "base/PendingPostQueue.h"
#include "comm/ReceiverStack.h"
#include "comm/RemoteFileDialog.h"
#include "comm/ResetReceiverDialog.h"
#include "comm/ResetReceiverWaitLoop.h"
#include "comm/TransmitOperation.h"
#include "platform/OpenSslDigest.h"
#include "platform/SerialPortDiscovery.h"
#include "platform/SystemClock.h"
#include "receivers/ReceiverIdentity.h"
#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rigwell::test {
namespace {

constexpr double kClockSpeed = 5.0;  // the program's time runs five times faster than real time

// keyFilePath() writes this text to disk for the simulator and start() parses it for the program,
// so both sides of the handshake hold the same keys.
const std::string kKeyFileText = "# test keys\n"
                                 "handshake 5a17c3e900\n"
                                 "threshold 1000\n"
                                 "key 20 00112233445566778899aabbccddeeff\n"
                                 "key 33 ffeeddccbbaa99887766554433221100\n";

const std::string kEmptyError = "Communications Error:\n\nData was corrupted during transfer. Please retry this operation.";
const std::string kTransmitted = "Application file successfully transmitted to receiver.";

// One file per test process: ctest runs the tests of this file side by side.
std::string keyFilePath()
{
    const std::string path = std::string(RIGWELL_BINARY_DIR) + "/receiver-operations-" + std::to_string(getpid()) + ".keys";
    std::ofstream(path) << kKeyFileText;
    return path;
}

// Notes when the reset's completion timer starts.
struct TimedWaitLoop : ResetReceiverWaitLoop {
    explicit TimedWaitLoop(Clock& c) : ResetReceiverWaitLoop(c), clock(c) {}
    void start(std::int64_t ms, std::function<void()> fired) override
    {
        startedAt = clock.nowMs();
        ResetReceiverWaitLoop::start(ms, std::move(fired));
    }
    Clock& clock;
    // Stays -1 until start() runs, which lets the reset test assert that the timer was used before
    // it computes a wait.
    std::int64_t startedAt = -1;
};

// Pairs a simulator process with a ReceiverStack on its pseudo-terminal. A test calls start()
// first, then prepares the file and drives an operation, mostly through transmitted() or remote().
// These queue work in posts and run it before they return, so the results can be checked right
// away.
class ReceiverOperationsPtyTest : public ::testing::Test {
protected:
    ~ReceiverOperationsPtyTest() override
    {
        // The stack goes before the simulator and the services it was built on. keyFilePath() also
        // writes the file again, so the removal finds one even in a test that never asked for it.
        stack.reset();
        std::remove(keyFilePath().c_str());
    }

    // Replaces any earlier simulator and stack. It returns void because the ASSERT macros leave a
    // function with a plain return, which ends start() itself and not the calling test.
    void start(std::vector<std::string> options)
    {
        sim = std::make_unique<RxSimProcess>(std::move(options));
        ASSERT_FALSE(sim->path().empty()) << sim->log();
        auto keys = KeyFile::parse(kKeyFileText);
        ASSERT_TRUE(keys.keys) << keys.error;
        stack = std::make_unique<ReceiverStack>(ReceiverStackServices{
            ports, clock, dialogs, settings, posts, host, identity, container, &digest, *keys.keys});
        // Offers just the simulator's path, so the count must be one whatever serial ports the
        // machine has.
        stack->comm.link.enumeratePorts({{sim->path()}, false, false});
        ASSERT_EQ(stack->comm.link.portsFound(), 1);
        // These pointers lead into the stack and hold only until the next start() builds another
        // one.
        session = &stack->session;
        driver = &stack->driver;
        directory = &stack->directory;
    }

    // Gives the file a name and a file storage record. That record is what asks for storing;
    // clearing it turns storing off while the name stays.
    void storeAs(const std::string& name)
    {
        file.setStoredName(name);
        file.setPresence(recordtype::kFileStorage, 0, true);
    }

    // Makes the receiver apply the file on arrival. The optional serial port record changes the
    // receiver's communication settings, which is why the tests that pass true expect a probe
    // afterwards.
    void applyAtOnce(bool withSerialPort)
    {
        FileControlImage control{3, 0, 1, 0};
        file.writeFileControl(control);
        if (withSerialPort) {
            SerialPortImage port{2, 6, 0, 6, 0, 0, 0, 0};
            file.writePrimary(0, port);
            file.setPresence(recordtype::kSerialPort, 0, true);
        }
    }

    std::vector<std::string> transmitted()
    {
        // Earlier messages are dropped so that the returned texts belong to this transmission
        // alone. The operation is a local object, so its queued work has to run before it goes out
        // of scope.
        dialogs.shown.clear();
        TransmitOperation transmit(*session, file, container, *directory, dialogs);
        if (transmit.startTransmission([] {}))
            posts.runPending();
        EXPECT_FALSE(transmit.running());
        return dialogs.texts();
    }

    std::unique_ptr<RemoteFileDialog> remote(RemoteFileDialog::Mode mode)
    {
        auto dialog = std::make_unique<RemoteFileDialog>(mode, *session, *directory, dialogs, posts);
        // Set before open(), so that no fetch can go uncounted. The pending posts then carry the
        // directory read, after which the dialog is either visible with its lines or closed by a
        // failure.
        dialog->onFileFetched = [this] { ++fetched; };
        dialog->open();
        posts.runPending();
        return dialog;
    }

    // The line of the named file, or -1.
    static int lineOf(const RemoteFileDialog& dialog, const std::string& name)
    {
        for (std::size_t i = 0; i < dialog.lines().size(); ++i)
            if (dialog.lines()[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    void act(RemoteFileDialog& dialog, const std::string& name)
    {
        const int line = lineOf(dialog, name);
        // Without this check the -1 for a missing name would turn into a huge index in the cast
        // below.
        ASSERT_GE(line, 0) << name;
        dialog.select(static_cast<std::size_t>(line));
        dialog.action();
        posts.runPending();
    }

    // Declaration order matters: host takes clock, and container takes file and dialogs, so those
    // are constructed first.
    SystemClock clock{kClockSpeed};
    SerialPortDiscovery ports;
    ScriptedDialogs dialogs;
    InMemorySettingsStore settings;
    PendingPostQueue posts;
    TimedWaitLoop host{clock};
    ReceiverIdentity identity;
    OpenSslDigest digest;
    ApplicationFile file;
    Container container{file, dialogs};
    std::unique_ptr<RxSimProcess> sim;
    std::unique_ptr<ReceiverStack> stack;
    AuthenticationSession* session = nullptr;
    AuthenticationDriver* driver = nullptr;
    DirectoryPageTaker* directory = nullptr;
    int fetched = 0;
};

TEST_F(ReceiverOperationsPtyTest, TransmitToStoreAndApplyThenListIt)
{
    start({"--product=H10"});
    storeAs("Job1");
    applyAtOnce(false);
    EXPECT_EQ(transmitted(), (std::vector<std::string>{kTransmitted})) << sim->log();
    EXPECT_EQ(sim->count("stored as \"Job1\""), 1);
    EXPECT_EQ(sim->count("   applied"), 1);
    EXPECT_EQ(sim->count("<- B6"), 0);  // device type 8 never sees the handshake

    auto dialog = remote(RemoteFileDialog::Mode::Get);
    ASSERT_TRUE(dialog->visible()) << dialogs.lastText();
    EXPECT_EQ(dialog->frameTitle(), "H10 Directory");
    EXPECT_GE(lineOf(*dialog, "Job1"), 0);
    EXPECT_GE(lineOf(*dialog, "current"), 0);
}

TEST_F(ReceiverOperationsPtyTest, DuplicateNameConfirmedAndDeclined)
{
    // The names differ in case, yet count as the same file: sending "SURVEY" brings up the
    // question about the stored "Survey".
    start({"--product=H10", "--stored=Survey"});
    storeAs("SURVEY");
    dialogs.answers = {MessageAnswer::No};
    const auto declined = transmitted();
    ASSERT_EQ(declined.size(), 1u);
    EXPECT_EQ(declined[0], "Application file \"SURVEY\" already exists on the receiver.\n\nDo you want to replace it?");
    // Declining stops the operation before request 64 goes out.
    EXPECT_EQ(sim->count("<- 64"), 0);

    dialogs.answers = {MessageAnswer::Yes};
    const auto confirmed = transmitted();
    ASSERT_EQ(confirmed.size(), 2u);
    EXPECT_EQ(confirmed[1], kTransmitted);
    EXPECT_EQ(sim->count("stored as \"SURVEY\""), 1);
}

TEST_F(ReceiverOperationsPtyTest, CurrentIsRefusedWhenStoredAndSentWithoutStoring)
{
    start({"--product=H10"});
    storeAs("current");
    EXPECT_EQ(transmitted(),
              (std::vector<std::string>{"The \"current\" application file on the receiver cannot be overwritten.\n\n"
                                        "Rename the file being sent, or uncheck \"Store in Receiver\", before retrying."}));
    // The refusal is decided before any contact: the simulator has not seen even a break.
    EXPECT_EQ(sim->count("<- break"), 0);

    // With storing off the reserved name no longer matters, and the same file goes through.
    file.setPresence(recordtype::kFileStorage, 0, false);
    applyAtOnce(false);
    EXPECT_EQ(transmitted(), (std::vector<std::string>{kTransmitted}));
    EXPECT_EQ(sim->count("<- 66"), 0);
    EXPECT_EQ(sim->count("   applied"), 1);
}

TEST_F(ReceiverOperationsPtyTest, ProbeAfterAPortChangeUnanswered)
{
    start({"--product=H10", "--switch-port"});
    applyAtOnce(true);
    EXPECT_EQ(transmitted(), (std::vector<std::string>{"Application file transmitted to receiver.\n\n"
                                                       "It is not possible to confirm the operation's success,\n"
                                                       "as the receiver's communication settings have changed.\n"}))
        << sim->log();
    // After the switch the probe gets no reply, so the outcome is reported as unconfirmed rather
    // than as an error.
    EXPECT_EQ(sim->count("<- control 05"), 1);
}

TEST_F(ReceiverOperationsPtyTest, ProbeAnsweredAtTheOldSettings)
{
    start({"--product=H10", "--ignore-files"});
    applyAtOnce(true);
    EXPECT_EQ(transmitted(), (std::vector<std::string>{kEmptyError}));
    // A reply at the old settings means the new port record was not applied, so the program
    // reports a failed transfer.
    EXPECT_EQ(sim->count("-> control 06"), 1);
}

TEST_F(ReceiverOperationsPtyTest, GetAValidFileAndOneSentAsInvalidPages)
{
    start({"--product=H10", "--stored=Survey"});
    auto dialog = remote(RemoteFileDialog::Mode::Get);
    ASSERT_TRUE(dialog->visible()) << dialogs.lastText();
    act(*dialog, "Survey");
    EXPECT_TRUE(dialog->closed());
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(file.storedName(), "Survey");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();

    // Ends the first simulator before start() launches the next; the assignment in start() alone
    // would create the new one first.
    sim.reset();
    start({"--product=H10", "--stored=Survey", "--invalid-pages"});
    dialog = remote(RemoteFileDialog::Mode::Get);
    act(*dialog, "Survey");
    EXPECT_TRUE(dialog->visible());
    // Still 1 from the first half: the rejected file does not fire onFileFetched, and the dialog
    // stays open for another choice.
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(dialogs.lastText(), "Communications Error:\n\nRequested file is not a valid application file.");
}

TEST_F(ReceiverOperationsPtyTest, ActivateAndDeleteTheLastDeletableFile)
{
    start({"--product=H10", "--stored=Survey"});
    auto dialog = remote(RemoteFileDialog::Mode::Activate);
    act(*dialog, "Survey");
    EXPECT_EQ(dialogs.lastText(), "Application file successfully activated.");
    EXPECT_EQ(sim->count("\"Survey\" is now the active file"), 1);

    dialog = remote(RemoteFileDialog::Mode::Delete);
    // Survey is the one file offered for deletion; the "current" entry seen in Get mode is not
    // listed.
    ASSERT_EQ(dialog->lines().size(), 1u);
    act(*dialog, "Survey");
    EXPECT_EQ(dialogs.lastText(), "Application file deleted.");
    EXPECT_TRUE(dialog->visible());
    EXPECT_TRUE(dialog->lines().empty());
    EXPECT_EQ(sim->count("\"Survey\" deleted"), 1);
}

TEST_F(ReceiverOperationsPtyTest, ResetWithNoAnswerCompletesAfterTheTimer)
{
    start({"--product=H10", "--stored=Survey"});
    ResetReceiverDialog dialog(*session, dialogs, host);
    dialog.eraseFilesBox().setChecked(true);
    dialog.reset();
    posts.runPending();
    EXPECT_TRUE(dialog.closed());
    EXPECT_EQ(dialogs.lastText(), "Receiver reset completed.") << sim->log();
    EXPECT_EQ(sim->count("reset, file system erased"), 1);
    ASSERT_GE(host.startedAt, 0);
    // The timer ended the wait: not before its 2500 ms, and not long after them (some slack for a
    // busy machine, the clock running five times faster than real time).
    const std::int64_t waited = clock.nowMs() - host.startedAt;
    EXPECT_GE(waited, 2500);
    EXPECT_LT(waited, 3250);

    auto get = remote(RemoteFileDialog::Mode::Get);
    // Reading the directory also shows that the stack can connect again after the reset.
    EXPECT_EQ(lineOf(*get, "Survey"), -1);
}

TEST_F(ReceiverOperationsPtyTest, AuthenticatedReceiver)
{
    // Firmware 3.30 puts a Z60 under the handshake; with 3.20 none would be made.
    start({"--product=Z60", "--version=3.30,01/02/20,1.10,03/04/19", "--auth-keys=" + keyFilePath(), "--stored=Survey"});
    auto dialog = remote(RemoteFileDialog::Mode::Get);
    ASSERT_TRUE(dialog->visible()) << dialogs.lastText() << sim->log();
    EXPECT_EQ(sim->count("   authenticated"), 1);
    EXPECT_EQ(driver->state(), AuthenticationDriver::Authenticated);
    act(*dialog, "Survey");
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(sim->count("   authenticated"), 2);  // again after the new connect
    EXPECT_EQ(sim->count("(not authenticated)"), 0);
}

TEST_F(ReceiverOperationsPtyTest, HandshakeFailures)
{
    struct Case {
        const char* mode;
        std::string text;
    };
    const Case cases[] = {
        {"--auth=nak-b", "Communications Error:\n\nAuth Error: Unexpected receiver responses."},
        {"--auth=wrong-key", "Communications Error:\n\nAuth Error: Bad key! Could not authenticate with receiver."},
        {"--auth=unknown-type",
         "Communications Error:\n\nAuth Error: This version of Rigwell cannot authenticate with receiver type 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        sim.reset();
        dialogs.shown.clear();
        start({"--product=Z60", "--auth-keys=" + keyFilePath(), c.mode});
        auto dialog = remote(RemoteFileDialog::Mode::Get);
        EXPECT_TRUE(dialog->closed());
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{c.text})) << sim->log();
        // A failed handshake ends the operation before request 66 is sent.
        EXPECT_EQ(sim->count("<- 66"), 0);
    }
}

TEST_F(ReceiverOperationsPtyTest, NakToRequestAIsServedWithoutAuthentication)
{
    start({"--product=Z60", "--auth-keys=" + keyFilePath(), "--auth=nak-a"});
    storeAs("Job1");
    EXPECT_EQ(transmitted(), (std::vector<std::string>{kTransmitted})) << sim->log();
    // A NAK to the first handshake request means going on without authentication: B6 is sent once
    // and the file still goes through. A NAK at the later step, nak-b above, is an error instead.
    EXPECT_EQ(sim->count("<- B6"), 1);
    EXPECT_EQ(driver->state(), AuthenticationDriver::RefusedByNak);
}

}  // namespace
}  // namespace rigwell::test
