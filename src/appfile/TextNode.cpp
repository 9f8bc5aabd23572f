/*
 * Builds a tree of values node by node and prints it on one line. Each factory sets the kind and
 * at most the one matching payload, leaving the rest at their defaults, which matters because
 * equality compares every field. Object members enter through add, which keeps keys and items in
 * step for find and renderText, and renderText calls itself for nested nodes.
 */
#include "appfile/TextNode.h"

#include <array>
#include <charconv>

namespace rigwell {

TextNode TextNode::ofInteger(std::int64_t value)
{
    TextNode n;
    n.kind = Kind::Integer;
    n.integer = value;
    return n;
}

TextNode TextNode::ofReal(double value)
{
    TextNode n;
    n.kind = Kind::Real;
    n.real = value;
    return n;
}

TextNode TextNode::ofString(std::string value)
{
    TextNode n;
    n.kind = Kind::String;
    n.string = std::move(value);
    return n;
}

TextNode TextNode::array()
{
    TextNode n;
    n.kind = Kind::Array;
    return n;
}

TextNode TextNode::object()
{
    TextNode n;
    n.kind = Kind::Object;
    return n;
}

// The returned reference points into items, so the next add or push on this node may invalidate
// it.
TextNode& TextNode::add(std::string key, TextNode value)
{
    keys.push_back(std::move(key));
    items.push_back(std::move(value));
    return items.back();
}

// Adds no key, so it must not be used on an object, where renderText indexes keys by item
// position.
TextNode& TextNode::push(TextNode value)
{
    items.push_back(std::move(value));
    return items.back();
}

const TextNode* TextNode::find(std::string_view key) const
{
    if (kind != Kind::Object)
        return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return &items[i];
    return nullptr;
}

std::string renderText(const TextNode& node)
{
    switch (node.kind) {
    case TextNode::Kind::Null: return "null";
    case TextNode::Kind::Integer: return std::to_string(node.integer);
    case TextNode::Kind::Real: {
        std::array<char, 64> buffer{};
        // Without a precision argument, to_chars gives the shortest digits that read back to the
        // same double, whatever the locale.
        auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), node.real);
        if (ec != std::errc())
            return "?";
        std::string text(buffer.data(), end);
        // A whole number written as a real stays recognisable as one ("1.0", not "1").
        if (text.find_first_of(".eEni") == std::string::npos)
            text += ".0";
        return text;
    }
    case TextNode::Kind::String: return '"' + node.string + '"';
    case TextNode::Kind::Array: {
        std::string out = "[";
        for (std::size_t i = 0; i < node.items.size(); ++i)
            out += (i == 0 ? "" : ", ") + renderText(node.items[i]);
        return out + ']';
    }
    case TextNode::Kind::Object: {
        std::string out = "{";
        for (std::size_t i = 0; i < node.items.size(); ++i)
            out += (i == 0 ? "" : ", ") + node.keys[i] + ": " + renderText(node.items[i]);
        return out + '}';
    }
    }
    return {};
}

}  // namespace rigwell
