/*
 * Checks the control models without any widgets: lists, check boxes, radio buttons, text fields
 * and the panel that holds them. The tests call the methods that stand for user actions, such as
 * click(), choose(), type() and leave(), and compare state, handler runs and notifications. A
 * recurring rule is that user actions go through the usability checks and run handlers, while a
 * programmatic change such as select() does not run them. Controls made with panel.add() also obey
 * the panel's gate and send their changes to its subscribers.
 */
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ChoiceList.h"
#include "controls/ControlPanel.h"
#include "controls/FieldValidation.h"
#include "controls/ListBox.h"
#include "controls/RadioButton.h"
#include "controls/TextField.h"

#include "ScriptedDialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

using ::testing::ElementsAre;

TEST(ChoiceListTest, ChoosingByValueFallsBackToTheDefaultPosition)
{
    ChoiceList list("network", {});
    list.addItem("Custom", 0);
    list.addItem("ADV FKP", 1);
    list.addItem("VRS", 2);
    list.addItem("None", 255);

    // The first argument is a value and the second a position. Value 2 is listed, so the default
    // at position 3 is not used.
    EXPECT_EQ(list.selectByValue(2, 3), 2);
    EXPECT_EQ(list.selection(), 2);
    EXPECT_EQ(list.selectByValue(3, 3), 255);  // unlisted: the default item's value replaces it
    EXPECT_EQ(list.selection(), 3);
    EXPECT_EQ(list.selectByValue(3, 9), std::nullopt);  // no such default: nothing selected
    EXPECT_EQ(list.selection(), -1);
}

TEST(ChoiceListTest, UserChoiceRunsTheHandlerOnlyWhenUsable)
{
    ControlPanel panel;
    auto& list = panel.add<ChoiceList>("rate", ControlRect{});
    list.addNumbers(0, 2);
    std::vector<int> chosen;
    list.onChosen = [&](int position) { chosen.push_back(position); };

    list.select(1);  // programmatic: no handler
    // Position 2 exists because addNumbers(0, 2) includes both ends.
    EXPECT_TRUE(list.choose(2));
    list.setEnabled(false);
    EXPECT_FALSE(list.choose(0));
    list.setEnabled(true);
    list.hide();
    EXPECT_FALSE(list.choose(0));
    // One entry remains: the programmatic selection and the two refused choices left no trace.
    EXPECT_THAT(chosen, ElementsAre(2));
}

struct ValidationCase {
    const char* name;
    FieldValidation validation;
    const char* text;
    const char* message;  // nullptr: passes
};

// A digits-only rule of at most five characters. The %s in the message is replaced by the allowed
// characters, and a range given without a message gets a standard text naming its bounds.
FieldValidation digits(std::optional<IntegerRange> range = std::nullopt)
{
    FieldValidation v;
    v.maxLength = 5;
    v.allowedCharacters = "0123456789";
    v.charactersMessage = "Field must contain only the following characters: %s";
    v.integerRange = range;
    return v;
}

TEST(FieldValidationTest, ChecksInOrder)
{
    FieldValidation cutoff;
    cutoff.allowedCharacters = "0123456789";
    cutoff.charactersMessage = "Cutoff length must contain only the following characters: %s";
    cutoff.integerRange = IntegerRange{0, 32000, "Cutoff length must be between 0 and 32000"};
    // The page's own check comes on top of the digit rules. It looks at the last character, so it
    // needs a text that is not empty; the "13" used below ends in 3, which is odd and therefore
    // refused.
    FieldValidation even = digits();
    even.pageCheck = [](const std::string& text) -> std::optional<FieldProblem> {
        if ((text.back() - '0') % 2 != 0)
            return FieldProblem{"Even numbers only", "Error", MessageIcon::Error};
        return std::nullopt;
    };

    // The first failing check supplies the message: "5e3" is stopped by its letter before the
    // range is looked at, while "2000" has allowed characters and length and fails at the range.
    // An empty text passes unless a range is set, because it is no integer.
    const ValidationCase cases[] = {
        {"two digits and a letter", digits(), "12a", "Field must contain only the following characters: 0123456789"},
        {"digits pass", digits(), "123", nullptr},
        {"empty without a range passes", digits(), "", nullptr},
        {"RTCM station 2000", digits(IntegerRange{0, 1023}), "2000", "Please enter an integer between 0 and 1023."},
        {"empty with a range", digits(IntegerRange{0, 31}), "", "Please enter an integer between 0 and 31."},
        {"range bound", digits(IntegerRange{0, 1023}), "1023", nullptr},
        {"own range message", cutoff, "32500", "Cutoff length must be between 0 and 32000"},
        {"own characters message", cutoff, "5e3", "Cutoff length must contain only the following characters: 0123456789"},
        {"page check", even, "13", "Even numbers only"},
        {"too long", digits(), "123456", "Enter no more than 5 characters."},
    };
    for (const auto& c : cases) {
        auto problem = c.validation.check(c.text);
        // A pass is turned into a text on both sides, so a failure prints something readable and
        // no null pointer is compared.
        EXPECT_EQ(problem ? problem->text : std::string("(passes)"), c.message ? c.message : "(passes)") << c.name;
    }
}

