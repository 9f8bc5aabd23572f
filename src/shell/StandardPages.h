#pragma once

#include "editor/PageRegistry.h"

namespace rigwell {

// The page-kind table of the program: every page kind in build order, with the factory of each page
// that exists.
const PageRegistry& standardPageRegistry();

}  // namespace rigwell
