#pragma once

// The record type codes are the receivers' layer's, which the capability rules ask about.
#include "receivers/RecordType.h"
