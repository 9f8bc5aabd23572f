/*
 * Checks the JSON reader and writer on TextNode trees: a tree written and read back must be equal,
 * and a text that is not exactly one strict value must give no tree and a message. Limits on the
 * number of values and on nesting are tested from both sides or just beyond them.
 */
#include "platform/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace rigwell {
namespace {

// Returns the reader's message for a text that must be refused; a text that is accepted fails the
// test here.
std::string errorOf(const std::string& text)
{
    std::string error;
    const auto node = fromJson(text, error);
    EXPECT_FALSE(node.has_value()) << text;
    return error;
}

TEST(JsonText, ReadsWhatItWrites)
{
    TextNode doc = TextNode::object();
    doc.add("text", TextNode::ofString("caf\xC3\xA9 \"quoted\" \\ \x01"));
    // This is -(2^53 + 1), which a double cannot hold: a detour through one would give back
    // -9007199254740992.
    doc.add("whole", TextNode::ofInteger(-9007199254740993));
    doc.add("real", TextNode::ofReal(0.1));
    TextNode& list = doc.add("list", TextNode::array());
    list.push(TextNode::ofInteger(0));
    list.push(TextNode::object());
    list.push(TextNode::array());
    std::string error;
    const auto back = fromJson(toJson(doc), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, doc);

    // The surrogate pair must join into one character of four UTF-8 bytes. 18446744073709551615 is
    // 2^64 - 1, too large for a signed 64-bit integer, so it is read as a real.
    const auto escapes = fromJson(R"(["\u00e9\ud83d\ude00\n\/", 18446744073709551615, 1e400, true, null])", error);
    ASSERT_TRUE(escapes) << error;
    EXPECT_EQ(escapes->items[0].string, "\xC3\xA9\xF0\x9F\x98\x80\n/");
    EXPECT_EQ(escapes->items[1].kind, TextNode::Kind::Real);  // beyond every field: refused later
    EXPECT_EQ(escapes->items[2].kind, TextNode::Kind::Real);
    EXPECT_EQ(escapes->items[3].kind, TextNode::Kind::Null);
}

// Where a typo or a cut would lose data the reader refuses, saying where.
TEST(JsonText, RefusesWhatIsNotOneStrictValue)
{
    using namespace std::string_literals;
    // Each error is looked up as a part of the message, so rows without a position check the
    // reason alone. Lines and columns count from 1: in "[1 2]" the 2 stands at column 4. The s
    // suffix keeps the text after the zero byte, where a plain literal would end.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"{\n  \"records\": [],\n  \"records\": []\n}", "line 3, column 3: the key \"records\" appears twice in one object"},
        {"{\"a\": 1}\n\0garbage"s, "line 2, column 1: bytes after the JSON value"},
        {"{\"a\": 1} {}", "line 1, column 10: bytes after the JSON value"},
        {"{\"a\": 1,}", "line 1, column 9: expected a key in double quotes"},
        {"[1 2]", "line 1, column 4: expected ',' or ']' in a list"},
        {"[01]", "a number with a leading zero"},
        {"[1.]", "a number without digits after its point"},
        {"[\"a\tb\"]", "a control character in a string"},
        {"[\"\xFF\"]", "a string that is no valid UTF-8"},
        {"[\"\\ud800\"]", "a high surrogate without its low surrogate"},
        {"[\"\\x41\"]", "an unknown escape in a string"},
        {"[\"open", "a string without its closing quote"},
        {"{\"a\" 1}", "expected ':' after a key"},
        {"[tru]", "not a JSON value"},
        {"", "the text ends where a value should be"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf(c.text);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

// A text with more values than any application file's text is refused before anything is built, and
// nesting is bounded before the parser recurses.
TEST(JsonText, BoundsValuesAndNesting)
{
    // One zero, 60000 more and the list itself make the 60002 values named in the message.
    std::string zeros = "[0";
    for (int i = 0; i < 60000; ++i)
        zeros += ",0";
    zeros += ']';
    EXPECT_NE(errorOf(zeros).find("the text holds 60002 values; the text of an application file holds at most 50000"),
              std::string::npos);
    // Unclosed brackets are enough, as the depth is refused before the missing ends matter.
    // Exactly 64 levels are still accepted below.
    EXPECT_NE(errorOf(std::string(100, '[')).find("nested more than 64 levels deep"), std::string::npos);
    std::string error;
    EXPECT_TRUE(fromJson(std::string(64, '[') + std::string(64, ']'), error)) << error;
}

}  // namespace
}  // namespace rigwell
