#pragma once

#include "appfile/RecordType.h"

#include <functional>
#include <map>
#include <memory>

namespace rigwell {

class PageHost;
class RecordPage;

// The page factory: record type to a new page object. A record type whose page is not built has no
// entry and gets no page; each page registers its own factory (see standardPageRegistry).
class PageRegistry {
public:
    using Factory = std::function<std::unique_ptr<RecordPage>(PageHost& host)>;

    void add(RecordType type, Factory factory) { factories_[type] = std::move(factory); }
    bool has(RecordType type) const { return factories_.count(type) != 0; }

    // A new page for the type, or nullptr when the type has no page.
    std::unique_ptr<RecordPage> make(RecordType type, PageHost& host) const;

private:
    std::map<RecordType, Factory> factories_;
};

// The registry of every page the program has.
const PageRegistry& standardPageRegistry();

}  // namespace rigwell
