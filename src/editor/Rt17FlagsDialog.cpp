/*
 * Runs the shared flags dialog on an RT17 byte and takes away the optional boxes that the
 * receiver's capabilities rule out.
 */
#include "editor/Rt17FlagsDialog.h"

#include "receivers/ReceiverCapabilities.h"

namespace rigwell {

Rt17FlagsDialog::Rt17FlagsDialog(Dialogs* dialogs, std::uint8_t& flags, const ReceiverCapabilities& rules)
    : BitFlagsDialog(dialogs, "Real Time 17 Output Message", flags, RecordCatalog::choices(ChoiceTable::Rt17Flags),
                     "Real Time 17 Output Flags :")
{
    for (int bit : {5, 6, 7})
        if (!rules.rt17FlagShown(bit))
            hideBox(bit);
}

}  // namespace rigwell
