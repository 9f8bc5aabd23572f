#include "base/SettingsEntries.h"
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

// A setting of the table reads its fallback while unset, and a number outside its range as the
// fallback too; what it writes, the store reads back under the same section and name.
TEST(SettingsStore, EntriesOfTheTableReadTheirFallbackAndTheirRange)
{
    InMemorySettingsStore store;
    constexpr TextSetting kText{"Dirs", "Where", "/tmp/"};
    EXPECT_EQ(kText.value(store), "/tmp/");
    kText.setValue(store, "/data/");
    EXPECT_EQ(store.string("Dirs", "Where"), "/data/");
    EXPECT_EQ(kText.value(store), "/data/");

    constexpr IntegerSetting kNumber{"Ports", "Slot", 2, 0, 9};
    EXPECT_EQ(kNumber.value(store), 2);
    for (const auto& [text, expected] : {std::pair{"9", 9}, {"0", 0}, {"10", 2}, {"-1", 2}, {"x", 2}}) {
        store.writeString("Ports", "Slot", text);
        EXPECT_EQ(kNumber.value(store), expected) << text;
    }
    kNumber.setValue(store, 7);
    EXPECT_EQ(store.string("Ports", "Slot"), "7");
}

}  // namespace rigwell