TEST(TextFieldTest, FailedValidationKeepsTheFocusAndTheValue)
{
    ScriptedDialogs dialogs;
    ControlPanel panel(&dialogs);
    auto& field = panel.add<TextField>("station", ControlRect{});
    field.setValidation(digits(IntegerRange{0, 1023}));
    int value = 12;
    // The conversion has no error handling of its own. It relies on leave() committing a text only
    // after validation, which with this range rules out empty and non-numeric input.
    field.onCommitted = [&](const std::string& text) { value = std::stoi(text); };

    field.type("2000");
    // The length and the characters of "2000" are fine, so the range refuses it. The handler does
    // not run and the old 12 stays.
    EXPECT_FALSE(field.leave());
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(field.hasFocus());
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].caption, "Data Error");
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::Ok);

    // Typing past the limit reports false but keeps what fits: the first five of the seven
    // characters.
    EXPECT_FALSE(field.type("1000000"));
    EXPECT_EQ(field.text(), "10000");
    // Typing replaces the earlier text and does not append to it, so the field now holds 999.
    field.type("999");
    EXPECT_TRUE(field.leave());
    EXPECT_EQ(value, 999);
    EXPECT_FALSE(field.hasFocus());
}

TEST(ControlPanelTest, EnableControlsGatesWithoutForgettingTheOwnState)
{
    ControlPanel panel;
    auto& refused = panel.add<CheckBox>("powerUp", "As auto power up file", ControlRect{});
    auto& offered = panel.add<CheckBox>("applied", "Applied immediately", ControlRect{});
    // The control's own state, set before the panel's gate is used, has to outlast the gate being
    // closed and opened.
    refused.setEnabled(false);

    panel.setControlsEnabled(false);
    EXPECT_FALSE(offered.isEffectivelyEnabled());
    // A click on a gated control is refused and leaves its check mark alone.
    EXPECT_FALSE(offered.click());
    EXPECT_FALSE(offered.isChecked());

    panel.setControlsEnabled(true);
    EXPECT_TRUE(offered.click());
    EXPECT_FALSE(refused.isEffectivelyEnabled());  // still refused by the page's own rule

    panel.setShown(false);
    EXPECT_FALSE(offered.isUsable());
}

TEST(ControlPanelTest, RadioGroupsExcludeEachOtherAndNotifyTheView)
{
    ControlPanel panel;
    auto& yes = panel.add<RadioButton>("yes", "Yes", ControlRect{}, 1);
    auto& no = panel.add<RadioButton>("no", "No", ControlRect{}, 1);
    auto& other = panel.add<RadioButton>("other", "Static", ControlRect{}, 2);
    // Checked before the subscription, so it does not appear among the recorded changes. It
    // belongs to group 2 and must survive the clicks in group 1.
    other.setChecked(true);
    std::vector<std::string> changes;
    panel.subscribe([&](const Control& c, ControlChange change) {
        if (change == ControlChange::Checked)
            changes.push_back(c.id());
    });

    yes.click();
    no.click();
    EXPECT_FALSE(yes.isChecked());
    EXPECT_TRUE(no.isChecked());
    EXPECT_TRUE(other.isChecked());
    // The second "yes" is its unchecking: clicking "no" first clears the other button of the group
    // and then checks itself, so a view never sees two checked at once.
    EXPECT_THAT(changes, ElementsAre("yes", "yes", "no"));
}

