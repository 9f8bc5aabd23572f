/*
 * Fetches and stores the one Receiver Mode record, with catalog defaults standing in when reading
 * fails.
 */
#include "editor/SharedReceiverMode.h"

#include "appfile/RecordCatalog.h"

namespace rigwell {

ReceiverModeImage sharedReceiverMode(const ApplicationFile& file)
{
    ReceiverModeImage image{};
    if (file.isPresent(recordtype::kReceiverMode) && file.readReceiverMode(image))
        return image;
    return RecordCatalog::defaultImage<ReceiverModeImage>(recordtype::kReceiverMode);
}

bool storeSharedReceiverMode(ApplicationFile& file, const ReceiverModeImage& image)
{
    const bool present = file.setPresence(recordtype::kReceiverMode, 0, true);
    // The image is written even if marking failed; true needs both steps to succeed.
    return file.writeReceiverMode(image) && present;
}

}  // namespace rigwell
