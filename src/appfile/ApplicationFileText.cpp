/*
 * Turns an application file into a tree of named text values, reads such a tree back into a file,
 * and lists what differs between two trees. Exporter walks the record catalog and writes the
 * records that are present. Importer takes the device type from the first record, then builds a
 * host-order image per record, checks it against the device's capabilities and stores it. Both
 * share the vocabularies, which turn codes into words and back, and carriedFields, which decides
 * from the image which fields a record has. Import stores records as it goes and collects
 * messages, so a report with errors can come with a partly filled file.
 */
#include "appfile/ApplicationFileText.h"

#include "base/TextHelpers.h"
#include "receivers/DeviceTypes.h"
#include "receivers/MessageType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace rigwell {

namespace {

namespace rt = recordtype;
using Part = ApplicationFile::SlotPart;

// Exporter writes this name and Importer compares the "record" key with it, so changing it would
// make texts exported earlier unreadable here.
constexpr const char* kUnknownRecord = "unknown record";

// Bytes 3 to 14 of a Device Control record mean something per device; the fields tied to one
// device carry that condition in the catalog, these general ones are sorted out here.
bool deviceField(FieldId id, int device)
{
    // Three groups result. For device 3 both tests leave DeviceControlState in place; for device 6
    // neither the state, the edge nor the settings field applies; for device 8, which is not
    // defined, only the settings field of the three does, so its bytes still show up in the text.
    const bool ownLayout = device == 6 || device == 7 || device == 10;
    const bool defined = device <= 7 || device == 10;
    switch (id) {
    case FieldId::DeviceControlState: return !ownLayout && defined;
    case FieldId::DeviceControlEdge: return device == 1 || device == 2;
    case FieldId::DeviceControlSettings: return !defined;
    // Other fields pass, because carriedFields has already compared their catalog condition with
    // the image.
    default: return true;
    }
}

// How the values of one field are named.
struct Vocabulary {
    // None means plain numbers. Table gives one word per code. Bits gives one word per set bit,
    // where the code of a table entry is a bit position. Names asks a function, for words that
    // depend on the device, the message type or the antenna.
    enum class Form { None, Table, Bits, Names };
    Form form = Form::None;
    // Read for the forms Table and Bits; the other two leave it at its default.
    TextTable table{};
    std::function<std::string(int)> name;  // Names: the word of a code
    int lastName = 0;                      // Names: the codes 0 to lastName are the ones offered

    // Not for Form::Names: the function stays empty here, and calling an empty std::function
    // throws std::bad_function_call.
    static Vocabulary of(TextTable t, Form f = Form::Table) { return {f, t, {}, 0}; }
};

using AntennaMethods = ApplicationFileText::AntennaMethods;

// The measurement method is a position in the antenna's method list; 255 is true vertical height.
Vocabulary measurementMethods(std::span<const std::uint8_t> image, const AntennaMethods& antennaMethods)
{
    // Without a query, or with an image too short to hold the antenna data, the list stays empty.
    // Positions then have no word and are written as numbers, while 255 keeps its own.
    std::vector<std::string> names;
    if (antennaMethods && image.size() > 13) {
        if (auto known = antennaMethods(static_cast<int>(RecordCatalog::integer(FieldId::AntennaType, image)), image[12]))
            names = std::move(*known);
    }
    // The list moves into the closure, so the vocabulary stays usable after this function has
    // returned.
    auto name = [names = std::move(names)](int code) -> std::string {
        if (code == 255)
            return RecordCatalog::valueText(TextTable::AntennaMeasurementMethod, code);
        // A position past the end of the list yields an empty word, which the callers take as
        // "write the number".
        return code >= 0 && static_cast<std::size_t>(code) < names.size() ? names[static_cast<std::size_t>(code)] : std::string();
    };
    // The last code is 255 so that the offered words include the one for true vertical height; the
    // nameless codes in between are skipped by allowedWords.
    return {Vocabulary::Form::Names, {}, std::move(name), 255};
}

// The same field can have other words for another device type or another byte 2 of the image. On
// import the image is still being filled when this is asked, so the byte that selects the words
// has to be set before the field that depends on it.
Vocabulary vocabularyOf(const FieldInfo& f, std::span<const std::uint8_t> image, int deviceType,
                        const AntennaMethods& antennaMethods = {})
{
    // Byte 2 is the message type in an Output Message record but the device in a Device Control
    // record; the DeviceControlState case below uses it in that second sense.
    const int messageType = image.size() > 2 ? image[2] : 0;
    switch (f.id) {
    case FieldId::AntennaMeasurementMethod:
        return measurementMethods(image, antennaMethods);
    case FieldId::GeneralTrackingType:
        return Vocabulary::of(tracksPerSignal(deviceType) ? TextTable::GpsL2TrackingType : TextTable::TrackingType);
    case FieldId::SerialPortPort:
        // The last offered code is one less than the number of instances, since a port number
        // doubles as the place of its record.
        return {Vocabulary::Form::Names, {}, [deviceType](int p) { return RecordCatalog::serialPortName(deviceType, p); },
                ApplicationFile::kSerialPortInstances - 1};
    case FieldId::OutputMessagePort:
        // Ports 0 to 5 are offered, the same limit that checkValues sets when it lists the allowed
        // ports.
        return {Vocabulary::Form::Names, {},
                [deviceType, messageType](int p) { return RecordCatalog::portName(deviceType, messageType, p); }, 5};
    case FieldId::OutputMessageOption:
        // The option byte means something else for each group of message types: a format, a set of
        // bits or a subtype. For a type without a case it has no words and stays a number.
        switch (messageType) {
        case messagetype::kRFile:
        case messagetype::kCmr: return Vocabulary::of(TextTable::CmrFormat);
        case messagetype::kRtcm: return Vocabulary::of(TextTable::RtcmOptionBits, Vocabulary::Form::Bits);
        case messagetype::kRt17: return Vocabulary::of(TextTable::Rt17OptionBits, Vocabulary::Form::Bits);
        case messagetype::kGsof: return Vocabulary::of(TextTable::GsofMessage);
        case messagetype::kCan: return Vocabulary::of(TextTable::CanMessage);
        default: return {};
        }
    case FieldId::DeviceControlState:
        // Device 0 has a charger state with its own words; the other devices that carry this field
        // are just enabled or disabled.
        return Vocabulary::of(messageType == 0 ? TextTable::ChargerState : TextTable::EnabledDisabled);
    default:
        // A negative table index in the catalog means that the field has no words.
        return f.texts >= 0 ? Vocabulary::of(static_cast<TextTable>(f.texts)) : Vocabulary{};
    }
}

// The separator goes in front of a word once there is text before it, so "a" and "b" give "a, b"
// and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words, const char* separator = ", ")
{
    std::string out;
    for (const auto& w : words)
        out += (out.empty() ? "" : separator) + w;
    return out;
}

// An empty result means that the value has no word, and callers have to test for it. With
// Form::Bits the code is a whole mask, and the result joins the words of its set bits.
std::string wordOf(const Vocabulary& v, int code)
{
    switch (v.form) {
    case Vocabulary::Form::Table: return RecordCatalog::valueText(v.table, code);
    case Vocabulary::Form::Bits: return joined(RecordCatalog::bitTexts(v.table, code));
    case Vocabulary::Form::Names: return v.name(code);
    case Vocabulary::Form::None: break;
    }
    return {};
}

bool listed(const ValueTexts& t, int code)
{
    return std::any_of(t.codes.begin(), t.codes.end(), [code](const ValueText& e) { return e.code == code; });
}

// The one code a word stands for: the lowest listed code with that text; the text of "any other
// value" stands for the lowest code that is not listed. Words with a number in them ("Unknown
// (Type 24)") stand for nothing: such values are written as numbers.
std::optional<int> codeOf(const Vocabulary& v, const std::string& word)
{
    if (v.form == Vocabulary::Form::Table) {
        const ValueTexts& t = RecordCatalog::texts(v.table);
        // The first entry in table order wins. If two codes share a text, the word leads to the
        // first; the exporter notices that the second does not come back and writes it as a
        // number.
        for (const ValueText& e : t.codes)
            if (word == e.text)
                return e.code;
        if (t.other != nullptr && std::strstr(t.other, "%d") == nullptr && word == t.other) {
            // Ends because the table is finite. With 0, 1, 2 and 5 listed the answer is 3; code 4
            // has the same word but does not come back from it, so it is exported as a number.
            for (int c = 0;; ++c)
                if (!listed(t, c))
                    return c;
        }
        return std::nullopt;
    }
    if (v.form == Vocabulary::Form::Names) {
        // Covers the range of one byte and takes the lowest code with that name.
        for (int c = 0; c <= 255; ++c)
            if (v.name(c) == word)
                return c;
    }
    // Bits and None end up here whatever the word is: a bit word is one part of a mask and not a
    // value by itself.
    return std::nullopt;
}

// The words a message may propose. A word is listed for a code only if codeOf leads back to that
// same code, so typing a proposed word gives the value that was meant. Without a filter no code is
// held back.
std::vector<std::string> allowedWords(const Vocabulary& v, const std::function<bool(int)>& allowed = {})
{
    std::vector<std::string> words;
    // The empty test comes first because a nameless code has nothing to offer. If codes 3 and 7
    // shared a word, it would be offered for 3 and refused for 7, and the search through the list
    // keeps a word from appearing twice.
    auto offer = [&](int code, const std::string& w) {
        if (!w.empty() && (!allowed || allowed(code)) && codeOf(v, w) == code &&
            std::find(words.begin(), words.end(), w) == words.end())
            words.push_back(w);
    };
    if (v.form == Vocabulary::Form::Table || v.form == Vocabulary::Form::Bits) {
        const ValueTexts& t = RecordCatalog::texts(v.table);
        for (const ValueText& e : t.codes) {
            // Bit words go around offer(), since codeOf has no answer for them and would reject
            // each one.
            if (v.form == Vocabulary::Form::Bits) {
                if (!allowed || allowed(e.code))
                    words.emplace_back(e.text);
            } else {
                offer(e.code, e.text);
            }
        }
        // The text for "any other value" is offered through the single code that codeOf picks for
        // it, and the filter is asked about that code.
        if (v.form == Vocabulary::Form::Table && t.other != nullptr && std::strstr(t.other, "%d") == nullptr)
            if (auto c = codeOf(v, t.other))
                offer(*c, t.other);
    } else if (v.form == Vocabulary::Form::Names) {
        for (int c = 0; c <= v.lastName; ++c)
            offer(c, v.name(c));
    }
    return words;
}

// An empty list becomes the bare word none without quotes, so that it cannot be mistaken for a
// value of that name.
std::string quotedList(const std::vector<std::string>& words)
{
    std::vector<std::string> quoted;
    for (const auto& w : words)
        quoted.push_back('"' + w + '"');
    return quoted.empty() ? std::string("none") : joined(quoted);
}

// Named bits 0, 1 and 3 give 1 + 2 + 8 = 11. Positions from 31 up are left out because shifting
// there does not fit a positive int.
int namedBitMask(TextTable table)
{
    int mask = 0;
    for (const ValueText& e : RecordCatalog::texts(table).codes)
        if (e.code >= 0 && e.code < 31)
            mask |= 1 << e.code;
    return mask;
}

// Limits for a number typed into the text. They are 64 bits wide so that comparing them with the
// text's integer cannot overflow. Kinds without a case are taken as one byte, 0 to 255; floating
// point, text and byte fields are handled before this is asked.
std::pair<std::int64_t, std::int64_t> rangeOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::U16: return {0, 65535};
    case FieldKind::I16: return {-32768, 32767};
    case FieldKind::I32: return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    default: return {0, 255};
    }
}

