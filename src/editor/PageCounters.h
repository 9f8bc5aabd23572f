#pragma once

#include "receivers/RecordType.h"

#include <array>

namespace rigwell {

// The live page objects of each multi-instance page kind (keyed by record type), shared by all pages
// of the kind in one configuration file window: a page counts itself in when it is made and out when
// it is destroyed, and takes the count before its own, minus one, as its instance index, so the
// first page of a kind (the template page) gets -1.
class PageCounters {
public:
    int count(RecordType type) const { return counts_[type]; }

    // Counts a new page in and returns its instance index.
    int enter(RecordType type) { return counts_[type]++ - 1; }
    void leave(RecordType type)
    {
        if (counts_[type] > 0)
            --counts_[type];
    }

private:
    std::array<int, 256> counts_{};
};

}  // namespace rigwell
