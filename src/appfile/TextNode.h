#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// A small ordered tree (the shape of a JSON value) in which the text form of an application file is
// built and read; the JSON adapter maps it one to one, so this code needs no JSON library.
struct TextNode {
    enum class Kind { Null, Integer, Real, String, Array, Object };

    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string string;
    std::vector<TextNode> items;     // Array elements, or Object values
    std::vector<std::string> keys;   // Object keys, parallel to items, in insertion order

    static TextNode ofInteger(std::int64_t value);
    static TextNode ofReal(double value);
    static TextNode ofString(std::string value);
    static TextNode array();
    static TextNode object();

    // Object: appends a member (keys are expected to be unique; the first one wins in find).
    TextNode& add(std::string key, TextNode value);
    // Array: appends an element.
    TextNode& push(TextNode value);
    // Object member by key; nullptr when absent or not an object.
    const TextNode* find(std::string_view key) const;

    bool isObject() const { return kind == Kind::Object; }
    bool isArray() const { return kind == Kind::Array; }
    bool isString() const { return kind == Kind::String; }
    bool isInteger() const { return kind == Kind::Integer; }
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }

    friend bool operator==(const TextNode&, const TextNode&) = default;
};

// One line for messages: numbers as written, texts in double quotes, lists in brackets.
std::string renderText(const TextNode& node);

}  // namespace rigwell
