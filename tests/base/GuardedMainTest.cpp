/*
 * Runs bodies through runGuarded and checks the status returned and the text written to the error
 * stream. A normal return passes its status on; an exception becomes one line, starting with the
 * program name, and status 1.
 */
#include "base/GuardedMain.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace rigwell {
namespace {

TEST(GuardedMain, PassesTheBodysStatusThroughAndWritesNothing)
{
    std::ostringstream errors;
    EXPECT_EQ(runGuarded("rigwell", errors, [] { return 3; }), 3);
    EXPECT_EQ(errors.str(), "");
}

TEST(GuardedMain, AnEscapedExceptionIsAMessageAndStatusOne)
{
    struct Case {
        std::function<int()> body;
        const char* message;
    };
    // A lambda that only throws would deduce void, which a std::function returning int does not
    // accept, hence the written return types. An int has no what(), so 42 gives a fixed text.
    const Case cases[] = {
        {[]() -> int { throw std::runtime_error("disk gone"); }, "rigwell-cli: internal error: disk gone\n"},
        {[]() -> int { throw std::bad_alloc(); }, "rigwell-cli: internal error: std::bad_alloc\n"},
        {[]() -> int { throw 42; }, "rigwell-cli: internal error: unknown exception\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream errors;
        EXPECT_EQ(runGuarded("rigwell-cli", errors, c.body), 1);
        EXPECT_EQ(errors.str(), c.message);
    }
}

}  // namespace
}  // namespace rigwell
