#pragma once

#include <string>
#include <string_view>

namespace rigwell {

// Text from a receiver or from a file, made safe for a terminal: control bytes (C0, DEL and the C1
// range U+0080 to U+009F), bytes that are no valid UTF-8 and the backslash itself are written as
// \xHH (a backslash as \\), so that a stored name or a product text can neither move the cursor,
// retitle the window nor fake a line of output. Valid UTF-8 text passes unchanged. With
// keepNewlines, "\n" stays a line break: for messages whose own text has lines.
std::string terminalSafe(std::string_view text, bool keepNewlines = false);

// A report line for a terminal: as terminalSafe, but the report's own bytes pass (tabs, the "\r\n"
// of its multi-line texts, backslashes), so that only a control byte or broken UTF-8 that a file
// brought is escaped.
std::string terminalSafeReport(std::string_view text);

}  // namespace rigwell