bool printable(std::string_view text)
{
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative, and so
    // below 0x20, or above 0x7E. An empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// A file-order copy of a host-order record image.
std::vector<std::uint8_t> fileOrder(RecordType type, std::span<const std::uint8_t> image)
{
    // The conversion works in place, so it is done on a copy. Swapping bytes twice restores them,
    // which is why finish can use this same function to get from file order back to host order.
    std::vector<std::uint8_t> copy(image.begin(), image.end());
    RecordCatalog::convertByteOrder(type, copy);
    return copy;
}

// Which bytes from 2 up to carried no carried field covers (the File Control record has none).
std::vector<std::size_t> uncoveredBytes(RecordType type, const std::vector<const FieldInfo*>& fields, std::size_t carried)
{
    if (type == rt::kFileControl)
        return {};
    // One flag per carried byte; a field that reaches past the carried part marks just the bytes
    // inside it.
    std::vector<bool> covered(carried, false);
    for (const FieldInfo* f : fields)
        for (std::size_t i = f->offset; i < f->offset + static_cast<std::size_t>(f->width) * f->count && i < carried; ++i)
            covered[i] = true;
    std::vector<std::size_t> result;
    // Bytes 0 and 1 are the type and length and are left out. With 8 bytes carried and fields on
    // 2, 3, 4 and 6, the result is 5 and 7. The order must stay ascending, because the "reserved"
    // text is matched to these offsets by position alone, on export and on import.
    for (std::size_t i = 2; i < carried; ++i)
        if (!covered[i])
            result.push_back(i);
    return result;
}

// Gives for example "X, instance 1 (primary)". Besides heading messages, the text is the key by
// which differences matches records, so two records that may stand side by side need different
// labels.
std::string recordLabel(const std::string& name, std::optional<int> instance, const std::string& part)
{
    std::string label = name;
    if (instance)
        label += ", instance " + std::to_string(*instance);
    if (!part.empty())
        label += " (" + part + ')';
    return label;
}

// The edit distance between two names (insertions, deletions, substitutions).
std::size_t editDistance(std::string_view a, std::string_view b)
{
    // A single row of the distance table is enough, since a cell needs just its left, upper and
    // upper-left neighbours. It starts as the cost of building the first j letters of b from
    // nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the upper-left value, which the assignment below would otherwise have overwritten
        // by the time the next column needs it.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "; did you mean "reserved"?" for the known name nearest to a mistyped one, else the known names.
std::string suggestion(const std::string& name, const std::vector<std::string>& known, const char* kind)
{
    const std::string* best = nullptr;
    std::size_t bestDistance = 0;
    for (const auto& k : known) {
        const std::size_t d = editDistance(name, k);
        // The strict comparison keeps the first of several equally near names.
        if (best == nullptr || d < bestDistance) {
            best = &k;
            bestDistance = d;
        }
    }
    // A guess is made up to two edits, or a third of the typed length if that is more: a 5-letter
    // name allows 2, a 12-letter name 4. Farther away, listing the known names helps more than a
    // wild guess.
    if (best != nullptr && bestDistance <= std::max<std::size_t>(2, name.size() / 3))
        return "; did you mean \"" + *best + "\"?";
    return std::string("; its ") + kind + " are " + quotedList(known);
}

// --- Export ------------------------------------------------------------------------------------

class Exporter {
public:
    // Holds references, so the file and the antenna query must outlive the exporter. The device
    // type is byte 1 of the File Control record and is needed before the first field is named;
    // without that record it stays 0.
    Exporter(const ApplicationFile& file, const AntennaMethods& antennaMethods)
        : file_(file), antennaMethods_(antennaMethods)
    {
        FileControlImage fc{};
        if (file_.readFileControl(fc))
            deviceType_ = fc[1];
    }

    TextNode document()
    {
        TextNode doc = TextNode::object();
        doc.add("format", TextNode::ofString(ApplicationFileText::kFormatName));
        doc.add("version", TextNode::ofInteger(ApplicationFileText::kFormatVersion));
        // Points into the tree being built. The list is the last key added to doc, so nothing is
        // added beside it while the pointer is in use.
        records_ = &doc.add("records", TextNode::array());
        // The records come out in catalog order. That order matters, because the importer insists
        // on finding the File Control record first.
        for (const RecordInfo& info : RecordCatalog::records())
            record(info);
        std::vector<std::uint8_t> unknown;
        for (int i = 0; i < ApplicationFile::kUnknownRecordInstances; ++i) {
            // An unknown record needs at least its type and length byte; a shorter one has nothing
            // to show and is passed over.
            if (!file_.isUnknownPresent(i) || !file_.readUnknown(i, unknown) || unknown.size() < 2)
                continue;
            TextNode& r = head(unknown[0], kUnknownRecord, i, "");
            r.add("length", TextNode::ofInteger(unknown[1]));
            // The data is what follows the two header bytes. It stays plain hex, as there are no
            // fields to name it by.
            r.add("data", TextNode::ofString(ApplicationFileText::hex(std::span(unknown).subspan(2))));
        }
        return doc;
    }

private:
    // Starts a record with the keys that identify it. The instance and part are left out where
    // they do not apply, since the importer refuses keys a record type does not take. Callers
    // finish filling the returned node before the next record is started.
    TextNode& head(int type, const char* name, std::optional<int> instance, const std::string& part)
    {
        TextNode& r = records_->push(TextNode::object());
        r.add("type", TextNode::ofInteger(type));
        r.add("record", TextNode::ofString(name));
        if (instance)
            r.add("instance", TextNode::ofInteger(*instance));
        if (!part.empty())
            r.add("part", TextNode::ofString(part));
        return r;
    }

    static TextNode element(const Vocabulary& v, std::int64_t value)
    {
        if (v.form == Vocabulary::Form::Bits) {
            // A list of words could not express an unnamed bit and would lose it. With named bits
            // 0, 1 and 3 (mask 11), the value 9 becomes two words, but 5 has the unnamed bit 2 set
            // and is written as the number 5.
            if ((value & ~static_cast<std::int64_t>(namedBitMask(v.table))) != 0)
                return TextNode::ofInteger(value);
            TextNode list = TextNode::array();
            for (const auto& w : RecordCatalog::bitTexts(v.table, static_cast<int>(value)))
                list.push(TextNode::ofString(w));
            return list;
        }
        const std::string word = wordOf(v, static_cast<int>(value));
        // The word is used only if reading it would give this same value again; otherwise the
        // number is written, so nothing changes on the way through the text.
        if (!word.empty() && codeOf(v, word) == value)
            return TextNode::ofString(word);
        return TextNode::ofInteger(value);
    }

    // The {"bytes": ...} form stands in for a value that its normal form would not reproduce
    // exactly. The importer lays such bytes into the record as they are.
    static TextNode rawBytes(std::span<const std::uint8_t> bytes)
    {
        TextNode raw = TextNode::object();
        raw.add("bytes", TextNode::ofString(ApplicationFileText::hex(bytes)));
        return raw;
    }

    // Needs both byte orders: numbers are decoded from the host-order image, while hex is cut from
    // the file-order one, so that the hex reads as it stands in the file.
    TextNode value(const FieldInfo& f, std::span<const std::uint8_t> image, std::span<const std::uint8_t> fileImage)
    {
        const auto own = fileImage.subspan(f.offset, static_cast<std::size_t>(f.width) * f.count);
        switch (f.kind) {
        case FieldKind::Bytes: return TextNode::ofString(ApplicationFileText::hex(own));
        case FieldKind::Text: {
            const std::string text = RecordCatalog::text(f.id, image);
            // Text is written as a string only if the bytes after it are zero, because the string
            // could not carry leftovers there. The minimum keeps the start of that test within the
            // field.
            const bool zeroBehind = std::all_of(own.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), own.size())),
                                                own.end(), [](std::uint8_t b) { return b == 0; });
            return zeroBehind && printable(text) ? TextNode::ofString(text) : rawBytes(own);
        }
        case FieldKind::F32:
        case FieldKind::F64: {
            const double v = RecordCatalog::real(f.id, image);
            // Infinity and NaN would be refused as numbers on import, so their bytes are written
            // instead.
            return std::isfinite(v) ? TextNode::ofReal(v) : rawBytes(own);
        }
        default: break;
        }
        const Vocabulary v = vocabularyOf(f, image, deviceType_, antennaMethods_);
        if (f.count == 1)
            return element(v, RecordCatalog::integer(f.id, image));
        // Writes exactly as many elements as the field has, which is the count the importer
        // requires.
        TextNode list = TextNode::array();
        for (int e = 0; e < f.count; ++e)
            list.push(element(v, RecordCatalog::integer(f.id, image, e)));
        return list;
    }

    void fields(TextNode& r, RecordType type, std::span<const std::uint8_t> image, std::size_t carried)
    {
        // Conditions are judged on the host-order image, and the same function selects the fields
        // on import, so both sides agree on what a record holds.
        const auto carriedFields = ApplicationFileText::carriedFields(type, image, carried);
        const auto fileImage = fileOrder(type, image);
        TextNode& values = r.add("fields", TextNode::object());
        for (const FieldInfo* f : carriedFields)
            values.add(f->name, value(*f, image, fileImage));
        std::vector<std::uint8_t> reserved;
        for (std::size_t i : uncoveredBytes(type, carriedFields, carried))
            reserved.push_back(fileImage[i]);
        // Bytes no field covers are written just when one of them is not zero. Leaving the key out
        // loses nothing, because the importer starts from a zeroed image. With offsets 5 and 7
        // holding 0 and 1, the text is "00 01".
        if (std::any_of(reserved.begin(), reserved.end(), [](std::uint8_t b) { return b != 0; }))
            r.add("reserved", TextNode::ofString(ApplicationFileText::hex(reserved)));
    }

    // The File Control record gets no "length" key; the importer does not accept one there, and
    // the 0 passed for it is ignored.
    void fixed(const RecordInfo& info, std::optional<int> instance, const std::string& part,
               std::span<const std::uint8_t> image, std::size_t carried, int length)
    {
        TextNode& r = head(info.type, info.name, instance, part);
        if (info.type != rt::kFileControl)
            r.add("length", TextNode::ofInteger(length));
        fields(r, info.type, image, carried);
    }

    void record(const RecordInfo& info)
    {
        const RecordType type = info.type;
        const bool multi = info.instances > 1;
        // Record types with a single instance are written without a number.
        auto instanceOf = [multi](int i) { return multi ? std::optional<int>(i) : std::nullopt; };
        switch (type) {
        case rt::kFileControl: {
            FileControlImage fc{};
            if (file_.readFileControl(fc))
                fixed(info, std::nullopt, "", fc, fc.size(), 0);
            return;
        }
        case rt::kSerialPort:
            for (int i = 0; i < ApplicationFile::kSerialPortInstances; ++i) {
                SerialPortImage image{};
                if (!file_.isPresent(type, i))
                    continue;
                if (file_.readPrimary(i, image))
                    fixed(info, i, "primary", image, image.size(), image[1]);
                // The image is reused for the second part, so the primary must have been written
                // out before this read. The secondary counts only if byte 6 is 2, the same
                // condition the importer sets for accepting it.
                if (file_.readSecondary(i, image) && image[6] == 2)
                    fixed(info, i, "secondary", image, image.size(), image[1]);
            }
            return;
        case rt::kReferenceNode:
            for (int i = 0; i < ApplicationFile::kReferenceNodeInstances; ++i) {
                ReferenceNodeImage image{};
                bool withExtension = false;
                // The length counts the bytes behind the two header bytes: the short form has 4
                // bytes and length 2, the one with the extension has length 37.
                if (file_.isPresent(type, i) && file_.readReferenceNode(i, image, &withExtension))
                    fixed(info, i, "", image, withExtension ? image.size() : 4, withExtension ? 37 : 2);
            }
            return;
        case rt::kCoordinateSystem:
        case rt::kOriginalCoordinateSystem: {
            CoordinateSystemHeader header{};
            std::vector<std::uint8_t> block;
            // The header is read but not written out, as the importer builds a new one from the
            // type and the block's size.
            if (!file_.isPresent(type) || !file_.readCoordinateSystem(type, header, block))
                return;
            TextNode& r = head(type, info.name, std::nullopt, "");
            r.add("length", TextNode::ofInteger(static_cast<std::int64_t>(block.size())));
            r.add("data", TextNode::ofString(ApplicationFileText::hex(block)));
            return;
        }
        default:
            break;
        }
        // One buffer of the catalog's size serves all instances in turn.
        std::vector<std::uint8_t> image(info.imageSize);
        for (int i = 0; i < info.instances; ++i) {
            if (!file_.isPresent(type, i) || !file_.readRecord(type, i, image))
                continue;
            // A Custom Antenna Model record varies in size, so its own length byte decides: 107
            // means 109 carried bytes. Other types have the catalog's size. The minimum below
            // holds a large length byte to what the image really has.
            const std::size_t carried = type == rt::kCustomAntennaModel ? image[1] + 2u : info.fileSize;
            fixed(info, instanceOf(i), "", image, std::min<std::size_t>(carried, image.size()), image[1]);
        }
    }

    const ApplicationFile& file_;
    const AntennaMethods& antennaMethods_;
    // Stays 0 if the file has no File Control record.
    int deviceType_ = 0;
    // Set by document() before the first record is started.
    TextNode* records_ = nullptr;
};

