#include "ReceiverOperationsFixture.h"

#include "comm/ExchangeWait.h"
#include "comm/RemoteFileDialog.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

using Mode = RemoteFileDialog::Mode;

// Expected where a request stays unanswered: the same words that SerialLink::showCommMessage()
// puts up for an empty error text.
const std::string kEmptyError = "Communications Error:\n\nData was corrupted during transfer. Please retry this operation.";

class RemoteFileDialogTest : public ReceiverOperationsFixture {
protected:
    RemoteFileDialogTest()
    {
        // Files 1 and 2 are the receiver's own and are left out of the Delete list. A position
        // therefore depends on the mode: "Survey" is at 2 when all four are listed, but at 0 for
        // Delete.
        rx.files = {{1, "current", streamOf("current")}, {2, "defaults", streamOf("defaults")},
                    {5, "Survey", streamOf("Survey")}, {6, "Job1", streamOf("Job1")}};
    }

    // Returns once the directory exchange has ended, so the dialog may already be closed if that
    // failed; callers check visible() or closed() first. The fetch counter belongs to the fixture
    // and adds up over the dialogs of one test.
    std::unique_ptr<RemoteFileDialog> openDialog(Mode mode)
    {
        auto dialog = std::make_unique<RemoteFileDialog>(mode, *session, directory, dialogs, posts);
        dialog->onFileFetched = [this] { ++fetched; };
        dialog->open();
        run();
        return dialog;
    }

    // Queue the answer to a Delete question before calling this. A failed ASSERT_TRUE leaves only
    // act(), so the calling test still goes on to its own checks.
    void act(RemoteFileDialog& dialog, std::size_t position)
    {
        dialog.select(position);
        ASSERT_TRUE(dialog.actionEnabled());
        dialog.action();
        run();
        // Success, refusal or failure, an action has to give back both the port and the link's
        // ownership.
        EXPECT_FALSE(comm->link.currentPortOpen());
        EXPECT_EQ(comm->link.owner(), nullptr);
    }

    int fetched = 0;
};

TEST_F(RemoteFileDialogTest, LabelsByMode)
{
    EXPECT_EQ(RemoteFileDialog::caption(Mode::Get), "Get File");
    EXPECT_EQ(RemoteFileDialog::caption(Mode::Activate), "Activate Remote File");
    EXPECT_EQ(RemoteFileDialog::caption(Mode::Delete), "Delete Remote File");
    EXPECT_EQ(RemoteFileDialog::actionLabel(Mode::Get), "&Get File");
    EXPECT_EQ(RemoteFileDialog::actionLabel(Mode::Activate), "&Activate File");
    EXPECT_EQ(RemoteFileDialog::actionLabel(Mode::Delete), "&Delete File");
    EXPECT_EQ(RemoteFileDialog::cancelLabel(Mode::Get), "Cancel");
    EXPECT_EQ(RemoteFileDialog::cancelLabel(Mode::Delete), "Close");
    EXPECT_EQ(RemoteFileDialog::helpContext(Mode::Activate), 68536);
    EXPECT_EQ(RemoteFileDialog::helpContext(Mode::Delete), 68537);
    // Get has no help context, so the result must test as false.
    EXPECT_FALSE(RemoteFileDialog::helpContext(Mode::Get));
}

// A view follows the dialog through its state-change hook: every step is told, and the last
// change of a fetch or an action finds the dialog at rest.
TEST_F(RemoteFileDialogTest, TellsEveryChangeUntilItRests)
{
    // Built by hand rather than with openDialog(), because the hook has to be in place before
    // open() to catch the first change.
    RemoteFileDialog dialog(Mode::Delete, *session, directory, dialogs, posts);
    std::vector<bool> busy;
    dialog.onStateChanged = [&] { busy.push_back(dialog.busy()); };
    dialog.open();
    // open() itself reports one busy change; the later ones need run() to move the exchange on.
    ASSERT_EQ(busy, std::vector<bool>{true});
    run();
    ASSERT_GE(busy.size(), 3u);  // connect, directory request, at rest
    EXPECT_FALSE(busy.back());
    EXPECT_TRUE(dialog.visible());

    busy.clear();
    dialog.select(0);
    dialogs.answers = {MessageAnswer::Yes};
    dialog.action();
    run();
    ASSERT_GE(busy.size(), 3u);
    // The record was cleared before select(), so a busy first entry also shows that selecting
    // reported no change of its own while the dialog was at rest.
    EXPECT_TRUE(busy.front());
    EXPECT_FALSE(busy.back());
    // Together with the check on back(), one false means that the dialog never claims to be at
    // rest between the steps of a deletion.
    EXPECT_EQ(std::count(busy.begin(), busy.end(), false), 1);
}

