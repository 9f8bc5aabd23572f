#pragma once

namespace rigwell {

// Whether standard error is a terminal (progress lines are only for people watching).
bool standardErrorIsTerminal();

}  // namespace rigwell
