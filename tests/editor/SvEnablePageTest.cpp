/*
 * Drives the satellite enable page through its three list boxes and move buttons, then compares
 * the record it writes back byte for byte. A test builds a record image with gps(), opens the page
 * on it, selects and moves satellites, leaves the page and reads the record again. State 1 puts a
 * slot in the "never" list, 2 in "always" and 0 in "healthy". Leaving the page has to come before
 * readBack, since the expected image is the one stored at that point.
 */
#include "RecordPageTestSupport.h"

#include "editor/SvEnablePage.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SvEnablePageTest : public RecordPageFixture {
protected:
    // Builds a whole record image: two header bytes, then one state byte for each of the 56 slots.
    // Slots are counted from 1, so slot 1 sits at index 2 and {7, 1} sets image[8] to 1. Slots not
    // named stay 0, which the page shows as use if healthy.
    static Bytes gps(std::initializer_list<std::pair<int, int>> slotStates = {})
    {
        Bytes image(58, 0);
        image[0] = rt::kSvEnable;
        image[1] = 56;
        for (auto [slot, state] : slotStates)
            image[static_cast<std::size_t>(slot + 1)] = static_cast<std::uint8_t>(state);  // slot from 1
        return image;
    }
    static std::vector<std::string> names(const ListBox& list)
    {
        std::vector<std::string> out;
        for (const ListItem& item : list.items())
            out.push_back(item.text);
        return out;
    }
    // Clicks add up in a multiple-selection list, so several texts end up selected together, in
    // the order given.
    static void select(ListBox& list, std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            list.click(find(list, text));
    }
};

TEST_F(SvEnablePageTest, NewRecordListsTheOfferedSlotsAsUseIfHealthy)
{
    auto& p = openPage<SvEnablePage>(8, rt::kSvEnable);
    const auto& healthy = p.control<ListBox>("healthy");
    EXPECT_EQ(healthy.count(), 32);
    EXPECT_EQ(healthy.items().front().text, "SV1");
    EXPECT_EQ(healthy.items().back().text, "SV32");
    // The item value is the slot counted from 0, while the text counts from 1.
    EXPECT_EQ(healthy.items().back().value, 31);
    EXPECT_EQ(healthy.selectionMode(), ListBox::Selection::Multiple);
    EXPECT_THAT(p.control<ListBox>("never").items(), IsEmpty());
    EXPECT_THAT(p.control<ListBox>("always").items(), IsEmpty());
    EXPECT_EQ(p.control<ListBox>("never").labelledBy()->text(), "Never Use");
    EXPECT_EQ(p.control<ListBox>("always").labelledBy()->text(), "Always Use");
}

TEST_F(SvEnablePageTest, SlotTexts)
{
    // The slot argument counts from 0. For the GPS record the suffix starts at index 32, just past
    // the 32 slots a new record lists in the first test.
    EXPECT_EQ(SvEnablePage::slotText(rt::kSvEnable, 0), "SV1");
    EXPECT_EQ(SvEnablePage::slotText(rt::kSvEnable, 31), "SV32");
    EXPECT_EQ(SvEnablePage::slotText(rt::kSvEnable, 32), "SV33 (GLN)");
    EXPECT_EQ(SvEnablePage::slotText(rt::kSvEnable, 39), "SV40 (GLN)");
    EXPECT_EQ(SvEnablePage::slotText(rt::kGlonassSvEnable, 23), "SVR24");
}

