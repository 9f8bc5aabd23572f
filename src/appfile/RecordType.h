#pragma once

// The record type codes live in the receivers' layer (receivers/RecordType.h), which the capability
// rules ask about; include that. This forwarder is kept only for tools/rxsim/SimStorage.cpp, and
// goes when that file names the real header.
#include "receivers/RecordType.h"
