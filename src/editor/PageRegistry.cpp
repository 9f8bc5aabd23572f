#include "editor/PageRegistry.h"

#include "editor/RecordPage.h"

namespace rigwell {

std::unique_ptr<RecordPage> PageRegistry::make(RecordType type, PageHost& host) const
{
    auto it = factories_.find(type);
    if (it == factories_.end() || !it->second)
        return nullptr;
    return it->second(host);
}

}  // namespace rigwell
