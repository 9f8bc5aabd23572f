#pragma once

#include "comm/ExchangeOwner.h"

#include <vector>

namespace rigwell::test {

// Records the end code of every exchange.
struct RecordingOwner : ExchangeOwner {
    std::vector<int> codes;
    void exchangeEnded(int code) override { codes.push_back(code); }
};

}  // namespace rigwell::test