TEST_F(RemoteFileDialogTest, GetListsTheDirectoryAndFetchesTheSelectedFile)
{
    auto dialog = openDialog(Mode::Get);
    ASSERT_TRUE(dialog->visible()) << dialogs.lastText();
    EXPECT_EQ(dialog->frameTitle(), "H10 Directory");
    ASSERT_EQ(dialog->lines().size(), 4u);
    // Names are padded to eight characters, so "Survey" gets two blanks before the tab. The size
    // is that of the scripted stream.
    EXPECT_EQ(dialog->lines()[2].text, "Survey  \t" + std::to_string(rx.files[2].stream.size()) + "   \t03-14-21\t15:09");
    EXPECT_FALSE(dialog->actionEnabled());
    // The port is not held while the user chooses; the action opens it again.
    EXPECT_FALSE(comm->link.currentPortOpen());

    act(*dialog, 2);
    EXPECT_TRUE(dialog->closed());
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(file.storedName(), "Survey");
    EXPECT_EQ(rx.frames.back().first, packet::kGetFile);
    // The request carries the file's number from the directory, 5, and not its position in the
    // list, 2. Mixing them up would fetch another file.
    EXPECT_EQ(rx.frames.back().second, (std::vector<std::uint8_t>{0, 5}));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
}

// The directory and the file picked from it are one operation: a network port keeps one connection
// for both, and the second open does what closing and opening achieves on a line (input discarded,
// settings applied anew); a serial device is closed and opened again. The connection ends with the
// dialog.
TEST_F(RemoteFileDialogTest, NetworkPortKeepsOneConnectionForTheDirectoryAndTheFile)
{
    struct Case {
        const char* path;
        bool bytesOnly;
        int opens;
    };
    rx.answers[packet::kIdentificationRequest] =
        ScriptedStorageReceiver::frame(packet::kIdentificationReply, {kH10Reply.begin(), kH10Reply.end()});
    for (const Case& c : {Case{kPath, false, 2}, Case{"rfc2217://server:2000", false, 1},
                          Case{"tcp://server:4001", true, 1}}) {
        SCOPED_TRACE(c.path);
        ports.lines[c.path] = &line;
        ports.candidates = {c.path};
        comm->link.enumeratePorts();
        comm->link.selectPort(0);  // the port used before stays listed after it, unplugged
        line.bytesOnly = c.bytesOnly;
        line.opens = line.inputDiscards = fetched = 0;
        auto dialog = openDialog(Mode::Get);
        ASSERT_TRUE(dialog->visible()) << dialogs.lastText();
        EXPECT_FALSE(comm->link.currentPortOpen());
        const std::size_t applied = line.applied.size();
        act(*dialog, 2);
        EXPECT_EQ(fetched, 1);
        EXPECT_EQ(line.opens, c.opens);
        EXPECT_EQ(line.inputDiscards, 2);
        EXPECT_GT(line.applied.size(), applied);
        EXPECT_FALSE(comm->link.keepsConnection());
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    }

    // A server that closed the kept connection meanwhile (an idle time-out) is connected to anew.
    auto dialog = openDialog(Mode::Get);
    ASSERT_TRUE(comm->link.keepsConnection());
    line.closedUpTo = line.opens;
    act(*dialog, 2);
    EXPECT_EQ(fetched, 2);
    EXPECT_EQ(line.opens, 3);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();

    // Cancelled after the directory: the kept connection closes with the dialog.
    dialog = openDialog(Mode::Get);
    ASSERT_TRUE(comm->link.keepsConnection());
    dialog->cancel();
    EXPECT_FALSE(comm->link.keepsConnection());
}

