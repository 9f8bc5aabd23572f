#pragma once

#include "appfile/RecordType.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace rigwell {

// One record type's page: its title, its layout template (the base of its help topic) and, for a
// multi-instance type, how many records of the type one file can hold.
struct PageKind {
    RecordType recordType;
    std::string_view title;
    std::uint16_t templateNumber;
    int limit;  // 0: single-instance, one page at most

    bool isMultiInstance() const { return limit > 0; }
};

// Every page kind, File first, then in the order in which the window builds the pages.
std::span<const PageKind> pageKinds();

// The kind of a record type, or nullptr when no page ever edits it.
const PageKind* findPageKind(RecordType type);

// The /pages= character of a record type: code 97 plus the type, modulo 256.
inline char pagesOptionCharacter(RecordType type)
{
    return static_cast<char>(static_cast<unsigned char>((97 + type) % 256));
}

}  // namespace rigwell
