#pragma once

#include "editor/PageRegistry.h"

namespace rigwell {

struct CoordinateSystemServices;

// The page-kind table of the program: every page kind in build order, with the factory of each page
// that exists.
// Without the coordinate system components the coordinate system kinds have no page.
const PageRegistry& standardPageRegistry();
PageRegistry standardPageRegistry(CoordinateSystemServices& coordinateSystems);

}  // namespace rigwell
