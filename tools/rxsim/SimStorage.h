#pragma once

namespace rigwell::rxsim {

class SimReceiver;

// The receiver's application file storage, for the reset: deletes every file but "current" and
// "defaults".
void simEraseStoredFiles(SimReceiver& rx);

}  // namespace rigwell::rxsim
