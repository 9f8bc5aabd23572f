/*
 * Drives the editor pages for the RTCM input, CMR input and RTK network records through their
 * controls and compares the bytes that come out. A test opens a page on a record image with
 * openPage, clicks or types, moves off with leavePage and then checks readBack or held; showPage
 * returns to the page for another round. Storing happens on leaving, so stored bytes are compared
 * after leavePage, while p.record() is looked at with the page still open. The file, window,
 * options and dialogs are shared through the fixture.
 */
#include "RecordPageTestSupport.h"

#include "editor/RtkNetworkPage.h"
#include "editor/CmrInputPage.h"
#include "editor/RtcmInputPage.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using F = FieldId;
using ::testing::ElementsAre;

class CorrectionPagesTest : public RecordPageFixture {
protected:
    static Bytes rtcm(int distance, int station)
    {
        // The second byte counts the bytes behind the first two: 6 for this image of 8, just as 3
        // goes with the 5-byte CMR images below.
        Bytes image = bytes({16, 6, 0, 0, 0, 0, 0, 0});
        RecordCatalog::setInteger(F::RtcmSeparationRange, image, distance);
        RecordCatalog::setInteger(F::RtcmStationId, image, station);
        return image;
    }
    static std::vector<std::string> itemTexts(const ChoiceList& list)
    {
        std::vector<std::string> out;
        for (const ChoiceItem& item : list.items())
            out.push_back(item.text);
        return out;
    }
};

// --- RTCM Input and CMR Input -------------------------------------------------------------------

TEST_F(CorrectionPagesTest, UseOnlyStationTakesTheFieldsIdAndEnablesIt)
{
    auto& p = openPage<RtcmInputPage>(0, rt::kRtcmInput, rtcm(10000, -1));
    auto& id = p.control<TextField>("stationId");
    EXPECT_TRUE(p.control<RadioButton>("anyStation").isChecked());
    EXPECT_EQ(id.text(), "0");
    EXPECT_FALSE(id.isEnabled());
    EXPECT_FALSE(id.labelledBy()->isEnabled());
    EXPECT_EQ(id.labelledBy()->text(), "ID (0-1023):");
    EXPECT_EQ(p.control<TextField>("distance").text(), "10000");

    // The field already reads 0, so the click alone turns the ID from -1 into 0 in the page's
    // record, before anything is typed.
    p.control<RadioButton>("onlyStation").click();
    EXPECT_FALSE(p.anyStation());
    EXPECT_TRUE(id.isEnabled());
    EXPECT_TRUE(id.labelledBy()->isEnabled());
    EXPECT_EQ(RecordCatalog::integer(F::RtcmStationId, p.record()), 0);

    id.type("2000");
    EXPECT_FALSE(id.leave());  // beyond 1023: refused, the ID stays
    EXPECT_EQ(RecordCatalog::integer(F::RtcmStationId, p.record()), 0);
    id.type("1023");
    EXPECT_TRUE(id.leave());
    auto& distance = p.control<TextField>("distance");
    distance.type("25000");
    EXPECT_TRUE(distance.leave());
    leavePage();
    EXPECT_EQ(readBack(rt::kRtcmInput), rtcm(25000, 1023));

    // Back to any station: the stored ID is -1, the field keeps the station for next time.
    showPage<RtcmInputPage>(rt::kRtcmInput);
    // p and id from the start of the test are used again here, so showing the record a second time
    // has to keep the same page object and controls alive.
    p.control<RadioButton>("anyStation").click();
    EXPECT_EQ(id.text(), "1023");
    leavePage();
    EXPECT_EQ(readBack(rt::kRtcmInput), rtcm(25000, -1));
    showPage<RtcmInputPage>(rt::kRtcmInput);
    p.control<RadioButton>("onlyStation").click();
    // The record held -1 when the page came up, so 1023 can only come from the text the field
    // kept.
    EXPECT_EQ(RecordCatalog::integer(F::RtcmStationId, p.record()), 1023);
}

TEST_F(CorrectionPagesTest, AStoredStationIsShownAndFocused)
{
    auto& p = openPage<RtcmInputPage>(0, rt::kRtcmInput, rtcm(500, 17));
    EXPECT_TRUE(p.control<RadioButton>("onlyStation").isChecked());
    EXPECT_EQ(p.control<TextField>("stationId").text(), "17");
    EXPECT_TRUE(p.control<TextField>("stationId").hasFocus());
}

TEST_F(CorrectionPagesTest, DistanceRowOnlyForDeviceTypesUpToSix)
{
    // 6 and 8 sit on either side of the limit; 0 and 12 lie further out.
    for (DeviceType type : {DeviceType{0}, DeviceType{6}, DeviceType{8}, DeviceType{12}}) {
        SCOPED_TRACE(type);
        auto& p = openPage<RtcmInputPage>(type, rt::kRtcmInput, rtcm(777, 3));
        const bool shown = type <= 6;
        EXPECT_EQ(p.control<TextField>("distance").isVisible(), shown);
        EXPECT_EQ(p.control<TextField>("distance").labelledBy()->isVisible(), shown);
        leavePage();
        // Without the row the distance goes back as it was.
        EXPECT_EQ(readBack(rt::kRtcmInput), rtcm(777, 3));
        // The next round opens a window for another device type, so p must not be used past this
        // point.
        window.reset();
    }
}

