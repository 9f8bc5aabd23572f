/*
 * Turns a tree of TextNode values into indented JSON text and reads such text back into a tree.
 * Writing copies the tree into an nlohmann value and lets the library print it; reading does not
 * use the library but walks the text with a hand-written parser. The parsing methods share one
 * position in the text, and those that produce something take a pointer to what they fill, which
 * is null on the checking pass. A failure stores its message with line and column, then travels up
 * as false through the callers until the read ends without a tree.
 */
#include "platform/JsonText.h"

#include "base/TextHelpers.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace rigwell {

namespace {

using Json = nlohmann::ordered_json;

// Recurses once per nesting level of the tree. The ordered JSON type keeps object members in the
// order of the node's keys, where the plain nlohmann type would sort them.
Json toValue(const TextNode& node)
{
    switch (node.kind) {
    case TextNode::Kind::Null: return nullptr;
    case TextNode::Kind::Integer: return node.integer;
    case TextNode::Kind::Real: return node.real;
    case TextNode::Kind::String: return node.string;
    case TextNode::Kind::Array: {
        Json list = Json::array();
        for (const TextNode& item : node.items)
            list.push_back(toValue(item));
        return list;
    }
    case TextNode::Kind::Object: {
        Json object = Json::object();
        // keys and items run in parallel, so an object node needs a key for each item. Should a
        // key occur twice, the later value replaces the earlier one in the output.
        for (std::size_t i = 0; i < node.items.size(); ++i)
            object[node.keys[i]] = toValue(node.items[i]);
        return object;
    }
    }
    return nullptr;
}

}  // namespace