TEST(ControlPanelTest, MoveOntoTakesPositionAndSize)
{
    ControlPanel panel;
    auto& list = panel.add<ChoiceList>("tracking", ControlRect{105, 88, 85, 12});
    auto& button = panel.add<Button>("options", "Set Tracking Options", ControlRect{105, 136, 70, 14});
    bool moved = false;
    // Overwritten by each notification, so the last one must be the geometry change.
    button.subscribe([&](const Control&, ControlChange change) { moved = change == ControlChange::Geometry; });
    button.moveOnto(list);
    EXPECT_EQ(button.rect(), (ControlRect{105, 88, 85, 12}));
    EXPECT_TRUE(moved);
}

TEST(ListBoxTest, MultipleSelectionTogglesAndSingleSelectionReplaces)
{
    ListBox many("healthy", ControlRect{}, ListBox::Selection::Multiple);
    for (int slot = 0; slot < 5; ++slot)
        many.addItem("SV" + std::to_string(slot + 1), slot);
    many.click(4);
    many.click(2);
    many.click(3);
    many.click(3);
    // Slot 3 was clicked twice and is off again. The positions come back in ascending order, not
    // in the order of the clicks.
    EXPECT_THAT(many.selectedPositions(), ElementsAre(2, 4));

    ListBox one("contents", ControlRect{});
    one.addItem("File", 1);
    one.addItem("General", 2);
    int doubleClicks = 0;
    one.onDoubleClicked = [&] { ++doubleClicks; };
    one.click(0);
    // A double click selects its row as well, so the earlier selection of row 0 is replaced.
    one.doubleClick(1);
    EXPECT_EQ(one.selection(), 1);
    EXPECT_EQ(one.selectedPositions().size(), 1U);
    EXPECT_EQ(doubleClicks, 1);
    one.removeItem(1);
    // Removing the selected item clears the selection; it does not pass to a neighbour.
    EXPECT_EQ(one.selection(), -1);
}

TEST(ListBoxTest, ColumnsCutTheTextAtTabsAndKeepWhatIsLeftInTheLastColumn)
{
    ListBox files("files", ControlRect{});
    files.setColumns({"Filename", "Size", "Date"}, {60, 89, 110, 130});
    // Three columns have two boundaries, so the stops 110 and 130 are dropped.
    EXPECT_EQ(files.tabStops(), (std::vector<int>{60, 89}));  // one stop between two columns
    files.addItem("Survey\t512\t03-04-24", 5);
    files.addItem("Job1\t7", 6);
    files.addItem("Odd\t1\t2\t3", 7);
    EXPECT_THAT(files.cellsOf(0), ElementsAre("Survey", "512", "03-04-24"));
    // Missing cells are filled with empty texts, so a row has as many cells as there are columns.
    EXPECT_THAT(files.cellsOf(1), ElementsAre("Job1", "7", ""));
    // The cut stops at the last column, which keeps the remaining tab inside its text.
    EXPECT_THAT(files.cellsOf(2), ElementsAre("Odd", "1", "2\t3"));
    // Position 3 is past the last row and gives an empty result, not an error.
    EXPECT_TRUE(files.cellsOf(3).empty());
}

TEST(ListBoxTest, DeselectingRunsTheHandlerOnlyWhenSomethingWasSelected)
{
    ListBox list("files", ControlRect{});
    list.addItem("a", 1);
    int changes = 0;
    list.onSelectionChanged = [&] { ++changes; };
    list.deselect();
    EXPECT_EQ(changes, 0);
    list.click(0);
    list.deselect();
    EXPECT_EQ(list.selection(), -1);
    // One run for the click and one for the deselection after it; the first deselect() found
    // nothing selected and added none.
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace rigwell::test
