/*
 * Turns a sequence of row calls into control rectangles. y_ holds the top of the next row and
 * indent_ the current shift to the right; the rectangle helpers combine them with the geometry,
 * and the row methods add their controls and move y_ down. Methods that place something beside or
 * at an existing control take its rectangle instead and leave y_ alone. The free functions at the
 * end treat a control and the label linked to it as one row.
 */
#include "editor/Form.h"

namespace rigwell {

namespace {
constexpr int kGroupIndent = 8;
constexpr int kGroupCaption = 12;
}  // namespace

Form::Form(ControlPanel& panel, Geometry geometry) : panel_(panel), geometry_(geometry), y_(geometry.top) {}

ControlRect Form::labelRect(int height) const
{
    // Two units lower than the control, which centres an 8-unit label on a 12-unit control. The
    // indent is taken off the width, so the label's right edge stays put and does not run into the
    // control column.
    return {geometry_.left + indent_, y_ + 2, geometry_.labelWidth - indent_, height};
}

ControlRect Form::controlRect(int height) const
{
    return {geometry_.controlLeft, y_, geometry_.controlWidth, height};
}

ControlRect Form::spanRect(int height) const
{
    const int x = geometry_.left + indent_;
    // The indent counts on both sides, to keep rows inside their group frame. With the default
    // geometry and an indent of 8, x is 18 and the width 190 - 8 - 18 = 164.
    return {x, y_, geometry_.right - indent_ - x, height};
}

Label& Form::rowLabel(const std::string& id, const std::string& text)
{
    return panel_.add<Label>(id + "Label", text, labelRect());
}

ChoiceList& Form::choice(const std::string& id, const std::string& label)
{
    Label& caption = rowLabel(id, label);
    auto& list = panel_.add<ChoiceList>(id, controlRect());
    list.setLabelledBy(&caption);
    y_ += geometry_.rowHeight;
    return list;
}

TextField& Form::field(const std::string& id, const std::string& label)
{
    Label& caption = rowLabel(id, label);
    auto& field = panel_.add<TextField>(id, controlRect());
    field.setLabelledBy(&caption);
    y_ += geometry_.rowHeight;
    return field;
}

Label& Form::value(const std::string& id, const std::string& caption)
{
    Label& name = rowLabel(id, caption);
    ControlRect rect = controlRect(8);
    rect.y += 2;
    // The text starts halfway across the label column and runs to the right edge, so the caption
    // must fit in half the label width.
    rect.x = geometry_.left + indent_ + geometry_.labelWidth / 2;
    rect.width = geometry_.right - rect.x;
    auto& shown = panel_.add<Label>(id, "", rect);
    shown.setLabelledBy(&name);
    y_ += geometry_.rowHeight * 3 / 4;
    return shown;
}

ChoiceList& Form::choiceAt(const Control& place, const std::string& id, const std::string& label)
{
    // A place without a label gives the new label an empty rectangle. y_ does not move, because
    // the row was counted when the first control was made.
    ControlRect labelPlace = place.labelledBy() != nullptr ? place.labelledBy()->rect() : ControlRect{};
    auto& caption = panel_.add<Label>(id + "Label", label, labelPlace);
    auto& list = panel_.add<ChoiceList>(id, place.rect());
    list.setLabelledBy(&caption);
    return list;
}

Button& Form::buttonAt(const Control& place, const std::string& id, const std::string& text)
{
    return panel_.add<Button>(id, text, place.rect());
}

CheckBox& Form::check(const std::string& id, const std::string& text)
{
    auto& box = panel_.add<CheckBox>(id, text, spanRect(10));
    y_ += geometry_.rowHeight * 7 / 8;
    return box;
}

RadioButton& Form::radio(const std::string& id, const std::string& text, int group)
{
    auto& button = panel_.add<RadioButton>(id, text, spanRect(10), group);
    y_ += geometry_.rowHeight;
    return button;
}

Button& Form::button(const std::string& id, const std::string& text)
{
    auto& button = panel_.add<Button>(id, text, controlRect(14));
    // Two units more than other rows, because the button is 14 high instead of 12.
    y_ += geometry_.rowHeight + 2;
    return button;
}

TextField& Form::fieldBeside(Control& label, const std::string& id, int width)
{
    // The naming control keeps only the width its text needs: a dialog unit of 4 per character.
    ControlRect named = label.rect();
    // "As" gets 2 * 4 + 14 = 22 units. The minimum means that a long text never widens the control
    // beyond its row.
    named.width = std::min(named.width, static_cast<int>(label.text().size()) * 4 + 14);
    label.setRect(named);
    ControlRect rect{named.x + named.width + 4, named.y - 1, width, 12};
    auto& field = panel_.add<TextField>(id, rect);
    field.setLabelledBy(&label);
    return field;
}

Label& Form::unitsBeside(Control& field, const std::string& id, const std::string& text, int width, int fieldWidth)
{
    ControlRect place = field.rect();
    // The field is narrowed before the units are placed, since their position follows from its
    // right edge. A width of 0 leaves the field as it is.
    if (fieldWidth > 0) {
        place.width = fieldWidth;
        field.setRect(place);
    }
    return panel_.add<Label>(id, text, ControlRect{place.x + place.width + 4, place.y + 2, width, 8});
}

ChoiceList& Form::filledChoice(const std::string& id, const std::string& label, ChoiceTable table)
{
    ChoiceList& list = choice(id, label);
    fill(list, table);
    return list;
}

Form::YesNo Form::yesNoGroup(const std::string& caption)
{
    constexpr int kYesNoGroup = 1;
    // The ids are fixed, so a second pair on the same panel would repeat them.
    beginGroup("enabledGroup", caption);
    RadioButton& yes = radio("yes", "Yes", kYesNoGroup);
    RadioButton& no = radio("no", "No", kYesNoGroup);
    endGroup();
    return {yes, no};
}

GroupFrame& Form::beginGroup(const std::string& id, const std::string& caption)
{
    // The frame is made before the indent grows, so it is wider than its rows; its height stays 0
    // until endGroup. Only one open group is remembered, so groups cannot be nested.
    group_ = &panel_.add<GroupFrame>(id, caption, spanRect(0));
    groupTop_ = y_;
    indent_ += kGroupIndent;
    y_ += kGroupCaption;
    return *group_;
}

void Form::endGroup()
{
    if (group_ == nullptr)
        return;
    indent_ -= kGroupIndent;
    ControlRect rect = group_->rect();
    // A group opened at 8 has its first row at 20. After two radio buttons y_ is 52, the frame is
    // 48 high and ends at 56, and the next row starts at 60.
    rect.height = y_ - groupTop_ + 4;
    group_->setRect(rect);
    group_ = nullptr;
    y_ += 8;
}

// Items are added to what the list already holds. An empty filter lets each item through.
void Form::fill(ChoiceList& list, ChoiceTable table, const std::function<bool(int value)>& offered)
{
    for (const ValueText& item : RecordCatalog::choices(table))
        if (!offered || offered(item.code))
            list.addItem(item.text, item.code);
}

void hideRow(Control& control)
{
    control.hide();
    if (Control* label = control.labelledBy())
        label->hide();
}

void setRowShown(Control& control, bool shown)
{
    control.setVisible(shown);
    if (Control* label = control.labelledBy())
        label->setVisible(shown);
}

void setRowEnabled(Control& control, bool enabled)
{
    control.setEnabled(enabled);
    if (Control* label = control.labelledBy())
        label->setEnabled(enabled);
}

void moveRowOnto(Control& control, const Control& place)
{
    control.moveOnto(place);
    // The labels move only if both rows have one. The other row is not changed, so it must be
    // hidden or moved separately if the two would overlap.
    if (control.labelledBy() != nullptr && place.labelledBy() != nullptr)
        control.labelledBy()->moveOnto(*place.labelledBy());
}

}  // namespace rigwell
