#include "editor/RtkNetworkPage.h"

#include "editor/Form.h"
#include "receivers/DeviceTypes.h"
#include "receivers/ReceiverCapabilities.h"

namespace rigwell {

namespace {
using F = FieldId;
// The position of the "None" item of the network list.
constexpr int kNoNetwork = 3;
}  // namespace

RtkNetworkPage::RtkNetworkPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    auto& network = form.choice("network", "&Network");
    form.choice("radioPort", "&Radio Port");
    Form::fill(network, ChoiceTable::NetworkType);
    bindValue(network, F::NetworkType, kNoNetwork);
}

void RtkNetworkPage::placeRows()
{
    auto& port = control<ChoiceList>("radioPort");
    const ReceiverCapabilities& rules = capabilities();
    // Item value n stands for serial port n - 1 of the output message rules; 0 is no radio.
    Form::fill(port, portsNamedByLetter(fileDeviceType()) ? ChoiceTable::RadioPortQSeries : ChoiceTable::RadioPort,
               [&rules](int value) { return value == 0 || rules.outputPortAllowed(value - 1, ReceiverCapabilities::kAny); });
    bindValue(port, F::NetworkRadioPort, 0);
}

}  // namespace rigwell
