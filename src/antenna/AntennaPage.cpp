/*
 * Edits the antenna record as a chain of choices: the group narrows the types, the type decides
 * the methods, and the method turns the measured height into the true vertical height. A change at
 * one link refills the ones after it and ends in workOutHeight, which writes the height into the
 * record. The record keeps only the true height, so showMeasuredHeight works the measured one back
 * when the page opens. From then on measured_ holds the last accepted text and is the source for
 * each new calculation.
 */
#include "antenna/AntennaPage.h"

#include "antenna/OwnAntenna.h"
#include "antennalib/AntennaLibrary.h"
#include "base/Dialogs.h"
#include "base/TextFormat.h"
#include "editor/EditorOptions.h"
#include "editor/FieldRules.h"
#include "editor/Form.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rigwell {

namespace {

using F = FieldId;

// The method number that means no conversion: the measured height is the true height.
constexpr int kTrueVerticalHeight = 255;
constexpr std::size_t kMeasuredLength = 10;

double roundedToMillimetres(double metres)
{
    // Halves round away from zero: 1.2346 becomes 1234.6, then 1235, then 1.235.
    return static_cast<double>(roundHalfAway(metres * 1000.0)) / 1000.0;
}

}  // namespace

AntennaPage::AntennaPage(PageHost& host, const PageKind& kind, AntennaLibrary& antennas)
    : RecordPageOf(host, kind), antennas_(antennas), ownAntenna_(lockedAntenna(fileDeviceType(), host.options().internalOnly))
{
    // The catalog's defaults name the receiver's own antenna; for internal use it is not locked in.
    if (AntennaImage stored{}; !readRecord(stored) && !ownAntenna_)
        setFieldValue(F::AntennaType, 0);

    Form form(panel());
    group_ = &form.choice("group", "Group:");
    type_ = &form.choice("type", "Type:");
    method_ = &form.choice("method", "Method:");
    measuredField_ = &form.field("measuredHeight", "Measured height (m):");
    trueHeight_ = &form.value("trueVerticalHeight", "True vertical height (m):");
    // The caption is as long as the others: the value goes in the controls' column.
    ControlRect valueRect = trueHeight_->rect();
    valueRect.x = measuredField_->rect().x;
    valueRect.width = measuredField_->rect().width;
    trueHeight_->setRect(valueRect);
    // Starts from the shared rule for this field and changes only the length.
    // measuredHeightChanged takes a copy of it and tightens the length for each text.
    FieldValidation validation = fieldRule(FieldRule::AntennaMeasuredHeight);
    validation.maxLength = kMeasuredLength;
    measuredField_->setValidation(validation);

    // The order follows the dependencies: fillTypes reads the selected group, fillMethods the type
    // that fillTypes wrote, and workOutHeight the type and method.
    group_->onChosen = [this](int) {
        setFieldValue(F::AntennaGroup, group_->selectedValue().value_or(0));
        setModified(true);
        fillTypes();
        fillMethods();
        workOutHeight();
    };
    type_->onChosen = [this](int) {
        setFieldValue(F::AntennaType, type_->selectedValue().value_or(0));
        setModified(true);
        fillMethods();
        workOutHeight();
    };
    method_->onChosen = [this](int) {
        setFieldValue(F::AntennaMeasurementMethod, method_->selectedValue().value_or(kTrueVerticalHeight));
        setModified(true);
        workOutHeight();
    };
    measuredField_->onChanged = [this](const std::string& text) { measuredHeightChanged(text); };
}

// An antenna of the receiver's own fixes the group and type only; the method and the measured
// height stay open to the user.
void AntennaPage::placeRows()
{
    const bool locked = ownAntenna_.has_value();
    group_->setEnabled(!locked);
    type_->setEnabled(!locked);
}

// Done once and not in refresh, which would otherwise replace the text the user typed with one
// worked back from the record.
void AntennaPage::afterFirstRefresh()
{
    showMeasuredHeight();
}

void AntennaPage::refresh()
{
    fillGroups();
    fillTypes();
    fillMethods();
    showHeight();
    RecordPage::refresh();
}

// The name the library is asked with. The item All has the value 0 and gives an empty name, as
// does a list without a selection.
std::string AntennaPage::groupName() const
{
    const ChoiceItem* item = group_->selectedItem();
    return item == nullptr || item->value == 0 ? std::string() : item->text;
}

void AntennaPage::fillGroups()
{
    group_->clear();
    group_->addItem("All", 0);
    std::string name;
    // Groups are numbered from 1 in the order the library lists them, and that number is what the
    // record stores; 0 is kept for All.
    int number = 1;
    for (int state = 0; antennas_.nextGroup(state, name) == 0;)
        group_->addItem(name, number++);
    showByValue(*group_, F::AntennaGroup, 0);
}