// --- Import ------------------------------------------------------------------------------------

// The capability questions an imported value must pass, named after what the pages offer.
class ImportRules {
public:
    // Keeps a reference to the capabilities, which must outlive it. Several questions are answered
    // with true for codes outside the lists the pages offer, so that such a value is kept without
    // a message.
    explicit ImportRules(const ReceiverCapabilities& rules) : rules_(rules) {}

    // The File Control record is accepted without asking, since it is the one that names the
    // device type.
    bool record(int type) const { return type == rt::kFileControl || rules_.allowsRecord(type); }
    bool serialPort(int port) const { return rules_.serialPortOffered(port); }
    // Baud codes outside the offered list (3 and the codes above 100) are not asked about.
    bool baudRate(int code, int port) const { return !offeredBaud(code) || rules_.baudRateOffered(code, port); }
    bool ctsFlowControl(int port) const { return rules_.ctsOffered(port); }
    bool measurementRateShown() const { return rules_.generalRowShown(GeneralRow::MeasurementRate); }
    // Codes above 2 are not asked about.
    bool measurementRate(int code) const { return code > 2 || rules_.measurementRateOffered(code); }
    bool loggingRate(LoggingRates rates, int code) const
    {
        // Codes 1 to 12 are asked about; 0 and anything above 12 pass.
        return code < 1 || code > 12 || rules_.loggingRateOffered(rates, code);
    }
    bool gpsSlot(int slot) const { return rules_.svSlotListed(rt::kSvEnable, slot); }
    bool glonassSlot(int slot) const { return rules_.svSlotListed(rt::kGlonassSvEnable, slot); }
    // The question's message type: NMEA sentences are offered under the one NMEA entry.
    static int listedType(int messageType)
    {
        using namespace messagetype;
        if (RecordCatalog::isNmeaMessage(messageType))
            return kNmea;
        switch (messageType) {
        case kAllPortsOff: case kCmr: case kRtcm: case kRt17: case kGsof: case kPps: case kControls: case kCan:
        case kPortOff: return messageType;
        default: return kNotListed;
        }
    }
    bool messageType(int type) const
    {
        const int listed = listedType(type);
        if (listed == messagetype::kAllPortsOff || listed == messagetype::kPortOff || listed == kNotListed)
            return true;
        // A sentence needs two yeses: one for itself and one for the NMEA entry it is offered
        // under.
        if (listed == messagetype::kNmea)
            return rules_.outputMessageOffered(type) && rules_.outputMessageOffered(messagetype::kNmea);
        return rules_.outputMessageOffered(listed);
    }
    bool outputPort(int port, int type) const
    {
        // The question is put for the listed type, so the NMEA sentences share one answer per
        // port.
        const int listed = listedType(type);
        return listed == kNotListed || rules_.outputPortAllowed(port, listed);
    }
    bool outputFrequency(int code, int subtype, int type) const
    {
        // Switching off needs no frequency, and types or frequency codes outside the lists are let
        // through. The codes that are asked about are 1 to 13 and 255.
        const int listed = listedType(type);
        if (listed == kNotListed || listed == messagetype::kAllPortsOff || listed == messagetype::kPortOff ||
            !offeredFrequency(code))
            return true;
        return rules_.outputFrequencyOffered(code, subtype, listed);
    }
    // Where the formats are not shown at all, no format is objected to.
    bool cmrFormat(int format) const { return !rules_.cmrSubtypesShown() || rules_.cmrSubtypeOffered(format); }
    bool gsofMessage(int subtype) const { return subtype > 39 || rules_.gsofSubtypeOffered(subtype); }
    bool bandwidthLimit() const { return rules_.bandwidthLimitOffered(); }
    // Asked for devices 0 to 7 and 10, the set that deviceField treats as defined; others pass.
    bool device(int device) const { return (device > 7 && device != 10) || rules_.deviceOffered(device); }
    // States 1 and 2 depend on the device type, the others pass.
    bool powerState(int state) const { return (state != 1 && state != 2) || rules_.powerStateOffered(state); }

