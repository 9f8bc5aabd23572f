#pragma once

#include "receivers/RecordType.h"

#include <cstdint>
#include <string_view>

namespace rigwell {

class ApplicationFile;
struct EditorOptions;

// One kind of record page, a row of the page-kind table (the shell's page registry): the record type
// it edits, its title, its layout template (the base of its help topic), how many records of the
// type one file can hold, whether its record can be removed, and when it is built or hidden.
struct PageKind {
    RecordType recordType;
    std::string_view title;
    std::uint16_t templateNumber;
    int limit = 0;  // 0: single-instance, one page at most
    bool removable = true;
    // Built whatever /pages= and the capabilities say (the File page).
    bool alwaysBuilt = false;
    // Beyond /pages= and the capabilities: whether the page is built at all; none: always.
    bool (*builtWhen)(const ApplicationFile& file, const EditorOptions& options) = nullptr;
    // A present record whose page is kept but never listed, shown or stored; none: never.
    bool (*hiddenWhen)(const ApplicationFile& file, int index, const EditorOptions& options) = nullptr;
    // When the user leaves this page for another: the record type whose page then joins the file
    // from the Available list (the Reference page's autobase brings in Display Mode), or -1; none:
    // never.
    int (*joinsAfterLeaving)(const ApplicationFile& file) = nullptr;

    bool isMultiInstance() const { return limit > 0; }
    // The help context of the page: 0x20000 plus the template number.
    std::uint32_t helpTopic() const { return 0x20000u + templateNumber; }
};

// The /pages= character of a record type: code 97 plus the type, modulo 256.
inline char pagesOptionCharacter(RecordType type)
{
    return static_cast<char>(static_cast<unsigned char>((97 + type) % 256));
}

}  // namespace rigwell
