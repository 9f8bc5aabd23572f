#include "editor/RecordPage.h"

#include "controls/CheckBox.h"
#include "controls/ChoiceList.h"
#include "controls/RadioButton.h"
#include "controls/TextField.h"
#include "receivers/DeviceType.h"

#include <atomic>
#include <cstdlib>

namespace rigwell {

namespace {
// Numbers start at 1 and aren't reused during a run; the atomic counter keeps them distinct across
// threads.
std::int64_t nextSerial()
{
    static std::atomic<std::int64_t> serial{1};
    return serial++;
}
}  // namespace

// A single-instance page takes index 0 and isn't counted. Of a multi-instance kind, the first page
// gets -1, the second 0 and the third 1.
RecordPage::RecordPage(PageHost& host, const PageKind& kind)
    : host_(host),
      templateNumber_(kind.templateNumber),
      title_(kind.title),
      recordType_(kind.recordType),
      instanceIndex_(kind.isMultiInstance() ? host.pageCounters().enter(kind.recordType) : 0),
      serial_(nextSerial()),
      counted_(kind.isMultiInstance()),
      panel_(&host.dialogs(), ControlRect{0, 0, kPageWidth, kPageHeight})
{
}

// Leaves the counter only if the constructor entered it, so the count follows the live pages. The
// host must outlive the page.
RecordPage::~RecordPage()
{
    if (counted_)
        host_.pageCounters().leave(recordType_);
}

std::string RecordPage::title() const
{
    return title_;
}

int RecordPage::instanceCount() const
{
    return counted_ ? host_.pageCounters().count(recordType_) : 0;
}

bool RecordPage::store()
{
    return true;
}

void RecordPage::refresh()
{
    for (const Binding& binding : bindings_)
        binding.show();
}

void RecordPage::reloadShared() {}

void RecordPage::storageChanged() {}

// Removing the record also drops the modified mark, while adding it sets the mark.
void RecordPage::setPresent(bool present)
{
    file().setPresence(recordType_, instanceIndex_, present);
    modified_ = present;
}

void RecordPage::enableControls(bool enable)
{
    panel_.setControlsEnabled(enable);
}

void RecordPage::create()
{
    if (created_)
        return;
    created_ = true;
    placeRows();
    refresh();
    if (!firstRefreshDecidesModified())
        modified_ = false;
    afterFirstRefresh();
}

void RecordPage::showByValue(ChoiceList& list, FieldId field, int defaultPosition)
{
    if (auto value = list.selectByValue(static_cast<int>(fieldValue(field)), defaultPosition))
        setFieldValue(field, *value);
}

// Reads the file control record at each call, so a changed device type is seen at once; if the
// read fails, any receiver is assumed.
int RecordPage::fileDeviceType() const
{
    FileControlImage control{};
    if (!file().readFileControl(control))
        return kAnyReceiver;
    return static_cast<int>(RecordCatalog::integer(FieldId::FileControlDeviceType, control));
}

// Each binding works on the record bound when it was made (bound_ may change afterwards).
void RecordPage::bindPosition(ChoiceList& list, FieldId field, After after)
{
    const std::span<std::uint8_t> image = bound_;
    list.onChosen = [this, image, field, after](int position) {
        RecordCatalog::setInteger(field, image, position);
        setModified(true);
        if (after)
            after();
    };
    bindings_.push_back(
        {&list, [image, &list, field] { list.select(static_cast<int>(RecordCatalog::integer(field, image))); }});
}

// Stores the value of the chosen item, so unlike bindPosition() it doesn't depend on the order of
// the list. With no item selected the field is left alone, but the page is still marked modified.
void RecordPage::bindValue(ChoiceList& list, FieldId field, int defaultPosition, After after)
{
    const std::span<std::uint8_t> image = bound_;
    list.onChosen = [this, image, &list, field, after](int) {
        if (auto value = list.selectedValue())
            RecordCatalog::setInteger(field, image, *value);
        setModified(true);
        if (after)
            after();
    };
    bindings_.push_back({&list, [image, &list, field, defaultPosition] {
                             const auto stored = static_cast<int>(RecordCatalog::integer(field, image));
                             // The value the list returns goes back into the field without marking
                             // the page modified.
                             if (auto value = list.selectByValue(stored, defaultPosition))
                                 RecordCatalog::setInteger(field, image, *value);
                         }});
}

void RecordPage::bindWriteOnly(ChoiceList& list, FieldId field, int whenNone, After after)
{
    const std::span<std::uint8_t> image = bound_;
    list.onChosen = [this, image, &list, field, whenNone, after](int) {
        RecordCatalog::setInteger(field, image, list.selectedValue().value_or(whenNone));
        setModified(true);
        if (after)
            after();
    };
}

// A negative bit means the whole field is the flag: only 1 counts as set, and 0 or 1 is written.
// Otherwise just that bit changes: with bit 2, a field of 1 becomes 5 when set and 1 again when
// cleared. With inverted, a checked box stands for a cleared flag.
void RecordPage::bindCheck(CheckBox& box, FieldId field, int bit, bool inverted, After after)
{
    const std::span<std::uint8_t> image = bound_;
    auto shown = [image, field, bit, inverted] {
        const std::int64_t value = RecordCatalog::integer(field, image);
        const bool set = bit < 0 ? value == 1 : ((value >> bit) & 1) != 0;
        return set != inverted;
    };
    box.onClicked = [this, image, &box, field, bit, inverted, after] {
        const bool set = box.isChecked() != inverted;
        // The field is read again at each click, so changes made to its other bits since the last
        // refresh are kept.
        std::int64_t value = RecordCatalog::integer(field, image);
        if (bit < 0)
            value = set ? 1 : 0;
        else if (set)
            value |= std::int64_t{1} << bit;
        else
            value &= ~(std::int64_t{1} << bit);
        RecordCatalog::setInteger(field, image, value);
        setModified(true);
        if (after)
            after();
    };
    bindings_.push_back({&box, [&box, shown] { box.setChecked(shown()); }});
}

void RecordPage::bindText(TextField& field, FieldId id, FieldRule rule, After after)
{
    const std::span<std::uint8_t> image = bound_;
    field.setValidation(fieldRule(rule));
    const bool isText = RecordCatalog::field(id).kind == FieldKind::Text;
    field.onCommitted = [this, image, id, isText, after](const std::string& text) {
        // Number fields are parsed as decimal; text without leading digits gives 0.
        if (isText)
            RecordCatalog::setTypedText(id, image, text);
        else
            RecordCatalog::setInteger(id, image, std::strtoll(text.c_str(), nullptr, 10));
        setModified(true);
        if (after)
            after();
    };
    bindings_.push_back({&field, [image, &field, id, isText] {
                             field.setText(isText ? RecordCatalog::text(id, image)
                                                  : std::to_string(RecordCatalog::integer(id, image)));
                         }});
}

// anyNonZero matters only for showing: a stored 2 appears as Yes with it and as No without it. A
// click writes exactly 1 or 0.
void RecordPage::bindYesNo(RadioButton& yes, RadioButton& no, FieldId field, bool anyNonZero, After after)
{
    auto clicked = [this, field, after](RadioButton& button, int value) {
        button.onClicked = [this, &button, field, value, after] {
            // Ignores a click that leaves this button unchecked, so only the selected button
            // writes its value.
            if (!button.isChecked())
                return;
            setFieldValue(field, value);
            setModified(true);
            if (after)
                after();
        };
    };
    clicked(yes, 1);
    clicked(no, 0);
    bindings_.push_back({&yes, [this, &yes, &no, field, anyNonZero] {
                             const std::int64_t value = fieldValue(field);
                             const bool on = anyNonZero ? value != 0 : value == 1;
                             yes.setChecked(on);
                             no.setChecked(!on);
                         }});
}

}  // namespace rigwell