    // A message type the Output page does not offer: no question is asked about it.
    static constexpr int kNotListed = -2;

private:
    static bool offeredBaud(int code) { return code <= 10 && code != 3; }
    static bool offeredFrequency(int code) { return (code >= 1 && code <= 13) || code == 255; }

    const ReceiverCapabilities& rules_;
};

// Reads one document into a file. The File Control record comes first and fixes the device type,
// from which the capability rules are made; then the other records are checked and stored in the
// order of the text, and finally the instance numbers are checked for gaps. Use one object per
// document: run() moves the messages out but does not clear the records and ports already seen.
// The references it holds must outlive it.
class Importer {
public:
    Importer(ApplicationFile& file, const InternalOnlyQuery& internalOnly, const AntennaMethods& antennaMethods)
        : file_(file), internalOnly_(internalOnly), antennaMethods_(antennaMethods)
    {
    }

    ApplicationFileText::ImportReport run(const TextNode& doc)
    {
        check(doc);
        return {std::move(errors_), std::move(warnings_)};
    }

private:
    struct Context {
        // Put before each message about the record; it gets more exact as the type, instance and
        // part become known.
        std::string label;
        RecordType type = 0;
        std::vector<std::uint8_t> image;                                 // host order
        // Offsets with the bytes given as hex. They are collected while the fields are read and
        // laid into the image by finish.
        std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> patches;  // file order
    };

    void check(const TextNode& doc)
    {
        // A wrong format, version or record list ends the import at once, because nothing that
        // follows could be understood.
        const TextNode* format = doc.find("format");
        const TextNode* version = doc.find("version");
        const TextNode* records = doc.find("records");
        if (!doc.isObject() || format == nullptr || !format->isString() || format->string != ApplicationFileText::kFormatName) {
            errors_.push_back(std::string("not a text form of an application file (\"format\" must be \"") +
                              ApplicationFileText::kFormatName + "\")");
            return;
        }
        if (version == nullptr || !version->isInteger() || version->integer != ApplicationFileText::kFormatVersion) {
            errors_.push_back("unsupported text form version (this program reads version " +
                              std::to_string(ApplicationFileText::kFormatVersion) + ")");
            return;
        }
        if (records == nullptr || !records->isArray()) {
            errors_.push_back("\"records\" must be a list of records");
            return;
        }
        // Surplus keys are all reported before giving up.
        for (const std::string& key : doc.keys)
            if (key != "format" && key != "version" && key != "records")
                errors_.push_back("the text has no key \"" + key + "\"" +
                                  suggestion(key, {"format", "version", "records"}, "keys"));
        // The file has not been touched up to here, so a text with a wrong frame leaves it as it
        // was.
        if (!errors_.empty())
            return;
        file_.restorePresence();
        // Must come before the rules are made, as it sets the device type. Its success also proves
        // that the list has a first item, which the search and the loop below rely on when they
        // start at the second.
        if (!fileControlFirst(*records))
            return;
        // The reader asks the device type's rules only from the File Storage record on, which the
        // writer puts first; a file without one keeps every record.
        filtered_ = std::any_of(records->items.begin() + 1, records->items.end(), [](const TextNode& r) {
            const TextNode* type = r.find("type");
            return type != nullptr && type->isInteger() && type->integer == rt::kFileStorage;
        });
        rules_ = makeCapabilities(static_cast<DeviceType>(deviceType_), internalOnly_);
        ImportRules rules(*rules_);
        // Points to a local object, so it is valid only during the loop and is cleared right
        // after. checkValues depends on it.
        rulesView_ = &rules;
        // Counts the unknown records across the loop, as their place among themselves is their
        // instance.
        int unknownIndex = 0;
        // A refused record does not stop the loop, so one run also reports what is wrong with the
        // records after it.
        for (std::size_t i = 1; i < records->items.size(); ++i)
            record(records->items[i], i, unknownIndex);
        rulesView_ = nullptr;
        // Has to wait for the last record, because the text may give the instances in another
        // order.
        instancesWithoutGaps();
    }

    // The reader puts the records of these types into the first free instance, in file order, which
    // is the writer's instance order: a gap in the instances would not come back.
    void instancesWithoutGaps()
    {
        for (RecordType type : {rt::kSerialPort, rt::kOutputMessage, rt::kDeviceControl, rt::kCustomAntennaModel}) {
            int expected = 0;
            // The set is sorted by type, instance and part, so the instances of a type come up
            // ascending. A secondary part shares the number of its primary and would otherwise be
            // counted twice.
            for (const auto& [t, instance, part] : seen_) {
                if (t != type || part == "secondary")
                    continue;
                // With instances 0 and 2 present, 0 matches, then 2 meets the expected 1, and the
                // message says the record would come back as instance 1. One message is enough,
                // since the numbers behind a gap are shifted too.
                if (instance != expected) {
                    Context c;
                    c.label = recordLabel(RecordCatalog::record(type)->name, instance, part);
                    error(c, "\"instance\" " + std::to_string(instance) + " leaves a gap: the reader counts the instances of a type from 0 "
                             "and would read this record as instance " + std::to_string(expected));
                    return;
                }
                ++expected;
            }
        }
    }