TEST_F(CorrectionPagesTest, VisitingEitherPageWritesItsRecordBack)
{
    for (RecordType type : {rt::kRtcmInput, rt::kCmrInput}) {
        SCOPED_TRACE(int{type});
        // The two branches yield unrelated page classes; casting one to RecordPage& gives the
        // conditional a common type, and without it the expression does not compile.
        RecordPage& p = type == rt::kRtcmInput ? static_cast<RecordPage&>(openPage<RtcmInputPage>(0, type, rtcm(1, 2)))
                                               : openPage<CmrInputPage>(0, type, bytes({25, 3, 4, 0, 0}));
        // No control has been touched: opening marks the page modified, and the file follows only
        // when the page is left.
        EXPECT_TRUE(p.isModified());
        EXPECT_FALSE(file.isModified());
        leavePage();
        EXPECT_TRUE(file.isModified());
        window.reset();
    }
}

TEST_F(CorrectionPagesTest, CmrStationOutOfRangeTurnsTheFilterOff)
{
    // Station 40 lies above the limit of 31, so the page opens on any station without a message.
    // Leaving stores 255 in that byte and keeps the 7 and 8 behind it.
    auto& p = openPage<CmrInputPage>(0, rt::kCmrInput, bytes({25, 3, 40, 7, 8}));
    EXPECT_TRUE(p.control<RadioButton>("anyStation").isChecked());
    EXPECT_EQ(p.control<TextField>("stationId").text(), "0");
    EXPECT_EQ(p.control<TextField>("stationId").labelledBy()->text(), "ID (0-31):");
    EXPECT_EQ(p.panel().find("distance"), nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
    leavePage();
    EXPECT_EQ(readBack(rt::kCmrInput), bytes({25, 3, 255, 7, 8}));

    showPage<CmrInputPage>(rt::kCmrInput);
    p.control<RadioButton>("onlyStation").click();
    auto& id = p.control<TextField>("stationId");
    id.type("32");
    EXPECT_FALSE(id.leave());
    id.type("31");
    EXPECT_TRUE(id.leave());
    leavePage();
    EXPECT_EQ(readBack(rt::kCmrInput), bytes({25, 3, 31, 7, 8}));
}

// --- RTK Network Control ------------------------------------------------------------------------

TEST_F(CorrectionPagesTest, RadioPortsFollowTheOutputPortRules)
{
    struct Case {
        DeviceType deviceType;
        // Compared as whole vectors, so the order of the entries counts as well as their text.
        std::vector<std::string> ports;
    };
    const Case cases[] = {
        {9, {"None", "Port 1", "Port 2"}},  // output messages on ports 1 and 2 only
        {8, {"None", "Port 1", "Port 2", "Port 3"}},
        {14, {"None", "Port 1", "Port 2", "Port 3", "Port 4"}},
        {6, {"None", "Port A-1", "Port B-1", "Port B-2"}},  // CAN ports are no radio ports
    };
    options.internalOnly = true;  // device type 6 has the page under /internalonly only
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        auto& p = openPage<RtkNetworkPage>(c.deviceType, rt::kRtkNetwork);
        EXPECT_EQ(itemTexts(p.control<ChoiceList>("radioPort")), c.ports);
        EXPECT_THAT(itemTexts(p.control<ChoiceList>("network")), ElementsAre("Custom", "ADV FKP", "VRS", "None"));
        window.reset();
    }
}

TEST_F(CorrectionPagesTest, UnlistedNetworkAndPortShowNoneAndAreStoredAsNone)
{
    // Network 3 is not in the list, and device type 9 offers ports 1 and 2 only, so port 4 is
    // missing too. The page shows None for both but stays unmodified, which is why the 3 survives
    // leaving.
    auto& p = openPage<RtkNetworkPage>(9, rt::kRtkNetwork, bytes({30, 7, 3, 4, 1, 2, 3, 4, 5}));
    EXPECT_EQ(p.control<ChoiceList>("network").selectedItem()->text, "None");
    EXPECT_EQ(p.control<ChoiceList>("radioPort").selectedItem()->text, "None");
    EXPECT_FALSE(p.isModified());
    leavePage();
    EXPECT_EQ(held(rt::kRtkNetwork)[2], 3);  // only when stored for another reason

    showPage<RtkNetworkPage>(rt::kRtkNetwork);
    EXPECT_EQ(p.control<ChoiceList>("network").selectedItem()->text, "None");
    // Changing the port is the other reason: the whole record is stored, so the untouched network
    // goes from 3 to 255 together with port 2.
    p.control<ChoiceList>("radioPort").chooseText("Port 2");
    leavePage();
    EXPECT_EQ(readBack(rt::kRtkNetwork), bytes({30, 7, 255, 2, 1, 2, 3, 4, 5}));

    showPage<RtkNetworkPage>(rt::kRtkNetwork);
    // Now only the network changes, from 255 to 2; port 2 and the five bytes behind it must come
    // back unchanged.
    p.control<ChoiceList>("network").chooseText("VRS");
    leavePage();
    EXPECT_EQ(readBack(rt::kRtkNetwork), bytes({30, 7, 2, 2, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace rigwell::test
