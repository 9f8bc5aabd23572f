#pragma once

#include "editor/PageRegistry.h"

namespace rigwell {

class AntennaLibrary;

// The page-kind table of the program: every page kind in build order, with the factory of each page
// that exists. The antenna pages ask antennas (none: a library without antennas).
PageRegistry standardPageRegistry(AntennaLibrary* antennas);
// The same without antennas.
const PageRegistry& standardPageRegistry();

}  // namespace rigwell