    // Refuses the keys an object does not take, with the nearest one it does.
    bool checkKeys(Context& c, const TextNode& object, const std::vector<std::string>& allowed)
    {
        // Goes through all keys instead of stopping at the first wrong one, so that one import
        // shows every misspelled key of the object.
        bool ok = true;
        for (const std::string& key : object.keys) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                error(c, "has no key \"" + key + "\"" + suggestion(key, allowed, "keys"));
                ok = false;
            }
        }
        return ok;
    }

    // Errors add up without ending the run by themselves. checkValues compares their number before
    // and after to see whether a record passed, so a value that must be refused has to be reported
    // here and not as a warning.
    void error(const Context& c, const std::string& text) { errors_.push_back(c.label + ": " + text); }
    void warning(const Context& c, const std::string& text) { warnings_.push_back(c.label + ": " + text); }
    void fieldError(const Context& c, const FieldInfo& f, const std::string& text)
    {
        error(c, "field \"" + std::string(f.name) + "\" " + text);
    }

    bool fileControlFirst(const TextNode& records)
    {
        const TextNode* first = records.items.empty() ? nullptr : &records.items.front();
        const TextNode* type = first != nullptr ? first->find("type") : nullptr;
        if (type == nullptr || !type->isInteger() || type->integer != rt::kFileControl) {
            errors_.push_back("the first record must be the File Control record (type 58)");
            return false;
        }
        Context c;
        c.label = RecordCatalog::record(rt::kFileControl)->name;
        c.type = rt::kFileControl;
        // Four bytes without a type and length in front: the fields start at byte 0, and the
        // device type is byte 1.
        c.image.assign(4, 0);
        if (!checkHeader(c, *first, *RecordCatalog::record(rt::kFileControl)) ||
            !checkKeys(c, *first, {"type", "record", "fields", "reserved"}))
            return false;
        deviceType_ = -1;  // the device type field's own words do not depend on it
        // While the device type is -1, field() looks words up as for type 0.
        if (!applyFields(c, *first, 4))
            return false;
        // Known from here on; the words and the rules of the later records depend on it.
        deviceType_ = c.image[1];
        FileControlImage fc{};
        std::copy(c.image.begin(), c.image.end(), fc.begin());
        file_.writeFileControl(fc);
        return true;
    }

    bool checkHeader(Context& c, const TextNode& r, const RecordInfo& info)
    {
        // The type code selects the record and the name has to agree with it, so changing just one
        // of the two is caught.
        const TextNode* name = r.find("record");
        if (name == nullptr || !name->isString() || name->string != info.name) {
            error(c, std::string("\"record\" must be \"") + info.name + "\" for type " + std::to_string(info.type));
            return false;
        }
        return true;
    }

    std::optional<int> instanceOf(Context& c, const TextNode& r, int count)
    {
        const TextNode* n = r.find("instance");
        // A type with one instance may leave the number out. If it is given, it must be 0 here,
        // and the key check that follows refuses it for such a type anyway.
        if (count <= 1 && n == nullptr)
            return 0;
        if (n == nullptr || !n->isInteger() || n->integer < 0 || n->integer >= count) {
            error(c, "\"instance\" must be a number from 0 to " + std::to_string(count - 1));
            return std::nullopt;
        }
        return static_cast<int>(n->integer);
    }

    // Accepts just the listed lengths; for 2 and 37 the message reads "2 or 37".
    std::optional<int> lengthOf(Context& c, const TextNode& r, std::initializer_list<int> allowed)
    {
        const TextNode* n = r.find("length");
        if (n != nullptr && n->isInteger() && std::find(allowed.begin(), allowed.end(), n->integer) != allowed.end())
            return static_cast<int>(n->integer);
        std::vector<std::string> words;
        for (int a : allowed)
            words.push_back(std::to_string(a));
        error(c, "\"length\" must be " + joined(words, " or "));
        return std::nullopt;
    }

    // A Custom Antenna Model record keeps the length it was read with (at most 195); the pages make
    // only models of one, two or three blocks.
    std::optional<int> modelLength(Context& c, const TextNode& r)
    {
        const TextNode* n = r.find("length");
        if (n == nullptr || !n->isInteger() || n->integer < 0 || n->integer > 195) {
            error(c, "\"length\" must be a number from 0 to 195");
            return std::nullopt;
        }
        // An unusual length is still usable: the record carries length + 2 bytes, so with 100 the
        // fields that end beyond byte 102 are not expected in the text.
        if (n->integer != 107 && n->integer != 151 && n->integer != 195)
            warning(c, "\"length\" " + std::to_string(n->integer) +
                           " is not that of a model of one, two or three blocks (107, 151 or 195); it is kept as it is");
        return static_cast<int>(n->integer);
    }

    // Checks from the outside in: type, name, instance, keys, duplicates, then the device's rules,
    // and last the values. A record that fails at one stage is dropped there, so its later stages
    // can rely on the earlier ones.
    void record(const TextNode& r, std::size_t position, int& unknownIndex)
    {
        Context c;
        // Used until the name is known. Positions count from 0 and include the File Control
        // record, so the one after it is called "record 2".
        c.label = "record " + std::to_string(position + 1);
        const TextNode* typeNode = r.find("type");
        if (!r.isObject() || typeNode == nullptr || !typeNode->isInteger() || typeNode->integer < 0 || typeNode->integer > 255) {
            error(c, "\"type\" must be a record type code from 0 to 255");
            return;
        }
        c.type = static_cast<RecordType>(typeNode->integer);
        const RecordInfo* info = RecordCatalog::record(c.type);
        const TextNode* name = r.find("record");
        // A type without a catalog entry is unknown whatever its name says. A known type that is
        // called unknown goes on to the name check and is refused there, unless it is one of the
        // two types below.
        if (info == nullptr || (name != nullptr && name->isString() && name->string == kUnknownRecord)) {
            // Types 58 and 59 in a file's record area are unknown records like any other.
            if (info == nullptr || c.type == rt::kRecordCountQuery || c.type == rt::kFileControl) {
                // The counter moves on even if the record is refused, so the records after it keep
                // the number of their place in the text.
                unknown(c, r, unknownIndex++);
                return;
            }
        }
        if (c.type == rt::kRecordCountQuery || c.type == rt::kFileControl) {
            error(c, "type " + std::to_string(c.type) + (c.type == rt::kFileControl ? " may appear only once, first"
                                                                                     : " is not a record type"));
            return;
        }
        c.label = info->name;
        if (!checkHeader(c, r, *info))
            return;
        const auto instance = instanceOf(c, r, info->instances);
        if (!instance)
            return;
        const TextNode* partNode = r.find("part");
        const std::string part = partNode != nullptr && partNode->isString() ? partNode->string : "";
        // Complete from here on, so the messages below tell apart two instances or two parts of
        // the same type.
        c.label = recordLabel(info->name, info->instances > 1 ? instance : std::nullopt, part);
        if (!checkKeys(c, r, keysOf(*info)))
            return;
        // The part belongs to the key because the primary and secondary of one instance are two
        // records. The entry is made before the values are checked, so a record refused for its
        // values does not also show up as a gap.
        if (!seen_.insert({c.type, *instance, part}).second) {
            error(c, "appears twice");
            return;
        }
        if (c.type == rt::kChannelControl) {
            error(c, "is never kept by the program: files do not carry it");
            return;
        }
        if (!rulesView_->record(c.type)) {
            // The reader drops only Custom Antenna Model records; other records stay without a page.
            if (c.type == rt::kCustomAntennaModel && filtered_) {
                error(c, "is not allowed in a file for device type " + std::to_string(deviceType_) +
                             " with a File Storage record");
                return;
            }
            warning(c, "has no page for device type " + std::to_string(deviceType_) + "; it is kept as it is");
        }
        // These types have a layout or placing rules of their own; they check and store themselves
        // and return.
        switch (c.type) {
        case rt::kSerialPort: serialPort(c, r, *instance, part); return;
        case rt::kReferenceNode: referenceNode(c, r, *instance); return;
        case rt::kCoordinateSystem:
        case rt::kOriginalCoordinateSystem: coordinateSystem(c, r); return;
        default: break;
        }
        if (partNode != nullptr) {
            error(c, "has no parts");
            return;
        }
        // Most types have one fixed length, taken from the catalog; the antenna model brings its
        // own.
        std::optional<int> length = c.type == rt::kCustomAntennaModel ? modelLength(c, r) : lengthOf(c, r, {info->lengthByte});
        if (!length)
            return;
        // Starts with zeros, so bytes that no field or "reserved" text sets end up zero. The
        // header is filled in first because it is not part of the named fields.
        c.image.assign(info->imageSize, 0);
        c.image[0] = c.type;
        c.image[1] = static_cast<std::uint8_t>(*length);
        const std::size_t carried = c.type == rt::kCustomAntennaModel ? static_cast<std::size_t>(*length) + 2u : info->fileSize;
        // The device's rules are asked only after all fields are in place, as they look at several
        // of them together.
        if (!applyFields(c, r, carried) || !checkValues(c))
            return;
        // The hex bytes must be in the image before it is written, and presence is set last, when
        // the record is stored.
        finish(c);
        file_.writeRecord(c.type, *instance, c.image);
        file_.setPresence(c.type, *instance, true);
    }

    // Has to match the keys that Exporter writes; a key added there and not here would make the
    // program refuse its own text.
    static std::vector<std::string> keysOf(const RecordInfo& info)
    {
        if (info.type == rt::kCoordinateSystem || info.type == rt::kOriginalCoordinateSystem)
            return {"type", "record", "length", "data"};
        std::vector<std::string> keys{"type", "record"};
        if (info.instances > 1)
            keys.emplace_back("instance");
        if (info.type == rt::kSerialPort)
            keys.emplace_back("part");
        keys.insert(keys.end(), {"length", "fields", "reserved"});
        return keys;
    }

    void serialPort(Context& c, const TextNode& r, int instance, const std::string& part)
    {
        if (part != "primary" && part != "secondary") {
            error(c, "\"part\" must be \"primary\" or \"secondary\"");
            return;
        }
        if (!lengthOf(c, r, {6}))
            return;
        // Two header bytes and the six that the length announces.
        c.image.assign(8, 0);
        c.image[0] = c.type;
        c.image[1] = 6;
        if (!applyFields(c, r, 8) || !checkValues(c))
            return;
        // The exporter writes a secondary part under this same condition on byte 6.
        if (part == "secondary" && c.image[6] != 2) {
            error(c, "a secondary part is written only with the channel \"Transmit Only\"");
            return;
        }
        // The reader finds a record's instance by its port: both parts of an instance have one port,
        // and no two instances share one.
        const int port = c.image[2];
        const std::string portName = '"' + RecordCatalog::serialPortName(deviceType_, port) + '"';
        // Compares with the parts accepted so far. After instance 0 with port 1, an instance 1
        // with port 1 is refused by the first test, and a secondary of instance 0 with port 0 by
        // the second.
        for (const auto& [other, otherPort] : serialPorts_) {
            if (other != instance && otherPort == port) {
                error(c, "\"instance\" " + std::to_string(instance) + " contradicts its port " + portName +
                             ": that port is instance " + std::to_string(other) + ", where the reader puts this record");
                return;
            }
            if (other == instance && otherPort != port) {
                error(c, "port " + portName + " is not that of the instance's other part: the reader would put it into another instance");
                return;
            }
        }
        // Records are entered in the order of the text, so the primary has to stand before its
        // secondary.
        if (part == "secondary" && !seen_.count({c.type, instance, "primary"})) {
            error(c, "a secondary part needs the primary part of its instance before it");
            return;
        }
        // Entered after the last check, so a refused part claims no port.
        serialPorts_.emplace_back(instance, port);
        finish(c);
        SerialPortImage image{};
        std::copy(c.image.begin(), c.image.end(), image.begin());
        if (part == "primary")
            file_.writePrimary(instance, image);
        else
            file_.writeSecondary(instance, image);
        // Presence belongs to the instance, and both parts set the same one.
        file_.setPresence(c.type, instance, true);
    }

    void referenceNode(Context& c, const TextNode& r, int instance)
    {
        const auto length = lengthOf(c, r, {2, 37});
        if (!length)
            return;
        const bool withExtension = *length == 37;
        // The image has its full size for both lengths. The short form fills 4 bytes and leaves
        // the extension zero; the flag passed to the write tells the two apart.
        c.image.assign(39, 0);
        c.image[0] = c.type;
        c.image[1] = static_cast<std::uint8_t>(*length);
        if (!applyFields(c, r, withExtension ? 39 : 4))
            return;
        // Byte 2 is the kind of the record.
        if (withExtension && c.image[2] != 0) {
            error(c, "only a record of kind 0 carries a position (length 37)");
            return;
        }
        // Byte 3 is the instance as the record itself states it. The key in the text and this
        // field must agree, or the record would come back in another place than the text says.
        if (c.image[3] != instance) {
            error(c, "\"instance\" " + std::to_string(instance) + " contradicts its field \"instance\" " +
                         std::to_string(c.image[3]) + ", by which the reader places it");
            return;
        }
        finish(c);
        ReferenceNodeImage image{};
        std::copy(c.image.begin(), c.image.end(), image.begin());
        file_.writeReferenceNode(instance, image, withExtension);
        file_.setPresence(c.type, instance, true);
    }

    // Gives the bytes of a record that is kept as hex, or nothing after reporting an error. The
    // limit is the largest size the caller's header can state or accepts.
    std::optional<std::vector<std::uint8_t>> data(Context& c, const TextNode& r, std::size_t limit)
    {
        const TextNode* d = r.find("data");
        const TextNode* length = r.find("length");
        auto bytes = d != nullptr && d->isString() ? ApplicationFileText::parseHex(d->string) : std::nullopt;
        if (!bytes) {
            error(c, "\"data\" must be hex bytes");
            return std::nullopt;
        }
        // The length repeats what the hex already shows. Requiring both to agree catches data that
        // was cut short or edited without its length.
        if (length == nullptr || !length->isInteger() || length->integer != static_cast<std::int64_t>(bytes->size()) ||
            bytes->size() > limit) {
            error(c, "\"length\" must be the number of data bytes, at most " + std::to_string(limit));
            return std::nullopt;
        }
        return bytes;
    }

    void coordinateSystem(Context& c, const TextNode& r)
    {
        // The limit also ensures that the cast to 16 bits below loses nothing.
        auto block = data(c, r, 32767);
        if (!block)
            return;
        const auto header = ApplicationFile::makeCoordinateSystemHeader(c.type, static_cast<std::uint16_t>(block->size()));
        file_.writeCoordinateSystem(c.type, header, *block);
        file_.setPresence(c.type, 0, true);
    }

    void unknown(Context& c, const TextNode& r, int index)
    {
        c.label = recordLabel(kUnknownRecord, index, "") + " (type " + std::to_string(c.type) + ")";
        const TextNode* name = r.find("record");
        // Reached for a type the catalog does not know, even if the text calls it something else;
        // the name must admit that it is unknown.
        if (name == nullptr || !name->isString() || name->string != kUnknownRecord) {
            error(c, std::string("type ") + std::to_string(c.type) + " is not a known record type; \"record\" must be \"" +
                         kUnknownRecord + "\"");
            return;
        }
        if (!checkKeys(c, r, {"type", "record", "instance", "length", "data"}))
            return;
        if (index >= ApplicationFile::kUnknownRecordInstances) {
            error(c, "more than " + std::to_string(ApplicationFile::kUnknownRecordInstances) + " unknown records");
            return;
        }
        // Unknown records are kept in file order, which is the writer's instance order.
        if (const TextNode* instance = r.find("instance"); instance != nullptr && *instance != TextNode::ofInteger(index)) {
            error(c, "\"instance\" " + renderText(*instance) + " contradicts the record's place: the reader keeps unknown "
                     "records in file order, and this one is instance " + std::to_string(index));
            return;
        }
        // The length is stored in one byte, hence at most 255.
        auto bytes = data(c, r, 255);
        if (!bytes)
            return;
        // Rebuilds the record as it stands in a file: type 200 with three data bytes becomes 200,
        // 3 and then the three bytes.
        std::vector<std::uint8_t> record{c.type, static_cast<std::uint8_t>(bytes->size())};
        record.insert(record.end(), bytes->begin(), bytes->end());
        // Unknown records have no typed write, so they go through the raw access, first the bytes
        // and then the presence.
        auto raw = file_.raw();
        raw.storeUnknown(index, record);
        raw.setUnknownPresence(index, true);
    }

    // --- Fields ---

    std::optional<std::int64_t> element(Context& c, const FieldInfo& f, const Vocabulary& v, const TextNode& n)
    {
        // A string given to a field without words, or to a bit field, skips this and is refused by
        // the number test below, whose message says what is expected.
        if (n.isString() && v.form != Vocabulary::Form::None && v.form != Vocabulary::Form::Bits) {
            if (auto code = codeOf(v, n.string))
                return *code;
            fieldError(c, f, "cannot be " + renderText(n) + "; allowed values: " + quotedList(allowedWords(v)));
            return std::nullopt;
        }
        if (n.isArray() && v.form == Vocabulary::Form::Bits) {
            // The words are combined with OR, so their order and repetition do not matter: the
            // words for bits 0 and 3 give 1 + 8 = 9, and an empty list gives 0.
            std::int64_t value = 0;
            for (const TextNode& word : n.items) {
                const ValueTexts& t = RecordCatalog::texts(v.table);
                auto hit = std::find_if(t.codes.begin(), t.codes.end(),
                                        [&](const ValueText& e) { return word.isString() && word.string == e.text; });
                if (hit == t.codes.end()) {
                    fieldError(c, f, "cannot hold " + renderText(word) + "; allowed values: " + quotedList(allowedWords(v)));
                    return std::nullopt;
                }
                value |= std::int64_t{1} << hit->code;
            }
            return value;
        }
        // A plain number is accepted even where words exist, since the exporter writes one for
        // values that no word stands for.
        const auto [low, high] = rangeOf(f.kind);
        if (!n.isInteger() || n.integer < low || n.integer > high) {
            std::string expected = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
            if (v.form != Vocabulary::Form::None)
                expected += " or one of " + quotedList(allowedWords(v));
            fieldError(c, f, "cannot be " + renderText(n) + "; it must be " + expected);
            return std::nullopt;
        }
        if (v.form == Vocabulary::Form::Table) {
            // The reader keeps a code the catalog does not define (the report calls it an error).
            const ValueTexts& t = RecordCatalog::texts(v.table);
            // A table with a text for "any other value" defines every code, so only a table
            // without one can have undefined values.
            if (t.other == nullptr && !listed(t, static_cast<int>(n.integer)))
                warning(c, "field \"" + std::string(f.name) + "\" " + renderText(n) +
                               " is not a defined value; it is kept as it is (defined values: " +
                               quotedList(allowedWords(v)) + ")");
        }
        return n.integer;
    }

    bool rawBytes(Context& c, const FieldInfo& f, const TextNode& n, std::size_t size)
    {
        // Extra keys are refused, because they would otherwise be dropped without notice.
        if (n.isObject()) {
            for (const std::string& key : n.keys)
                if (key != "bytes") {
                    fieldError(c, f, "has the key \"" + key + "\" beside \"bytes\"; {\"bytes\": ...} takes no other");
                    return false;
                }
        }
        // A byte field may give its hex directly. For the other kinds a bare string would be a
        // word or a text, so they need the object form.
        const TextNode* hex = n.isObject() ? n.find("bytes") : (f.kind == FieldKind::Bytes ? &n : nullptr);
        auto bytes = hex != nullptr && hex->isString() ? ApplicationFileText::parseHex(hex->string) : std::nullopt;
        if (!bytes || bytes->size() != size) {
            fieldError(c, f, "must be " + std::to_string(size) + " hex bytes");
            return false;
        }
        // The bytes are in file order and the image is in host order, so they wait for finish
        // instead of being copied in now.
        c.patches.emplace_back(f.offset, std::move(*bytes));
        return true;
    }

    bool field(Context& c, const FieldInfo& f, const TextNode& n)
    {
        const std::size_t size = static_cast<std::size_t>(f.width) * f.count;
        // The object form is accepted for whichever kind of field, which is how an unusual text or
        // a non-finite number comes back.
        if (f.kind == FieldKind::Bytes || n.isObject())
            return rawBytes(c, f, n, size);
        if (f.kind == FieldKind::Text) {
            // A text as long as the field passes; one character more does not.
            if (!n.isString() || n.string.size() > f.width || !printable(n.string)) {
                fieldError(c, f, "must be a text of at most " + std::to_string(f.width) + " printable characters");
                return false;
            }
            return RecordCatalog::setText(f.id, c.image, n.string);
        }
        if (f.kind == FieldKind::F32 || f.kind == FieldKind::F64) {
            // A whole number in the text is fine for a floating-point field: 5 is read as 5.0.
            const double v = n.kind == TextNode::Kind::Real ? n.real : static_cast<double>(n.integer);
            const double limit = f.kind == FieldKind::F32 ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max();
            // Written as a negated comparison so that NaN is refused as well, since it is not less
            // than or equal to anything. The limit for F32 keeps a large double from turning into
            // infinity when it is narrowed.
            if (!n.isNumber() || !(std::fabs(v) <= limit)) {
                fieldError(c, f, "must be a number");
                return false;
            }
            return RecordCatalog::setReal(f.id, c.image, v);
        }
        const Vocabulary v = vocabularyOf(f, c.image, deviceType_ < 0 ? 0 : deviceType_, antennaMethods_);
        if (f.count == 1) {
            auto value = element(c, f, v, n);
            return value && RecordCatalog::setInteger(f.id, c.image, *value);
        }
        // A shorter list is not filled up with zeros; the number of elements must match exactly.
        if (!n.isArray() || n.items.size() != f.count) {
            fieldError(c, f, "must be a list of " + std::to_string(f.count) + " values");
            return false;
        }
        for (int e = 0; e < f.count; ++e) {
            auto value = element(c, f, v, n.items[static_cast<std::size_t>(e)]);
            if (!value)
                return false;
            RecordCatalog::setInteger(f.id, c.image, *value, e);
        }
        return true;
    }

    // Sets every field the record carries; fields that choose the layout (the device of a Device
    // Control record) come first.
    bool applyFields(Context& c, const TextNode& r, std::size_t carried)
    {
        const TextNode* values = r.find("fields");
        if (values == nullptr || !values->isObject()) {
            error(c, "\"fields\" must be an object of field names and values");
            return false;
        }
        // Offsets of the bytes that decide which other fields exist. The catalog names them
        // through its conditions; for Device Control the device in byte 2 is added, as deviceField
        // looks at it without a condition in the catalog.
        std::set<int> layoutBytes;
        for (const FieldInfo* f : RecordCatalog::fields(c.type))
            if (f->conditionOffset >= 0)
                layoutBytes.insert(f->conditionOffset);
        if (c.type == rt::kDeviceControl)
            layoutBytes.insert(2);
        std::set<std::string> applied;
        for (const FieldInfo* f : RecordCatalog::fields(c.type)) {
            if (!layoutBytes.count(f->offset) || f->count != 1 || f->width != 1)
                continue;
            // A missing field is not reported yet: its byte stays 0, the layout for 0 is assumed,
            // and the pass below reports it.
            if (const TextNode* n = values->find(f->name)) {
                // Ends at once, because with a wrong layout byte the messages about the remaining
                // fields would mislead.
                if (!field(c, *f, *n))
                    return false;
                applied.insert(f->name);
            }
        }
        // Asked only now, since the answer depends on the layout bytes just set in the image.
        const auto fields = ApplicationFileText::carriedFields(c.type, c.image, carried);
        bool ok = true;
        std::vector<std::string> names;
        for (const FieldInfo* f : fields) {
            names.emplace_back(f->name);
            if (applied.count(f->name))
                continue;
            const TextNode* n = values->find(f->name);
            if (n == nullptr) {
                fieldError(c, *f, "is missing");
                // The loop goes on after a failure so that one import shows what is wrong with
                // each carried field.
                ok = false;
            } else if (!field(c, *f, *n)) {
                ok = false;
            }
        }
        // A few such names say what is wrong; an object of thousands need not list them all.
        constexpr std::size_t kNamesShown = 5;
        std::size_t unknownNames = 0;
        // A name may belong to the record type and still be refused here, if the chosen layout
        // does not carry it.
        for (const std::string& key : values->keys) {
            if (std::find(names.begin(), names.end(), key) != names.end())
                continue;
            if (++unknownNames <= kNamesShown)
                error(c, "has no field \"" + key + "\" here" + suggestion(key, names, "fields"));
            ok = false;
        }
        // With 8 wrong names, five are reported one by one and this adds that there are 3 more.
        if (unknownNames > kNamesShown)
            error(c, "has " + std::to_string(unknownNames - kNamesShown) + " more names that are not its fields");
        // The bytes of the text belong to these offsets by position, so their number must match.
        // Without the key the bytes stay zero.
        const auto uncovered = uncoveredBytes(c.type, fields, carried);
        if (const TextNode* reserved = r.find("reserved")) {
            auto bytes = reserved->isString() ? ApplicationFileText::parseHex(reserved->string) : std::nullopt;
            if (!bytes || bytes->size() != uncovered.size()) {
                error(c, "\"reserved\" must be " + std::to_string(uncovered.size()) + " hex bytes");
                return false;
            }
            for (std::size_t i = 0; i < uncovered.size(); ++i)
                c.patches.push_back({uncovered[i], {(*bytes)[i]}});
        }
        return ok;
    }

    // Applies the bytes given in file order, so that the record set's conversion leaves them as given.
    void finish(Context& c)
    {
        if (c.patches.empty())
            return;
        // Goes to file order, overwrites the given bytes there and swaps back. When the record is
        // converted once more for the file, the bytes come out as the text gave them.
        auto file = fileOrder(c.type, c.image);
        for (const auto& [offset, bytes] : c.patches)
            std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
        c.image = fileOrder(c.type, file);
    }

    // A hard refusal is a value the file reader drops; the others are values the pages do not offer.
    void refuse(Context& c, FieldId id, int element, const std::function<bool(int)>& allowed, bool hard = false)
    {
        const FieldInfo& f = RecordCatalog::field(id);
        const Vocabulary v = vocabularyOf(f, c.image, deviceType_, antennaMethods_);
        const int value = static_cast<int>(RecordCatalog::integer(id, c.image, element));
        std::string shown = wordOf(v, value);
        // Shows the word under the same condition as the exporter, so the message names the value
        // as it would stand in an exported text; otherwise it shows the number.
        shown = shown.empty() || codeOf(v, shown) != value ? std::to_string(value) : '"' + shown + '"';
        std::string name = f.name;
        // List elements are counted from 1 in messages, so element 0 is shown as 1.
        if (f.count > 1)
            name += " " + std::to_string(element + 1);
        std::vector<std::string> words = allowedWords(v, allowed);
        // A field without words has its allowed codes listed as numbers, found by trying each
        // value of a byte.
        if (v.form == Vocabulary::Form::None) {
            for (int code = 0; code <= 255; ++code)
                if (allowed(code))
                    words.push_back(std::to_string(code));
        }
        const std::string text = "field \"" + name + "\" " + shown + (hard ? " is not allowed" : " is not offered") +
                                 " for device type " + std::to_string(deviceType_) + "; allowed values: " + quotedList(words);
        if (hard)
            error(c, text);
        else
            warning(c, text);
    }

    // Asks whether the device type offers the values of a record whose fields are all set.
    // Warnings leave the result true and the record is stored; only an error makes it false. Needs
    // the rules, so it cannot serve the File Control record, from which they are made.
    bool checkValues(Context& c)
    {
        const std::size_t before = errors_.size();
        const ImportRules& rules = *rulesView_;
        auto at = [&c](FieldId id, int element = 0) { return static_cast<int>(RecordCatalog::integer(id, c.image, element)); };
        switch (c.type) {
        case rt::kGeneralControls:
            // Where the page does not show the row, the value is kept without comment.
            if (rules.measurementRateShown() && !rules.measurementRate(at(FieldId::GeneralMeasurementRate)))
                refuse(c, FieldId::GeneralMeasurementRate, 0, [&](int v) { return v <= 2 && rules.measurementRate(v); });
            break;
        case rt::kSerialPort: {
            const int port = at(FieldId::SerialPortPort);
            // The port comes first because the baud rate and flow control are judged per port;
            // with a port that is not offered, those answers would mean nothing.
            if (!rules.serialPort(port) || port >= ApplicationFile::kSerialPortInstances) {
                // The reader drops a port number of 4 or more, and one the rules refuse after a File Storage record.
                refuse(c, FieldId::SerialPortPort, 0, [&](int v) { return v < 4 && rules.serialPort(v); },
                       filtered_ || port >= ApplicationFile::kSerialPortInstances);
                break;
            }
            if (!rules.baudRate(at(FieldId::SerialPortBaudRate), port))
                refuse(c, FieldId::SerialPortBaudRate, 0, [&](int v) { return v <= 10 && v != 3 && rules.baudRate(v, port); });
            // Value 1 is the one that needs CTS, so the message offers the others.
            if (at(FieldId::SerialPortFlowControl) == 1 && !rules.ctsFlowControl(port))
                refuse(c, FieldId::SerialPortFlowControl, 0, [&](int v) { return v != 1; });
            break;
        }
        case rt::kDataLogging:
            for (const auto& [id, kind] : std::initializer_list<std::pair<FieldId, LoggingRates>>{
                     {FieldId::LoggingMeasurementRate, LoggingRates::Measurement},
                     {FieldId::LoggingPositionRate, LoggingRates::Position},
                     {FieldId::LoggingSecondMeasurementRate, LoggingRates::Measurement},
                     {FieldId::LoggingSecondPositionRate, LoggingRates::Position}}) {
                const LoggingRates k = kind;
                if (!rules.loggingRate(k, at(id)))
                    refuse(c, id, 0, [&](int v) { return v <= 12 && rules.loggingRate(k, v); });
            }
            break;
        case rt::kSvEnable:
        case rt::kGlonassSvEnable: {
            const bool gps = c.type == rt::kSvEnable;
            const FieldId id = gps ? FieldId::SvEnableState : FieldId::GlonassSvEnableState;
            for (int slot = 0; slot < RecordCatalog::field(id).count; ++slot) {
                // A slot set to 0 is not questioned. Other states need the slot to be listed for
                // this device type, and a slot that is not can only be set back to 0.
                if (at(id, slot) != 0 && !(gps ? rules.gpsSlot(slot) : rules.glonassSlot(slot)))
                    refuse(c, id, slot, [](int v) { return v == 0; });
            }
            break;
        }
        case rt::kOutputMessage: {
            const int type = at(FieldId::OutputMessageType);
            const int option = at(FieldId::OutputMessageOption);
            // Ends the checks, since port, frequency and option are judged by the message type.
            if (!rules.messageType(type)) {
                refuse(c, FieldId::OutputMessageType, 0,
                       [&](int v) { return ImportRules::listedType(v) != ImportRules::kNotListed && rules.messageType(v); });
                break;
            }
            if (!rules.outputPort(at(FieldId::OutputMessagePort), type))
                refuse(c, FieldId::OutputMessagePort, 0, [&](int v) { return v <= 5 && rules.outputPort(v, type); });
            if (!rules.outputFrequency(at(FieldId::OutputMessageFrequency), option, type))
                refuse(c, FieldId::OutputMessageFrequency, 0, [&](int v) { return rules.outputFrequency(v, option, type); });
            // The option is checked as a format for type 2 and as a subtype for type 10; for other
            // types it takes part just in the frequency question.
            if (type == 2 && !rules.cmrFormat(option))
                refuse(c, FieldId::OutputMessageOption, 0, [&](int v) { return rules.cmrFormat(v); });
            if (type == 10 && !rules.gsofMessage(option))
                refuse(c, FieldId::OutputMessageOption, 0, [&](int v) { return v <= 39 && rules.gsofMessage(v); });
            if (type == 2 && at(FieldId::OutputMessageBandwidth) != 0 && !rules.bandwidthLimit())
                refuse(c, FieldId::OutputMessageBandwidth, 0, [](int v) { return v == 0; });
            break;
        }
        case rt::kDeviceControl: {
            const int device = at(FieldId::DeviceControlDevice);
            if (!rules.device(device)) {
                // After a File Storage record this is an error and the record is dropped; without
                // one it is a warning and the record is kept.
                refuse(c, FieldId::DeviceControlDevice, 0, [&](int v) { return (v <= 7 || v == 10) && rules.device(v); },
                       filtered_);
                break;
            }
            // The power state is a matter of device 0 alone.
            if (device == 0 && !rules.powerState(at(FieldId::DeviceControlState)))
                refuse(c, FieldId::DeviceControlState, 0, [&](int v) { return rules.powerState(v); });
            break;
        }
        default:
            break;
        }
        return errors_.size() == before;
    }

    ApplicationFile& file_;
    const InternalOnlyQuery& internalOnly_;
    const AntennaMethods& antennaMethods_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    // -1 while the File Control record is being read, then byte 1 of that record.
    int deviceType_ = 0;
    // Owns the capabilities that ImportRules refers to.
    std::unique_ptr<ReceiverCapabilities> rules_;
    const ImportRules* rulesView_ = nullptr;
    // Type, instance and part of the records met so far. The order of the tuple matters:
    // instancesWithoutGaps counts on ascending instances within a type.
    std::set<std::tuple<int, int, std::string>> seen_;
    bool filtered_ = false;  // the text has a File Storage record
    std::vector<std::pair<int, int>> serialPorts_;  // instance and port of each Serial Port record
};