// The panel the generic view renders follows the dialog: the list in columns under the frame that
// names it, the action only for a selection made in the list, the Delete result's focus on Close.
TEST_F(RemoteFileDialogTest, ThePanelShowsTheDirectoryAndDrivesTheDialog)
{
    auto dialog = openDialog(Mode::Delete);
    ControlPanel& panel = dialog->panel();
    // Taken once and used to the end, so the test also relies on the panel keeping this same list
    // box when its lines change.
    auto& list = panel.get<ListBox>("files");
    EXPECT_EQ(panel.find("frame")->text(), "H10 Directory");
    EXPECT_EQ(list.labelledBy(), panel.find("frame"));
    EXPECT_EQ(list.headings(), (std::vector<std::string>{"Filename", "Size", "Date", "Time"}));
    EXPECT_EQ(list.tabStops(), (std::vector<int>{60, 89, 110}));
    ASSERT_EQ(list.count(), 2);  // the receiver's own files are not offered for deletion
    EXPECT_EQ(list.cellsOf(1)[0], "Job1    ");
    EXPECT_EQ(panel.find("action")->text(), "&Delete File");
    EXPECT_EQ(panel.find("cancel")->text(), "Close");
    EXPECT_FALSE(panel.find("action")->isEnabled());

    // The selection travels from the list to the dialog and back to the button: the click sets
    // selection(), which enables the action, and deselect() takes both away again.
    list.click(1);
    EXPECT_EQ(dialog->selection(), std::optional<std::size_t>(1));
    EXPECT_TRUE(panel.find("action")->isEnabled());
    list.deselect();
    EXPECT_FALSE(dialog->actionEnabled());
    list.click(1);
    dialogs.answers = {MessageAnswer::Yes};
    panel.get<Button>("action").click();
    run();
    // Position 1 was "Job1", so only "Survey" is left. The selection must go with the deleted
    // line, or the next action could hit a file the user did not choose.
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.selection(), -1);
    EXPECT_FALSE(panel.find("action")->isEnabled());
    EXPECT_TRUE(panel.find("cancel")->hasFocus());

    panel.get<Button>("cancel").click();
    EXPECT_TRUE(dialog->closed());
}

TEST_F(RemoteFileDialogTest, InvalidPagesAreNotAValidApplicationFile)
{
    // The directory stays valid, so the dialog opens as usual and only the fetch fails.
    rx.invalidGetPages = true;
    auto dialog = openDialog(Mode::Get);
    act(*dialog, 3);
    EXPECT_TRUE(dialog->visible());  // the dialog stays
    EXPECT_EQ(fetched, 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Communications Error:\n\nRequested file is not a valid application file."}));
}

TEST_F(RemoteFileDialogTest, FailuresByModeKeepTheDialog)
{
    struct Case {
        Mode mode;
        std::vector<std::uint8_t> answer;
        std::string text;
    };
    // A result frame whose second payload byte is the code; the cases below use 2 for a failed
    // Get, 3 for Activate and 4 for Delete.
    const auto result = [](std::uint8_t code) { return ScriptedStorageReceiver::frame(packet::kFileResult, {0, code}); };
    // An empty answer means that the receiver stays silent. Activate has no such case here because
    // its silence leads to a probe, which has a test of its own.
    const Case cases[] = {
        {Mode::Get, result(2), "Communications Error:\n\nUnable to get requested file."},
        {Mode::Activate, result(3), "Communications Error:\n\nApplication file activation failed."},
        {Mode::Delete, result(4), "Communications Error:\n\nApplication file deletion failed."},
        {Mode::Get, {}, kEmptyError},
        {Mode::Delete, {}, kEmptyError},
        {Mode::Delete, {kNak}, "Communications Error:\n\nApplication file deletion failed."},  // 25, nothing to redo
    };
    // Indexed by the value of Mode, so the order must follow the enumerators: Get, Activate,
    // Delete. A new mode needs an entry here as well.
    static constexpr std::uint8_t kRequest[] = {packet::kGetFile, packet::kActivateFile, packet::kDeleteFile};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Only the reply to this mode's own request is replaced. The directory request is still
        // answered normally, so the dialog can open.
        rx.answers[kRequest[static_cast<int>(c.mode)]] = c.answer;
        dialogs.shown.clear();
        auto dialog = openDialog(c.mode);
        dialogs.answers = {MessageAnswer::Yes};
        act(*dialog, 0);
        EXPECT_TRUE(dialog->visible());
        // The last text is compared, since Delete has already shown its question by then.
        EXPECT_EQ(texts().back(), c.text);
        rx.answers.clear();
    }
}

