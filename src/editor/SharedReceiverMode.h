#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/RecordImages.h"

namespace rigwell {

// The Receiver Mode record is written whole by two pages: the Display Mode page (the display mode)
// and the Reference page (the autobase flag). Each re-reads it with sharedReceiverMode just before
// it is shown (reloadShared), so that neither writes back the other's byte stale.

// The record as the file holds it now; its defaults when it is absent or cannot be read.
ReceiverModeImage sharedReceiverMode(const ApplicationFile& file);

// Marks the record present and writes the image.
bool storeSharedReceiverMode(ApplicationFile& file, const ReceiverModeImage& image);

}  // namespace rigwell
