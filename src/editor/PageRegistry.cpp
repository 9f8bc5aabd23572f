/*
 * Finds a row by record type and makes pages from it; the public lookups and make() go through
 * row(), which gives nullptr for an unknown type.
 */
#include "editor/PageRegistry.h"

#include "editor/RecordPage.h"

namespace rigwell {

const PageRegistry::Row* PageRegistry::row(RecordType type) const
{
    for (const Row& r : rows_)
        if (r.kind.recordType == type)
            return &r;
    return nullptr;
}

const PageKind* PageRegistry::kind(RecordType type) const
{
    const Row* r = row(type);
    return r != nullptr ? &r->kind : nullptr;
}

bool PageRegistry::has(RecordType type) const
{
    const Row* r = row(type);
    return r != nullptr && r->factory;
}

// A type without a row is ignored, and an empty factory makes has() false.
void PageRegistry::setFactory(RecordType type, Factory factory)
{
    for (Row& r : rows_)
        if (r.kind.recordType == type)
            r.factory = std::move(factory);
}

// The page gets the registry's own copy of the kind.
std::unique_ptr<RecordPage> PageRegistry::make(RecordType type, PageHost& host) const
{
    const Row* r = row(type);
    if (r == nullptr || !r->factory)
        return nullptr;
    return r->factory(host, r->kind);
}

}  // namespace rigwell