std::string toJson(const TextNode& node)
{
    // Indents by two blanks and writes non-ASCII characters as they are. With the replace handler,
    // bytes that are not valid UTF-8 come out as U+FFFD; the default handler would throw. The
    // library prints an infinite or NaN real as null.
    return toValue(node).dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

namespace {

// Arrays and objects nested deeper than any text form are refused before they are parsed, so that
// the parser does not recurse without bound.
constexpr int kMaxDepth = 64;

// No text form holds more values than this (the largest application file's holds a few thousand);
// a text with more is refused after a first pass that builds nothing, so that neither its time nor
// its memory grows faster than its size.
constexpr std::size_t kMaxValues = 50000;

// A strict JSON reader (RFC 8259): one value, then only white space; duplicate keys refused. The same
// recursive descent runs twice: once only to check the text and count its values, once to build.
class Reader {
public:
    // Only a view is kept, so the caller's text must outlive the reader.
    explicit Reader(std::string_view text) : text_(text) {}

    // Meant for one call per reader, since the position and the count are not reset before the
    // first pass. error is written only on failure.
    std::optional<TextNode> read(std::string& error)
    {
        if (!document(nullptr)) {
            error = error_;
            return std::nullopt;
        }
        // The count is known only after the whole text has passed the check, so a syntax error is
        // reported ahead of an excess of values.
        if (values_ > kMaxValues) {
            error = "the text holds " + std::to_string(values_) + " values; the text of an application file holds at most " +
                    std::to_string(kMaxValues);
            return std::nullopt;
        }
        TextNode root;
        at_ = 0;
        values_ = 0;
        // The second pass can still fail although the first succeeded: duplicate keys are looked
        // for only while building.
        if (!document(&root)) {
            error = error_;
            return std::nullopt;
        }
        return root;
    }

private:
    bool document(TextNode* out)
    {
        if (text_.size() >= 3 && text_.substr(0, 3) == "\xEF\xBB\xBF")
            at_ = 3;  // a byte order mark
        blanks();
        if (!value(out, 0))
            return false;
        blanks();
        if (at_ != text_.size())
            return fail(at_, "bytes after the JSON value");
        return true;
    }

    bool fail(std::size_t where, const std::string& what)
    {
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < where && i < text_.size(); ++i)
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        error_ = "line " + std::to_string(line) + ", column " + std::to_string(where - lineStart + 1) + ": " + what;
        return false;
    }

    void blanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // Steps over the character c where it comes next.
    bool take(char c)
    {
        if (at_ >= text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    // Expects the blanks before the value to be skipped already and stops right behind it; what
    // may follow is for the caller to check. Containers and scalars count as one value each, keys
    // do not: {"a":[1,2]} counts 4.
    bool value(TextNode* out, int depth)
    {
        ++values_;
        if (at_ >= text_.size())
            return fail(at_, "the text ends where a value should be");
        switch (text_[at_]) {
        case '{': return object(out, depth + 1);
        case '[': return array(out, depth + 1);
        case '"': {
            std::string text;
            if (!string(out != nullptr ? &text : nullptr))
                return false;
            if (out != nullptr)
                *out = TextNode::ofString(std::move(text));
            return true;
        }
        case 't': return literal("true", out);
        case 'f': return literal("false", out);
        case 'n': return literal("null", out);
        default: return number(out);
        }
    }

    bool literal(std::string_view word, TextNode* out)
    {
        // Compares only the length of the word, so "nullx" passes here and is refused by the
        // caller, which finds the "x" where a separator or the end should be.
        if (text_.substr(at_, word.size()) != word)
            return fail(at_, "not a JSON value");
        at_ += word.size();
        if (out != nullptr)
            *out = TextNode{};  // true, false and null stand for no value
        return true;
    }

    // Steps over the bracket that value() has already seen. The outermost container has depth 1,
    // so 64 levels are accepted and the 65th is refused before anything inside it is read.
    bool open(int depth)
    {
        if (depth > kMaxDepth)
            return fail(at_, "values are nested more than " + std::to_string(kMaxDepth) + " levels deep");
        ++at_;
        blanks();
        return true;
    }

    bool array(TextNode* out, int depth)
    {
        if (!open(depth))
            return false;
        if (out != nullptr)
            *out = TextNode::array();
        if (take(']'))
            return true;
        for (;;) {
            // The pointer to the new item is used only until the next push to this same list, as
            // reading the item adds nodes only below it. Growth of the list therefore cannot leave
            // it dangling.
            TextNode* item = out != nullptr ? &out->push(TextNode{}) : nullptr;
            if (!value(item, depth))
                return false;
            blanks();
            // After a comma the loop insists on another value, so the trailing comma in [1,] is
            // refused.
            if (take(',')) {
                blanks();
                continue;
            }
            if (take(']'))
                return true;
            return fail(at_, "expected ',' or ']' in a list");
        }
    }

    bool object(TextNode* out, int depth)
    {
        if (!open(depth))
            return false;
        if (out != nullptr)
            *out = TextNode::object();
        if (take('}'))
            return true;
        std::unordered_set<std::string> keys;
        for (;;) {
            // Kept so that a duplicate is reported at the start of its key and not behind it.
            const std::size_t keyAt = at_;
            if (at_ >= text_.size() || text_[at_] != '"')
                return fail(at_, "expected a key in double quotes");
            std::string key;
            if (!string(out != nullptr ? &key : nullptr))
                return false;
            if (out != nullptr && !keys.insert(key).second)
                return fail(keyAt, "the key \"" + key + "\" appears twice in one object");
            blanks();
            if (!take(':'))
                return fail(at_, "expected ':' after a key");
            blanks();
            TextNode* member = out != nullptr ? &out->add(std::move(key), TextNode{}) : nullptr;
            if (!value(member, depth))
                return false;
            blanks();
            if (take(',')) {
                blanks();
                continue;
            }
            if (take('}'))
                return true;
            return fail(at_, "expected ',' or '}' in an object");
        }
    }

    // The position advances with each digit, so an error points at the first character that is no
    // hex digit, or at the end of the text.
    bool hex4(std::uint32_t& code)
    {
        code = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const int d = at_ < text_.size() ? hexDigit(text_[at_]) : -1;
            if (d < 0)
                return fail(at_, "\\u must be followed by four hex digits");
            code = code * 16 + static_cast<std::uint32_t>(d);
        }
        return true;
    }

    // Spreads the code over one to four bytes, the first telling the length and the others
    // carrying six bits each: 0x20AC becomes E2 82 AC. Surrogates do not get here, since escape()
    // joins or refuses them.
    static void appendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Entered with the position on the backslash. The escape is checked in full even when out is
    // null, so the first pass finds its errors.
    bool escape(std::string* out)
    {
        const std::size_t where = at_;
        ++at_;  // the backslash
        if (at_ >= text_.size())
            return fail(where, "the text ends inside a string");
        const char c = text_[at_++];
        char plain = 0;
        switch (c) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            std::uint32_t code = 0;
            if (!hex4(code))
                return false;
            if (code >= 0xDC00 && code <= 0xDFFF)
                return fail(where, "a lone low surrogate");
            if (code >= 0xD800 && code <= 0xDBFF) {
                std::uint32_t low = 0;
                if (text_.substr(at_, 2) != "\\u")
                    return fail(where, "a high surrogate without its low surrogate");
                at_ += 2;
                if (!hex4(low))
                    return false;
                if (low < 0xDC00 || low > 0xDFFF)
                    return fail(where, "a high surrogate without its low surrogate");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            if (out != nullptr)
                appendUtf8(*out, code);
            return true;
        }
        default: return fail(where, "an unknown escape in a string");
        }
        if (out != nullptr)
            *out += plain;
        return true;
    }

    // Entered on the opening quote and left behind the closing one. Serves both keys and string
    // values.
    bool string(std::string* out)
    {
        const std::size_t start = at_;
        ++at_;  // the opening quote
        for (;;) {
            // The plain run up to the next quote, backslash or control byte goes in one piece.
            const std::size_t runStart = at_;
            while (at_ < text_.size()) {
                // Where char is signed, bytes from 0x80 up would be negative and pass for control
                // characters without this cast.
                const auto byte = static_cast<unsigned char>(text_[at_]);
                if (byte == '"' || byte == '\\' || byte < 0x20)
                    break;
                if (byte < 0x80) {
                    ++at_;
                    continue;
                }
                // A whole multi-byte sequence is stepped over at once; a length of 0 marks an
                // invalid one.
                const std::size_t length = utf8SequenceLength(text_.substr(at_));
                if (length == 0)
                    return fail(at_, "a string that is no valid UTF-8");
                at_ += length;
            }
            if (out != nullptr)
                out->append(text_.substr(runStart, at_ - runStart));
            if (at_ >= text_.size())
                return fail(start, "a string without its closing quote");
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c != '\\')
                return fail(at_, "a control character in a string");
            if (!escape(out))
                return false;
        }
    }

    // Checks the grammar by hand first, because from_chars alone would accept forms JSON forbids,
    // such as 01. Whatever follows the number is left to the caller.
    bool number(TextNode* out)
    {
        const std::size_t start = at_;
        auto digits = [this] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
                ++at_;
            return at_ - from;
        };
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        // Taken behind the sign, so that -01 is refused like 01 while 0, -0 and 0.5 pass.
        const std::size_t intStart = at_;
        const std::size_t whole = digits();
        if (whole == 0)
            return fail(start, "not a JSON value");
        if (whole > 1 && text_[intStart] == '0')
            return fail(start, "a number with a leading zero");
        // A point or an exponent makes the number a real whatever its value: 1.0 and 1e3 are not
        // stored as integers.
        bool integral = true;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            integral = false;
            if (digits() == 0)
                return fail(start, "a number without digits after its point");
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            integral = false;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'))
                ++at_;
            if (digits() == 0)
                return fail(start, "a number without digits in its exponent");
        }
        if (out == nullptr)
            return true;
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        if (integral) {
            std::int64_t v = 0;
            // Fails for whole numbers outside the 64-bit range, such as 9223372036854775808, which
            // then go on to be read as a real.
            if (std::from_chars(first, last, v).ec == std::errc{}) {
                *out = TextNode::ofInteger(v);
                return true;
            }
        }
        // Beyond the 64-bit range no field can hold it; it stays a number that every check refuses.
        double real = 0;
        const auto result = std::from_chars(first, last, real);
        if (result.ec == std::errc::result_out_of_range)
            real = text_[start] == '-' ? -HUGE_VAL : HUGE_VAL;
        *out = TextNode::ofReal(real);
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t values_ = 0;
    std::string error_;
};

}  // namespace

std::optional<TextNode> fromJson(std::string_view text, std::string& error)
{
    return Reader(text).read(error);
}

}  // namespace rigwell
