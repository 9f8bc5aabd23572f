/*
 * Runs a program body and turns an exception that escapes it into one error line, rethrowing it to
 * learn its type.
 */
#include "base/GuardedMain.h"

#include <exception>
#include <ostream>

namespace rigwell {

std::string describeCurrentException(const std::string& program)
{
    try {
        // With no exception being handled, this would call std::terminate.
        throw;
    } catch (const std::exception& e) {
        return program + ": internal error: " + e.what();
    } catch (...) {
        return program + ": internal error: unknown exception";
    }
}

int runGuarded(const std::string& program, std::ostream& errors, const std::function<int()>& body)
{
    try {
        return body();
    } catch (...) {
        errors << describeCurrentException(program) << '\n';
        return 1;
    }
}

}  // namespace rigwell