// --- Differences -------------------------------------------------------------------------------

std::string labelOf(const TextNode& r)
{
    // The tree may come from anywhere and need not have passed an import, so missing or wrongly
    // typed keys are replaced instead of refused.
    const TextNode* name = r.find("record");
    const TextNode* instance = r.find("instance");
    const TextNode* part = r.find("part");
    const TextNode* type = r.find("type");
    std::string label = recordLabel(name != nullptr && name->isString() ? name->string : "record",
                                    instance != nullptr && instance->isInteger() ? std::optional<int>(static_cast<int>(instance->integer))
                                                                                 : std::nullopt,
                                    part != nullptr && part->isString() ? part->string : "");
    // Unknown records share one name, so the type is added. A changed type then shows as one
    // record removed and another added.
    if (name != nullptr && name->string == kUnknownRecord && type != nullptr)
        label += " (type " + renderText(*type) + ")";
    return label;
}

void compareValues(std::vector<std::string>& out, const std::string& where, const TextNode* a, const TextNode* b)
{
    // A null pointer means that the value is absent on that side; absent on both sides counts as
    // equal.
    if ((a == nullptr && b == nullptr) || (a != nullptr && b != nullptr && *a == *b))
        return;
    // Lists of one length are compared element by element, so that a long list reports just what
    // changed: 1, 2, 3 against 1, 5, 3 gives one entry for element 2, "2 -> 5". Lists of different
    // lengths are shown whole.
    if (a != nullptr && b != nullptr && a->isArray() && b->isArray() && a->items.size() == b->items.size()) {
        for (std::size_t i = 0; i < a->items.size(); ++i)
            compareValues(out, where + " " + std::to_string(i + 1), &a->items[i], &b->items[i]);
        return;
    }
    out.push_back(where + ": " + (a != nullptr ? renderText(*a) : std::string("(none)")) + " -> " +
                  (b != nullptr ? renderText(*b) : std::string("(none)")));
}

