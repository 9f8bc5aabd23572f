/*
 * Converts between TextNode trees and JSON text, with nlohmann's ordered_json as the step between.
 * Writing turns the tree into a JSON value and prints it; reading checks the nesting depth, parses
 * and turns the value back into a tree. Both conversions call themselves for each array item and
 * object member.
 */
#include "platform/JsonText.h"

#include <nlohmann/json.hpp>

namespace rigwell {

namespace {

using Json = nlohmann::ordered_json;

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
        // keys and items run in parallel, keys[i] naming items[i]. A repeated key keeps its first
        // position but takes the later value.
        for (std::size_t i = 0; i < node.items.size(); ++i)
            object[node.keys[i]] = toValue(node.items[i]);
        return object;
    }
    }
    return nullptr;
}

TextNode fromValue(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::number_integer: return TextNode::ofInteger(value.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
        // So 9223372036854775807 stays an integer, while 9223372036854775808 becomes a real.
        const auto v = value.get<std::uint64_t>();
        // Beyond the signed range no field can hold it; it stays a number that every check refuses.
        return v > static_cast<std::uint64_t>(INT64_MAX) ? TextNode::ofReal(static_cast<double>(v))
                                                          : TextNode::ofInteger(static_cast<std::int64_t>(v));
    }
    case Json::value_t::number_float: return TextNode::ofReal(value.get<double>());
    case Json::value_t::string: return TextNode::ofString(value.get<std::string>());
    case Json::value_t::array: {
        TextNode list = TextNode::array();
        for (const Json& item : value)
            list.push(fromValue(item));
        return list;
    }
    case Json::value_t::object: {
        TextNode object = TextNode::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            object.add(it.key(), fromValue(it.value()));
        return object;
    }
    // Null and the booleans end here and give a default-constructed node.
    default: return {};
    }
}

}  // namespace

std::string toJson(const TextNode& node)
{
    // Bytes that are not valid UTF-8 are written as the replacement character; the library's
    // default would be to throw. Other non-ASCII text is written unescaped.
    return toValue(node).dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

namespace {

// Arrays and objects nested deeper than any text form are refused before they are parsed, so that
// neither the parser's values nor their conversion recurse without bound.
constexpr int kMaxDepth = 64;

bool nestedTooDeeply(std::string_view text)
{
    // Counts open brackets outside strings only, so a text such as "[[[" inside quotes adds
    // nothing. An escaped quote does not end its string. Depth 64 passes and the 65th open bracket
    // is refused.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            // Unmatched closing brackets can take the count below zero; the parser then rejects
            // such text.
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<TextNode> fromJson(std::string_view text, std::string& error)
{
    if (nestedTooDeeply(text)) {
        error = "values are nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return std::nullopt;
    }
    try {
        return fromValue(Json::parse(text.begin(), text.end()));
    } catch (const Json::exception& e) {
        // The library's message includes the position of a syntax error.
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace rigwell
