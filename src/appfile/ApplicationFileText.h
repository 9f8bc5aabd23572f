#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/RecordCatalog.h"
#include "appfile/TextNode.h"
#include "receivers/ReceiverCapabilities.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// The text form of an application file (written as JSON by the command line, see
// docs/formats/text-form.md): every record with its fields by catalog name, values as the catalog's
// value texts where a text names exactly one code, and every byte the fields do not cover, so that
// the record set it is read back into writes the same bytes.
class ApplicationFileText {
public:
    static constexpr const char* kFormatName = "rigwell application file";
    static constexpr int kFormatVersion = 1;

    // The names of an antenna's measurement methods in the order of its method list (the Antenna
    // record's measurement method is a position in it), by antenna type id and group number; nothing
    // when the antenna library does not know the antenna. Without it methods are written as numbers.
    using AntennaMethods = std::function<std::optional<std::vector<std::string>>(int typeId, int group)>;

    // The fields a record image carries: those that fit in its first `carried` bytes and whose
    // condition holds (the Device Control fields of the device in byte 2), in byte order.
    static std::vector<const FieldInfo*> carriedFields(RecordType type, std::span<const std::uint8_t> image,
                                                       std::size_t carried);
    // The words of one element of a field's value as the report and the dump print them; some
    // depend on other bytes of the record or on the file's device type. "" when there are none.
    static std::string fieldWords(const FieldInfo& field, std::span<const std::uint8_t> image, int deviceType,
                                  int element = 0);

    // The text form of the record set's present records, in the order the container writes them.
    static TextNode exportFile(const ApplicationFile& file, const AntennaMethods& antennaMethods = {});
    // What an import found: refusals (the file is not written) and warnings (values the record pages
    // of the file's device type do not offer; the file reader keeps them, so they are written).
    struct ImportReport {
        std::vector<std::string> refusals;
        std::vector<std::string> warnings;
    };
    // Fills a fresh record set from a text form, checking every value against the catalog and the
    // capability rules of the file's device type. With refusals the record set holds an unfinished
    // file and is to be thrown away.
    static ImportReport importFile(const TextNode& document, ApplicationFile& file,
                                   const InternalOnlyQuery& internalOnly = {},
                                   const AntennaMethods& antennaMethods = {});
    // The field-level differences between two text forms, one line each; empty when equal.
    static std::vector<std::string> differences(const TextNode& before, const TextNode& after);

    // Bytes as upper-case hex pairs separated by blanks ("0A FF"), and back (blanks optional).
    static std::string hex(std::span<const std::uint8_t> bytes);
    static std::optional<std::vector<std::uint8_t>> parseHex(std::string_view text);
};

}  // namespace rigwell