TEST_F(RemoteFileDialogTest, ActivateSucceedsOrProbesAfterATimeOut)
{
    auto dialog = openDialog(Mode::Activate);
    act(*dialog, 3);
    EXPECT_TRUE(dialog->closed());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Application file successfully activated."}));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);

    // No answer to the request nor to the probe: the receiver may have changed its settings.
    dialogs.shown.clear();
    rx.answers[packet::kActivateFile] = {};
    rx.answerEnq = false;
    // The new dialog is opened and run before the assignment destroys the old one. Both exist for
    // that time, so the old one must be at rest.
    dialog = openDialog(Mode::Activate);
    act(*dialog, 3);
    EXPECT_TRUE(dialog->closed());
    // Counted over both activations so far: the first was answered and needed no probe, the second
    // sent exactly one.
    EXPECT_EQ(rx.enqs, 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"File activation sent.\n\n"
                                                 "It is not possible to confirm the operation's success,\n"
                                                 "as the receiver's communication settings have changed.\n"}));

    // The probe answered at the old settings although the request was not: the empty error.
    dialogs.shown.clear();
    rx.answerEnq = true;
    dialog = openDialog(Mode::Activate);
    act(*dialog, 3);
    EXPECT_TRUE(dialog->visible());
    EXPECT_EQ(texts(), (std::vector<std::string>{kEmptyError}));
}

TEST_F(RemoteFileDialogTest, DeleteHidesTheReceiversOwnFilesAndKeepsTheDialogOpen)
{
    auto dialog = openDialog(Mode::Delete);
    ASSERT_EQ(dialog->lines().size(), 2u);
    EXPECT_EQ(dialog->lines()[0].name, "Survey");

    // With No the action ends before a delete request goes out, and the dialog stays usable for
    // the next attempt.
    dialogs.answers = {MessageAnswer::No};
    act(*dialog, 0);
    EXPECT_EQ(dialogs.shown[0].text, "Delete application file \"Survey\" from receiver?");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(rx.count(packet::kDeleteFile), 0);

    act(*dialog, 0);  // no answer queued: Yes
    EXPECT_EQ(rx.count(packet::kDeleteFile), 1);
    ASSERT_EQ(dialog->lines().size(), 1u);
    // "Job1" has moved up to position 0, which is why the next act() uses the same position and
    // still deletes a different file.
    EXPECT_EQ(dialog->lines()[0].name, "Job1");
    EXPECT_FALSE(dialog->selection());
    EXPECT_FALSE(dialog->actionEnabled());
    EXPECT_EQ(dialog->focus(), RemoteFileDialog::Focus::Cancel);
    EXPECT_EQ(dialogs.lastText(), "Application file deleted.");

    act(*dialog, 0);  // the last deletable file
    EXPECT_TRUE(dialog->visible());
    EXPECT_TRUE(dialog->lines().empty());
    // What remains are the receiver's own two files, which the dialog does not list for deletion.
    EXPECT_EQ(rx.files.size(), 2u);

    // Opened again, there is nothing left to delete.
    dialogs.shown.clear();
    dialog = openDialog(Mode::Delete);
    EXPECT_TRUE(dialog->closed());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The receiver does not contain any application files that can be deleted.");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].caption, "Rigwell");
}

TEST_F(RemoteFileDialogTest, DirectoryFailuresCloseTheDialog)
{
    rx.invalidDirectory = true;
    auto dialog = openDialog(Mode::Get);
    EXPECT_TRUE(dialog->closed());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Communications Error:\n\nInvalid receiver directory format."}));

    dialogs.shown.clear();
    // The invalid directory is still switched on, but with an empty answer nothing arrives to be
    // parsed, so the message changes from a format error to a missing directory.
    rx.answers[packet::kDirectoryRequest] = {};
    dialog = openDialog(Mode::Get);
    EXPECT_TRUE(dialog->closed());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Communications Error:\n\nCouldn't get receiver directory."}));
}

