#pragma once

#include "appfile/RecordCatalog.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ChoiceList.h"
#include "controls/ControlPanel.h"
#include "controls/GroupFrame.h"
#include "controls/Label.h"
#include "controls/RadioButton.h"
#include "controls/TextField.h"

#include <functional>
#include <string>

namespace rigwell {

// Places a page's or dialog's controls in rows from top to bottom, so that pages name their rows
// instead of their coordinates: a labelled row is a label on the left and its control on the right,
// linked so that the label names the control; a row "in the same place as" another row takes that
// row's place (rows that replace each other by the capabilities). All in dialog units.
class Form {
public:
    struct Geometry {
        int left = 10;          // labels, check boxes, radio buttons
        int top = 8;            // the first row
        int labelWidth = 90;
        int controlLeft = 105;  // the control of a labelled row
        int controlWidth = 85;
        int rowHeight = 16;
        int right = 190;        // rows that span the page end here
    };

    explicit Form(ControlPanel& panel) : Form(panel, Geometry{}) {}
    Form(ControlPanel& panel, Geometry geometry);

    // Labelled rows.
    ChoiceList& choice(const std::string& id, const std::string& label);
    // A labelled list with every item of a catalog table.
    ChoiceList& filledChoice(const std::string& id, const std::string& label, ChoiceTable table);
    TextField& field(const std::string& id, const std::string& label);
    // A caption and a value shown as text ("Modified:" and the date).
    Label& value(const std::string& id, const std::string& caption);

    // Rows in the same place as another row's control; the new row's label takes that row's label's
    // place.
    ChoiceList& choiceAt(const Control& place, const std::string& id, const std::string& label);
    Button& buttonAt(const Control& place, const std::string& id, const std::string& text);

    // Rows whose control carries its own text, across the row.
    CheckBox& check(const std::string& id, const std::string& text);
    RadioButton& radio(const std::string& id, const std::string& text, int group);
    Button& button(const std::string& id, const std::string& text);
    // A field on the same row as the radio button or check box that names it.
    TextField& fieldBeside(Control& label, const std::string& id, int width);
    // The units of a field right behind it ("ms", "meters"), width wide; with fieldWidth the field
    // is first made that narrow.
    Label& unitsBeside(Control& field, const std::string& id, const std::string& text, int width, int fieldWidth = 0);

    // A framed group around the rows made until endGroup; its rows are indented.
    GroupFrame& beginGroup(const std::string& id, const std::string& caption);
    // A framed "Yes"/"No" pair over one flag (ids enabledGroup, yes and no).
    struct YesNo {
        RadioButton& yes;
        RadioButton& no;
    };
    YesNo yesNoGroup(const std::string& caption);
    void endGroup();
    // Moves the rows that follow to the right (a positive step) or back.
    void indent(int units) { indent_ += units; }
    // Leaves a gap of part of a row.
    void skip(int units) { y_ += units; }

    // Fills a list from a catalog table, optionally only with the items that pass the filter (a
    // capability question); items keep their catalog values.
    static void fill(ChoiceList& list, ChoiceTable table, const std::function<bool(int value)>& offered = {});

    int nextRowTop() const { return y_; }

private:
    ControlRect labelRect(int height = 8) const;
    ControlRect controlRect(int height = 12) const;
    ControlRect spanRect(int height) const;
    Label& rowLabel(const std::string& id, const std::string& text);

    ControlPanel& panel_;
    Geometry geometry_;
    int y_;
    int indent_ = 0;
    GroupFrame* group_ = nullptr;
    int groupTop_ = 0;
};

// Hides a row: its control and the label that names it.
void hideRow(Control& control);
// Moves a row onto another row's place: the control onto the other control, its label onto the
// other's label.
void moveRowOnto(Control& control, const Control& place);
// Shows or hides, enables or disables a row: its control and the label that names it.
void setRowShown(Control& control, bool shown);
void setRowEnabled(Control& control, bool enabled);

}  // namespace rigwell
