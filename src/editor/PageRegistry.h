#pragma once

#include "editor/PageKind.h"

#include <functional>
#include <memory>
#include <vector>

namespace rigwell {

class PageHost;
class RecordPage;

// The page-kind table as the window uses it: the rows in the order in which the window builds the
// pages (File first), each with the factory that makes its page. A kind without a factory has no
// page yet and is never built. The shell fills it (standardPageRegistry), so that pages of higher
// subsystems (coordinate systems, antennas) can be registered without the editor knowing them.
class PageRegistry {
public:
    using Factory = std::function<std::unique_ptr<RecordPage>(PageHost& host, const PageKind& kind)>;

    struct Row {
        PageKind kind;
        Factory factory;
    };

    PageRegistry() = default;
    explicit PageRegistry(std::vector<Row> rows) : rows_(std::move(rows)) {}

    const std::vector<Row>& rows() const { return rows_; }
    // The kind of a record type, or nullptr when no row edits it.
    const PageKind* kind(RecordType type) const;
    bool has(RecordType type) const;
    // Sets the factory of a row (tests give stand-in pages to kinds that have none).
    void setFactory(RecordType type, Factory factory);

    // A new page for the type, or nullptr when the type has no page.
    std::unique_ptr<RecordPage> make(RecordType type, PageHost& host) const;

    // A factory for a page class constructed from (PageHost&, const PageKind&).
    template <typename Page>
    static Factory of()
    {
        return [](PageHost& host, const PageKind& kind) { return std::make_unique<Page>(host, kind); };
    }

private:
    const Row* row(RecordType type) const;

    std::vector<Row> rows_;
};

}  // namespace rigwell
