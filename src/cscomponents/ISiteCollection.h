#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IRecord.h"

#include <cstddef>

namespace rigwell::cs {

// The sites of a database, in the order they were added.
class ISiteCollection {
public:
    virtual ~ISiteCollection() = default;

    // kSiteExists (a notice, nothing added) when an equal site is held; kSiteNameClash when another
    // site has that name; kWrongType unless a zone-based site; kInvalidName for a name outside 1-31.
    virtual HResult add(const RecordPtr& site) = 0;

    virtual std::size_t count() const = 0;
    virtual CsResult<RecordPtr> item(std::size_t index) const = 0;  // kNoSuchEntry past the end
};

}  // namespace rigwell::cs