const TextNode& recordsOf(const TextNode& doc)
{
    // Static, so the reference returned for a tree without records stays valid.
    static const TextNode kEmpty = TextNode::array();
    const TextNode* records = doc.find("records");
    return records != nullptr && records->isArray() ? *records : kEmpty;
}

}  // namespace

// The fields a record really has, in catalog order. Export, import and the search for uncovered
// bytes share this answer, and it depends on the contents of the image, so the bytes that choose
// the layout must be set first.
std::vector<const FieldInfo*> ApplicationFileText::carriedFields(RecordType type, std::span<const std::uint8_t> image,
                                                                 std::size_t carried)
{
    std::vector<const FieldInfo*> result;
    for (const FieldInfo* f : RecordCatalog::fields(type)) {
        // A field counts only if it fits entirely: four bytes at offset 100 need at least 104
        // carried bytes. A field that is cut off is left to the uncovered bytes.
        if (f->offset + static_cast<std::size_t>(f->width) * f->count > std::min(carried, image.size()))
            continue;
        // Compares the byte the catalog points to with the value this field belongs to.
        if (f->conditionOffset >= 0 && image[static_cast<std::size_t>(f->conditionOffset)] != f->conditionValue)
            continue;
        if (type == rt::kDeviceControl && !deviceField(f->id, image[2]))
            continue;
        result.push_back(f);
    }
    return result;
}