void AntennaPage::fillTypes()
{
    std::vector<std::pair<std::string, int>> listed;
    AntennaRecord antenna;
    const std::string group = groupName();
    for (int state = 0; antennas_.nextAntenna(group, state, antenna) == 0;)
        if (antenna.methodCount() > 0)
            listed.emplace_back(antenna.name, antenna.typeId);
    std::sort(listed.begin(), listed.end());
    type_->clear();
    for (const auto& [name, id] : listed)
        type_->addItem(name, id);
    // Keeps the list from being empty, so that position 0 below exists in every case.
    if (listed.empty())
        type_->addItem("Unknown external", 0);
    // The record's type, else the first item, whose value the record takes.
    const int stored = static_cast<int>(fieldValue(F::AntennaType));
    // A type missing from the list has a negative position, which becomes 0. If type 37 is stored
    // but not in the chosen group, the first item is selected and its number replaces 37 in the
    // record.
    const int position = std::max(type_->positionOf(stored), 0);
    type_->select(position);
    setFieldValue(F::AntennaType, type_->items()[static_cast<std::size_t>(position)].value);
}

void AntennaPage::fillMethods()
{
    method_->clear();
    // Added before the library is asked, so it can be chosen even for an antenna the library
    // doesn't know.
    method_->addItem("True vertical height", kTrueVerticalHeight);
    AntennaRecord antenna;
    antenna.typeId = static_cast<std::int32_t>(fieldValue(F::AntennaType));
    if (antennas_.fillAntennaRecord(groupName(), AntennaLibrary::kFillAll, antenna) == 0) {
        MethodRecord method;
        for (int i = 0; i < antenna.methodCount(); ++i) {
            const std::int32_t id = antenna.methodIds[static_cast<std::size_t>(i)];
            if (antennas_.measurementMethod(antenna, id, method) == 0)
                method_->addItem(method.name, id);
        }
    }
    showByValue(*method_, F::AntennaMeasurementMethod, 0);
}

void AntennaPage::workOutHeight()
{
    const double measured = std::strtod(measured_.c_str(), nullptr);
    const int method = static_cast<int>(fieldValue(F::AntennaMeasurementMethod));
    double height = measured;
    if (method != kTrueVerticalHeight &&
        antennas_.trueVerticalHeight(measured, height, static_cast<std::int32_t>(fieldValue(F::AntennaType)), method) != 0)
        height = 0.0;
    RecordCatalog::setReal(F::AntennaHeight, record_, height);
    showHeight();
}

void AntennaPage::showHeight()
{
    const double height = RecordCatalog::real(F::AntennaHeight, record_);
    // A height of 0 is a failed conversion only under a real method. Under the true vertical
    // height it is a plain value and shows as 0.000.
    const bool invalid = fieldValue(F::AntennaMeasurementMethod) != kTrueVerticalHeight && height == 0.0;
    trueHeight_->setText(invalid ? std::string("Invalid") : formatText("%.3lf", roundedToMillimetres(height)));
}

// The reverse of workOutHeight: from the stored true height back to what was measured. It needs
// the antenna and its method from the library; if either is missing, the measured height shows as
// 0.000 and the label gives the stored height in place of Invalid.
void AntennaPage::showMeasuredHeight()
{
    const double height = RecordCatalog::real(F::AntennaHeight, record_);
    const int method = static_cast<int>(fieldValue(F::AntennaMeasurementMethod));
    std::string text = formatText("%.3lf", roundedToMillimetres(height));
    if (method != kTrueVerticalHeight) {
        AntennaRecord antenna;
        antenna.typeId = static_cast<std::int32_t>(fieldValue(F::AntennaType));
        MethodRecord methodRecord;
        double measured = 0.0;
        const bool known = antennas_.fillAntennaRecord(groupName(), AntennaLibrary::kFillAll, antenna) == 0 &&
                           antennas_.measurementMethod(antenna, method, methodRecord) == 0 &&
                           antennas_.measuredHeight(height, measured, methodRecord) == 0;
        text = formatText("%.3lf", known ? roundedToMillimetres(measured) : 0.0);
        if (!known)
            trueHeight_->setText(formatText("%.3lf", roundedToMillimetres(height)));
    }
    measuredField_->setText(text);
    // A later change of type or method converts this text, so it has to match the field.
    measured_ = text;
}

void AntennaPage::measuredHeightChanged(const std::string& text)
{
    // Three decimals at most while the full stop is among the first seven characters. The limit is
    // the check's, not the field's: a longer text reaches the check and is refused with its message.
    const std::size_t stop = text.find('.');
    FieldValidation validation = measuredField_->validation();
    // For 1.2345 the stop is at index 1, so the limit is 5 characters and the text is refused,
    // while 1.234 passes. With the stop at index 6 the sum is 10, the usual limit, so further
    // right the usual limit applies.
    validation.maxLength = stop != std::string::npos && stop <= 6 ? stop + 4 : kMeasuredLength;
    if (auto problem = validation.check(text)) {
        host().dialogs().inform(problem->text, problem->icon, problem->caption);
        return;
    }
    // Reached only by a text that passed. After a refusal measured_ and the record keep the
    // previous height.
    measured_ = text;
    workOutHeight();
    setModified(true);
}

}  // namespace rigwell
