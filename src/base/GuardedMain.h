#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace rigwell {

// Runs a program's body and turns an exception that nothing below caught into a message on `errors`
// ("<program>: internal error: <what>") and exit status 1, instead of std::terminate and an abort.
int runGuarded(const std::string& program, std::ostream& errors, const std::function<int()>& body);

// The message runGuarded writes for the exception being handled; call it inside a catch block only.
std::string describeCurrentException(const std::string& program);

}  // namespace rigwell