// The words of one element, or an empty string if it has none. No antenna query is passed on, so a
// measurement method gets a word only for 255.
std::string ApplicationFileText::fieldWords(const FieldInfo& field, std::span<const std::uint8_t> image, int deviceType,
                                            int element)
{
    return wordOf(vocabularyOf(field, image, deviceType), static_cast<int>(RecordCatalog::integer(field.id, image, element)));
}

TextNode ApplicationFileText::exportFile(const ApplicationFile& file, const AntennaMethods& antennaMethods)
{
    return Exporter(file, antennaMethods).document();
}

// Records that passed are already in the file when the report comes back, even if it holds errors,
// so the caller must look at the errors before using the file.
ApplicationFileText::ImportReport ApplicationFileText::importFile(const TextNode& document, ApplicationFile& file,
                                                                 const InternalOnlyQuery& internalOnly,
                                                                 const AntennaMethods& antennaMethods)
{
    return Importer(file, internalOnly, antennaMethods).run(document);
}

// Matches records by label and not by position, so reordering them is no difference. Changes and
// removals follow the order of the first tree; additions come at the end.
std::vector<std::string> ApplicationFileText::differences(const TextNode& before, const TextNode& after)
{
    std::vector<std::string> out;
    std::map<std::string, const TextNode*> later;
    for (const TextNode& r : recordsOf(after).items)
        later.emplace(labelOf(r), &r);
    std::set<std::string> matched;
    for (const TextNode& a : recordsOf(before).items) {
        const std::string label = labelOf(a);
        auto hit = later.find(label);
        if (hit == later.end()) {
            out.push_back(label + ": removed");
            continue;
        }
        matched.insert(label);
        const TextNode& b = *hit->second;
        // A key that is missing on one side is shown as "(none)".
        for (const char* key : {"length", "data", "reserved"})
            compareValues(out, label + ": " + key, a.find(key), b.find(key));
        const TextNode* fa = a.find("fields");
        const TextNode* fb = b.find("fields");
        static const TextNode kNoFields = TextNode::object();
        const TextNode& fieldsA = fa != nullptr ? *fa : kNoFields;
        const TextNode& fieldsB = fb != nullptr ? *fb : kNoFields;
        // Keys and items run in parallel. This pass covers the fields of the first tree, including
        // those the second lacks; the next one adds the fields found only in the second.
        for (std::size_t i = 0; i < fieldsA.keys.size(); ++i)
            compareValues(out, label + ": " + fieldsA.keys[i], &fieldsA.items[i], fieldsB.find(fieldsA.keys[i]));
        for (std::size_t i = 0; i < fieldsB.keys.size(); ++i)
            if (fieldsA.find(fieldsB.keys[i]) == nullptr)
                compareValues(out, label + ": " + fieldsB.keys[i], nullptr, &fieldsB.items[i]);
    }
    for (const TextNode& b : recordsOf(after).items)
        if (!matched.count(labelOf(b)))
            out.push_back(labelOf(b) + ": added");
    return out;
}

// Two upper-case digits per byte with a space between bytes: 10 and 255 give "0A FF". No bytes
// give an empty string.
std::string ApplicationFileText::hex(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0)
            out += ' ';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0F];
    }
    return out;
}

// Reads what hex writes, but is more lenient about spaces: "0AFF" and "0A FF" are the same. An
// empty text gives an empty list, which is not a failure; callers compare the size themselves.
std::optional<std::vector<std::uint8_t>> ApplicationFileText::parseHex(std::string_view text)
{
    const auto digit = hexDigit;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // A byte needs two digits side by side. A single digit at the end fails, and so does "0
        // A", where the space stands in place of the second digit.
        if (i + 1 >= text.size() || digit(text[i]) < 0 || digit(text[i + 1]) < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(digit(text[i]) * 16 + digit(text[i + 1])));
        i += 2;
    }
    return bytes;
}

}  // namespace rigwell