TEST_F(SvEnablePageTest, MovedSatellitesKeepSlotOrder)
{
    auto& p = openPage<SvEnablePage>(8, rt::kSvEnable, gps({{7, 1}, {2, 2}}));
    auto& never = p.control<ListBox>("never");
    auto& healthy = p.control<ListBox>("healthy");
    auto& always = p.control<ListBox>("always");
    EXPECT_THAT(names(never), ElementsAre("SV7"));
    EXPECT_THAT(names(always), ElementsAre("SV2"));
    // Filling the lists from a stored record must not count as an edit.
    EXPECT_FALSE(p.isModified());

    // Selected 5 first, then 3: they land before 7, in slot order.
    select(healthy, {"SV5", "SV3"});
    p.control<Button>("middleToLeft").click();
    EXPECT_THAT(names(never), ElementsAre("SV3", "SV5", "SV7"));
    EXPECT_EQ(find(healthy, "SV3"), -1);
    EXPECT_EQ(find(healthy, "SV5"), -1);
    EXPECT_TRUE(p.isModified());

    // Selected in reverse again: SV1 must land before the SV2 already there and SV32 after it.
    select(healthy, {"SV32", "SV1"});
    p.control<Button>("middleToRight").click();
    EXPECT_THAT(names(always), ElementsAre("SV1", "SV2", "SV32"));
    select(always, {"SV2"});
    p.control<Button>("rightToMiddle").click();
    select(never, {"SV7"});
    p.control<Button>("leftToMiddle").click();
    // SV1, SV3, SV5 and SV32 have left the middle list, so it now begins SV2, SV4, SV6, SV7. The
    // returned satellites are therefore at positions 0 and 3, not at the end.
    EXPECT_EQ(healthy.items()[0].text, "SV2");
    EXPECT_EQ(healthy.items()[3].text, "SV7");

    leavePage();
    // SV2 and SV7 went back to the middle, so their bytes return to 0 and gps() need not name
    // them.
    EXPECT_EQ(readBack(rt::kSvEnable), gps({{3, 1}, {5, 1}, {1, 2}, {32, 2}}));
}

TEST_F(SvEnablePageTest, MovingNothingStillModifies)
{
    // Nothing is selected here, yet the button click alone marks the page as modified.
    auto& p = openPage<SvEnablePage>(8, rt::kSvEnable, gps());
    p.control<Button>("leftToMiddle").click();
    EXPECT_TRUE(p.isModified());
}

TEST_F(SvEnablePageTest, SlotsTheDeviceTypeDoesNotOfferKeepTheirStoredState)
{
    // Slots 40 and 56 lie beyond the 32 offered, and 7 is a state outside the three the lists
    // stand for.
    auto& p = openPage<SvEnablePage>(8, rt::kSvEnable, gps({{40, 2}, {56, 1}, {4, 7}}));
    auto& healthy = p.control<ListBox>("healthy");
    // A state the record does not define reads as "use if healthy".
    EXPECT_NE(find(healthy, "SV4"), -1);
    select(healthy, {"SV9"});
    p.control<Button>("middleToRight").click();
    leavePage();
    // The slots not offered keep 2 and 1. The odd 7 of slot 4 is written as 0, because SV4 stood
    // in the middle list when the page was left.
    EXPECT_EQ(readBack(rt::kSvEnable), gps({{40, 2}, {56, 1}, {9, 2}}));
}

TEST_F(SvEnablePageTest, TitlesNameTheConstellationOnFamiliesWithBoth)
{
    prepareFetchedFile(11);
    for (RecordType type : {rt::kSvEnable, rt::kGlonassSvEnable}) {
        Bytes record(RecordCatalog::record(type)->imageSize, 0);
        record[0] = type;
        // The second header byte holds the length without the two header bytes, as the 56 in gps()
        // does for 58 bytes.
        record[1] = static_cast<std::uint8_t>(record.size() - 2);
        file.writeRecord(type, 0, record);
        file.setPresence(type, 0, true);
    }
    auto& w = open(OpenMode::FromReceiver);
    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File", "SV Enable - GPS", "SV Enable - GLONASS"));
    auto* glonass = showPage<SvEnablePage>(rt::kGlonassSvEnable);
    ASSERT_NE(glonass, nullptr);
    EXPECT_EQ(glonass->control<ListBox>("healthy").count(), 24);
    EXPECT_EQ(glonass->control<ListBox>("healthy").items().back().text, "SVR24");

    openNew(12);
    // With device type 12 both records get the bare title, with no constellation name.
    for (RecordType type : {rt::kSvEnable, rt::kGlonassSvEnable})
        EXPECT_EQ(registry.make(type, *window)->title(), "SV Enable");
}

}  // namespace
}  // namespace rigwell::test
