/*
 * Checks that HeadlessDialogs writes each message to its stream as "caption: text" and answers at
 * once with the default, while the file choosers return no path.
 */
#include "shell/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rigwell {

TEST(HeadlessDialogs, WritesCaptionAndTextAndTakesTheDefaultAnswer)
{
    std::ostringstream err;
    HeadlessDialogs dialogs(err);
    EXPECT_EQ(dialogs.message({"Unable to open \"x.cfg\".", "Rigwell", MessageIcon::Error, MessageButtons::Ok,
                               MessageAnswer::Ok}),
              MessageAnswer::Ok);
    EXPECT_FALSE(dialogs.askYesNo("Retain?", MessageIcon::Question, "Report retention", MessageAnswer::No));
    EXPECT_TRUE(dialogs.askYesNo("Go on?", MessageIcon::Question));
    dialogs.inform("no caption", MessageIcon::Information, "");
    // Without a caption argument "Rigwell" is used; an explicitly empty caption drops the colon as
    // well.
    EXPECT_EQ(err.str(), "Rigwell: Unable to open \"x.cfg\".\nReport retention: Retain?\nRigwell: Go on?\nno caption\n");
    EXPECT_FALSE(dialogs.openFile({}).has_value());
    EXPECT_FALSE(dialogs.saveFile({}).has_value());
}

}  // namespace rigwell