// A bare ACK or a success result to the directory or get request brings no pages: nothing was sent,
// and nothing is listed or opened.
TEST_F(RemoteFileDialogTest, AcknowledgementWithoutPagesIsTheEmptyError)
{
    const std::vector<std::uint8_t> answers[] = {{kAck}, ScriptedStorageReceiver::frame(packet::kFileResult, {0, 1})};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.size());
        dialogs.shown.clear();
        rx.answers[packet::kDirectoryRequest] = answer;
        auto dialog = openDialog(Mode::Get);
        EXPECT_TRUE(dialog->closed());
        EXPECT_EQ(texts(), (std::vector<std::string>{kEmptyError}));
        rx.answers.clear();

        dialogs.shown.clear();
        rx.answers[packet::kGetFile] = answer;
        file.setStoredName("Before");
        dialog = openDialog(Mode::Get);
        act(*dialog, 2);
        EXPECT_TRUE(dialog->visible());
        EXPECT_FALSE(dialog->actionSucceeded());
        EXPECT_EQ(fetched, 0);
        EXPECT_EQ(texts(), (std::vector<std::string>{kEmptyError}));
        EXPECT_EQ(file.storedName(), "Before");
        rx.answers.clear();
    }
}

TEST_F(RemoteFileDialogTest, ReceiverAnsweringTheConnectWithALoneAckIsNotIdentified)
{
    // Each break sent by the connect is met with an acknowledgement and no identification.
    line.onBreak = [this] { line.deliver({kAck}); };
    auto dialog = openDialog(Mode::Get);
    EXPECT_TRUE(dialog->closed());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The connect ladder's failure (the last wait heard nothing), not a failure to start the handshake.
    EXPECT_EQ(dialogs.shown[0].text.rfind("Communications Error:\n\nNo response from receiver.", 0), 0u)
        << dialogs.shown[0].text;
    EXPECT_EQ(rx.count(packet::kDirectoryRequest), 0);
}

// A peer that keeps re-sending a valid first page is ended by the ceiling of 256 pages, each within
// the time-out, not waited on for as long as it talks.
TEST_F(RemoteFileDialogTest, EndlessFirstPageIsEndedByTheTransferCeiling)
{
    // Silences the receiver's own directory reply, leaving the pages delivered below as the only
    // ones.
    rx.answers[packet::kDirectoryRequest] = {};
    const auto onWrite = line.onWrite;
    int sent = 0;
    line.onWrite = [&](const std::vector<std::uint8_t>& w) {
        // The fixture's handler runs first, so the receiver still sees each write and the connect
        // works as usual.
        onWrite(w);
        if (w != Frame::build(packet::kDirectoryRequest))
            return;
        const auto page0 = ScriptedStorageReceiver::frame(packet::kDirectoryPage, {3, 0, 1, 1, 0, 5, 'S', 'u', 'r'});
        for (int i = 0; i < 100000; ++i, ++sent)
            line.deliver(page0, 20 + 100 * i);  // every 100 ms, for nearly three hours
    };
    const std::int64_t start = clock.nowMs();
    auto dialog = openDialog(Mode::Get);
    EXPECT_TRUE(dialog->closed());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Communications Error:\n\nCouldn't get receiver directory."}));
    // Proves that the flood was really scheduled; plain silence would end in the same message.
    EXPECT_GT(sent, 0);
    // The connect, then 256 pages at 100 ms: well under a minute of simulated time.
    EXPECT_LT(clock.nowMs() - start, 40000);
    // Page 256 arrives 20 + 100 * 255 = 25520 ms after the request. The lower bound shows that the
    // pages were accepted up to the ceiling and that the dialog did not give up at the first one.
    EXPECT_GT(clock.nowMs() - start, 25000);
}

