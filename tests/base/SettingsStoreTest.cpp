#include "base/SettingsStore.h"

#include <gtest/gtest.h>

namespace rigwell {

TEST(SettingsStore, IntegerTakesOnlyWholeNumbersThatFitAndFallsBackOtherwise)
{
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"3", 3},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", 42},
        {"3x", 42},
        {"x", 42},
        // Beyond 32 bits a stored value must not wrap round to a small one (a valid port slot).
        {"4294967298", 42},
        {"2147483648", 42},
        {"-2147483649", 42},
        {"99999999999999999999999", 42},
    };
    for (const Case& c : cases) {
        InMemorySettingsStore store;
        store.writeString("Ports", "Current", c.text);
        EXPECT_EQ(store.integer("Ports", "Current", 42), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace rigwell
