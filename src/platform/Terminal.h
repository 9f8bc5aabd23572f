#pragma once

namespace rigwell {

// Whether standard error is a terminal (progress lines are only for people watching).
bool standardErrorIsTerminal();
// Whether standard output is a terminal (escapes are for the terminal, not for a file).
bool standardOutputIsTerminal();

}  // namespace rigwell