// A peer that re-sends the first page just within the time-out is not waited on 256 times: the
// whole transfer ends once the largest possible file would have come at the line's 9600 baud.
TEST_F(RemoteFileDialogTest, SlowlyRepeatedFirstPageIsEndedByTheLineTimeOfTheLargestFile)
{
    for (const bool get : {true, false}) {
        SCOPED_TRACE(get ? "get" : "directory");
        const std::uint8_t request = get ? packet::kGetFile : packet::kDirectoryRequest;
        rx.answers[request] = {};
        const auto onWrite = line.onWrite;
        std::int64_t firstPage = 0;
        line.onWrite = [&](const std::vector<std::uint8_t>& w) {
            onWrite(w);
            if (w.size() < 3 || w[2] != request)
                return;
            const auto page0 = get ? ScriptedStorageReceiver::frame(packet::kApplicationFilePage, {3, 0, 1, 3, 0, 1, 0})
                                   : ScriptedStorageReceiver::frame(packet::kDirectoryPage, {3, 0, 1, 1, 0, 5, 'S'});
            firstPage = clock.nowMs() + 20;
            for (int i = 0; i < 400; ++i)
                line.deliver(page0, 20 + 2000 * i);  // every 2 s, within the 2.5 s time-out
        };
        dialogs.shown.clear();
        auto dialog = openDialog(Mode::Get);
        if (get) {
            act(*dialog, 2);
            EXPECT_EQ(texts(), (std::vector<std::string>{kEmptyError}));
        } else {
            EXPECT_TRUE(dialog->closed());
            EXPECT_EQ(texts(), (std::vector<std::string>{"Communications Error:\n\nCouldn't get receiver directory."}));
        }
        const std::int64_t limit = ExchangeWait::transferLimitMs(9600, 2500);
        EXPECT_EQ(limit, 70234);  // 256 pages of 254 bytes at ten bits a byte, and one time-out
        EXPECT_LE(clock.nowMs() - firstPage, limit + 500);
        EXPECT_GE(clock.nowMs() - firstPage, limit - 2000);
        line.onWrite = onWrite;
        line.pending.clear();  // the pages still to come
        rx.answers.clear();
    }
}

TEST_F(RemoteFileDialogTest, AuthenticatesBeforeTheDirectoryAndAgainBeforeTheRequest)
{
    rx.identification = kZ60AuthReply;
    rx.requireAuthentication = true;
    auto dialog = openDialog(Mode::Activate);
    ASSERT_TRUE(dialog->visible()) << dialogs.lastText();
    EXPECT_EQ(dialog->frameTitle(), "Z60 Directory");
    act(*dialog, 3);
    // Three handshake frames (B6) come before the directory request (66) and three more before the
    // activation (6D), because the port is closed between the two.
    EXPECT_EQ(rx.types(), "B6 B6 B6 66 B6 B6 B6 6D");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Application file successfully activated."}));
}

TEST_F(RemoteFileDialogTest, NakToRequestAIsServedWithoutAuthentication)
{
    rx.identification = kZ60AuthReply;
    rx.authMode = ScriptedStorageReceiver::AuthMode::NakA;
    auto dialog = openDialog(Mode::Get);
    ASSERT_TRUE(dialog->visible()) << dialogs.lastText();
    // One refused handshake frame is enough: the directory request follows at once, without
    // repeats.
    EXPECT_EQ(rx.types(), "B6 66");
    EXPECT_EQ(driver->state(), AuthenticationDriver::RefusedByNak);
}

// A receiver that stayed silent to the first handshake and then refuses the directory request:
// the handshake runs again, and the request is sent once it is complete.
TEST_F(RemoteFileDialogTest, RefusedRequestAfterAnUnansweredHandshakeAuthenticatesAndRetries)
{
    rx.identification = kZ60AuthReply;
    rx.requireAuthentication = true;
    rx.authMode = ScriptedStorageReceiver::AuthMode::SilentA;
    const auto onWrite = line.onWrite;
    line.onWrite = [&](const std::vector<std::uint8_t>& w) {
        // The mode changes before the receiver sees the request, so it refuses this one for want
        // of authentication but answers the handshake that follows. The size check protects w[2]
        // from shorter writes.
        if (w.size() > 2 && w[2] == packet::kDirectoryRequest)
            rx.authMode = ScriptedStorageReceiver::AuthMode::Normal;
        onWrite(w);
    };
    auto dialog = openDialog(Mode::Get);
    EXPECT_TRUE(dialog->visible()) << dialogs.lastText();
    EXPECT_EQ(rx.types(), "B6 B6 B6 B6 66 B6 B6 B6 66");  // A and its three repeats unanswered
    // The recovery is silent: the user sees the full list and no message about the first refusal.
    EXPECT_TRUE(texts().empty()) << dialogs.lastText();
    EXPECT_EQ(dialog->lines().size(), 4u);
}

}  // namespace
}  // namespace rigwell::test
