#pragma once

#include "appfile/TextNode.h"

#include <optional>
#include <string>
#include <string_view>

namespace rigwell {

// JSON for the text form of application files: a TextNode written with two-space indentation and
// its members in their own order, and JSON text read back into one.
std::string toJson(const TextNode& node);
// Nothing when the text is not JSON; error then says where and why.
std::optional<TextNode> fromJson(std::string_view text, std::string& error);

}  // namespace rigwell
