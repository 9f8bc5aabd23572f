/*
 * Edits the CAN settings of a device record through five lists. One table pairs each list with its
 * record field and drives both loading and storing, so its ids must match those the constructor
 * gives the lists. Values pass through unchanged, as a list's position is taken to be the stored
 * number.
 */
#include "editor/CanDeviceDialog.h"

#include "appfile/RecordCatalog.h"
#include "editor/Form.h"

#include <algorithm>

namespace rigwell {

namespace {

using F = FieldId;

struct ListRow {
    const char* id;
    F field;
};

constexpr ListRow kLists[] = {
    {"port", F::CanPort},
    {"busSpeed", F::CanBusSpeed},
    {"localAddress", F::CanLocalAddress},
    {"functionInstance", F::CanFunctionInstance},
    {"ecuInstance", F::CanEcuInstance},
};

// Rule sets for which the port list offers more than code 0.
bool hasSecondPort(int ruleSet)
{
    static constexpr int kRuleSets[] = {0, 6, 10, 11, 52};
    return std::find(std::begin(kRuleSets), std::end(kRuleSets), ruleSet) != std::end(kRuleSets);
}

}  // namespace

CanDeviceDialog::CanDeviceDialog(Dialogs* dialogs, DeviceControlImage& record, int ruleSet)
    : PageDialog(dialogs, "CAN device", ControlRect{0, 0, 180, 118}), record_(record)
{
    Form::Geometry geometry;
    geometry.left = 7;
    geometry.top = 7;
    geometry.labelWidth = 85;
    geometry.controlLeft = 95;
    geometry.controlWidth = 75;
    geometry.right = 173;
    Form form(panel(), geometry);
    Form::fill(form.choice("port", "&Port"), ChoiceTable::CanDevicePort,
               [ruleSet](int code) { return code == 0 || hasSecondPort(ruleSet); });
    Form::fill(form.choice("busSpeed", "&Bus Speed (kps)"), ChoiceTable::CanBusSpeed);
    // Starting at 0 makes position and address the same number. The last item is 254, so a stored
    // 255 has no item.
    form.choice("localAddress", "&J1939 Local Address").addNumbers(0, 254);
    form.choice("functionInstance", "&Function Instance").addNumbers(0, 254);
    form.choice("ecuInstance", "&ECU Instance").addNumbers(0, 254);
    for (const ListRow& row : kLists)
        panel().get<ChoiceList>(row.id).select(static_cast<int>(RecordCatalog::integer(row.field, record_)));
}

// Works on a record directly, without a dialog; only the local address has a default other than
// the literal 0.
void CanDeviceDialog::putDefaults(DeviceControlImage& record)
{
    RecordCatalog::setInteger(F::CanPort, record, 0);
    RecordCatalog::setInteger(F::CanBusSpeed, record, 0);
    RecordCatalog::setInteger(F::CanLocalAddress, record, kDefaultLocalAddress);
    RecordCatalog::setInteger(F::CanFunctionInstance, record, 0);
    RecordCatalog::setInteger(F::CanEcuInstance, record, 0);
}

void CanDeviceDialog::accept()
{
    // A list without a selection (its byte has no item) keeps the byte.
    for (const ListRow& row : kLists) {
        const int position = panel().get<ChoiceList>(row.id).selection();
        if (position >= 0)
            RecordCatalog::setInteger(row.field, record_, position);
    }
}

}  // namespace rigwell
