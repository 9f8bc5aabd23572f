/*
 * Checks the reset question and request payload on their own, then whole resets against the
 * scripted receiver. ResetTest::reset() opens a dialog, sets its boxes, starts it and runs it
 * until it has closed. Tests script the receiver and the answer to the question beforehand, then
 * look at the messages, the frames and the simulated time. Silence after the request counts as
 * success once a timer ends, while a failure result or a NAK does not.
 */
#include "ReceiverOperationsFixture.h"

#include "comm/ResetReceiverDialog.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

TEST(ResetReceiverDialogTexts, QuestionsAndFlagBits)
{
    struct Case {
        bool ram;
        bool files;
        std::uint8_t flags;
        const char* question;
    };
    // Deleting files contributes 1 and clearing RAM 2, so both together give 3.
    const Case cases[] = {
        {true, true, 3,
         "You are about to reset the receiver,\ndelete all application files in the receiver\nand clear "
         "Battery-Backed RAM.\n\nDo you want to continue?"},
        {true, false, 2, "You are about to reset the receiver\nand clear Battery-Backed RAM.\n\nDo you want to continue?"},
        {false, true, 1,
         "You are about to reset the receiver\nand delete all application files in the receiver.\n\nDo you want to "
         "continue?"},
        {false, false, 0, "You are about to reset the receiver.\n\nDo you want to continue?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResetReceiverDialog::question(c.ram, c.files), c.question);
        EXPECT_EQ(ResetReceiverDialog::flagByte(c.ram, c.files), c.flags);
    }
    EXPECT_EQ(ResetReceiverDialog::requestPayload(2), (std::vector<std::uint8_t>{0xFF, 2, 'R', 'E', 'S', 'E', 'T'}));
}

class ResetTest : public ReceiverOperationsFixture {
protected:
    // A new dialog each time, as each Reset Receiver command opens one.
    void reset(bool ram, bool files)
    {
        ResetReceiverDialog dialog(*session, dialogs, host);
        dialog.eraseRamBox().setChecked(ram);
        dialog.eraseFilesBox().setChecked(files);
        dialog.reset();
        // Right after the start the dialog must be either disabled, with the reset under way, or
        // closed already, as it can be after a No.
        EXPECT_FALSE(dialog.enabled() && !dialog.closed());
        run();
        EXPECT_TRUE(dialog.closed());
        EXPECT_TRUE(dialog.enabled());
        EXPECT_FALSE(comm->link.currentPortOpen());
        // The dialog is destroyed on return, so a timer still running would outlive it.
        EXPECT_FALSE(host.timerRunning());
    }
};

TEST_F(ResetTest, ReceiverThatNeverAnswersIsResetAfterTheTimer)
{
    std::int64_t sentAt = 0;
    const auto onWrite = line.onWrite;
    line.onWrite = [&](const std::vector<std::uint8_t>& w) {
        // Notes the time of the reset request alone; connect frames pass through unrecorded.
        if (w.size() > 2 && w[2] == packet::kReset)
            sentAt = clock.nowMs();
        onWrite(w);
    };
    reset(false, true);
    ASSERT_EQ(rx.count(packet::kReset), 1);
    EXPECT_EQ(rx.frames.back().second, ResetReceiverDialog::requestPayload(1));
    EXPECT_EQ(texts(), (std::vector<std::string>{ResetReceiverDialog::question(false, true), "Receiver reset completed."}));
    EXPECT_EQ(dialogs.shown[1].icon, MessageIcon::Information);
    // Measured from the request and not from the start, so the time for the question and the
    // connect does not count.
    EXPECT_EQ(clock.nowMs() - sentAt, 2500);
}

TEST_F(ResetTest, AnAnswerBeforeTheTimerEndsItAtOnce)
{
    // The answer has to stop the timer as well, which reset() checks through timerRunning().
    rx.answerReset = true;
    reset(true, false);
    EXPECT_EQ(rx.frames.back().second, ResetReceiverDialog::requestPayload(2));
    EXPECT_EQ(dialogs.lastText(), "Receiver reset completed.");
}

TEST_F(ResetTest, NoSendsNothing)
{
    dialogs.answers = {MessageAnswer::No};
    reset(true, true);
    // The question comes before the port is touched, so No leaves the line unopened.
    EXPECT_EQ(line.opens, 0);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(ResetTest, FailuresInWords)
{
    // A result frame with a failure code is an answer too, but it must not be taken for the
    // completed reset that silence stands for.
    rx.answers[packet::kReset] = ScriptedStorageReceiver::frame(packet::kFileResult, {0, 4});
    reset(false, false);
    EXPECT_EQ(dialogs.lastText(), "Communications Error:\n\nReceiver reset failed.");

    rx.answers[packet::kReset] = {kNak};  // 25 with nothing to re-authenticate
    reset(false, false);
    EXPECT_EQ(dialogs.lastText(), "Communications Error:\n\nReceiver reset failed.");
}

TEST_F(ResetTest, AuthenticatedReceiverAndAFailedHandshake)
{
    rx.identification = kZ60AuthReply;
    rx.requireAuthentication = true;
    reset(true, true);
    EXPECT_EQ(rx.types(), "B6 B6 B6 58");
    EXPECT_EQ(dialogs.lastText(), "Receiver reset completed.");

    dialogs.shown.clear();
    // Cleared so that the count below covers the second reset only, as the first did send its
    // request.
    rx.frames.clear();
    rx.authMode = ScriptedStorageReceiver::AuthMode::NakB;
    reset(true, true);
    EXPECT_EQ(rx.count(packet::kReset), 0);
    EXPECT_EQ(dialogs.lastText(), "Communications Error:\n\nAuth Error: Unexpected receiver responses.");
}

}  // namespace
}  // namespace rigwell::test
