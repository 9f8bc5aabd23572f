#pragma once

#include "editor/PageRegistry.h"

namespace rigwell {

class AntennaLibrary;
struct CoordinateSystemServices;

// The page-kind table of the program: every page kind in build order, with the factory of each page
// that exists. The antenna pages ask antennas (none: a library without antennas); without the
// coordinate system components the coordinate system kinds have no page.
PageRegistry standardPageRegistry(AntennaLibrary* antennas, CoordinateSystemServices* coordinateSystems = nullptr);
// The same without antennas and coordinate system components.
const PageRegistry& standardPageRegistry();

}  // namespace rigwell
