#pragma once

#include "cscomponents/CsResult.h"

#include <string>

namespace rigwell {

// The wording of a component result code, as the user sees it. Texts that name the CSIB version
// show `version` with two decimals.
std::string resultText(cs::HResult code, double version);

// The text of a component that could not be created.
std::string creationText(const std::string& progId, cs::HResult code);

// "%x" of a result code, as the messages show it.
std::string hexCode(cs::HResult code);

}  // namespace rigwell
