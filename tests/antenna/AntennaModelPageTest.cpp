/*
 * Drives the antenna model page through its controls and checks the record it builds, byte by byte
 * where the layout matters. A test adds the page, chooses an antenna or clicks a button, and then
 * compares the page's record, the file's stored image, the curves drawn or the messages shown.
 * Calibration dialogs are worked by a script that runs while the dialog is open. Two rounding
 * rules meet here: values from the library are rounded to tenths of a millimetre, values typed in
 * the dialog are truncated.
 */
#include "AntennaPagesFixture.h"

#include "antenna/ModelCalibrationDialog.h"
#include "controls/PictureBox.h"

#include <algorithm>

#include <gmock/gmock.h>

#include <cmath>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The shared helpers read the record under test. In a frequency's block, elements 0 to 2 are the
// north, east and up offsets, and elements 3 to 21 the corrections from 90 down to 0 degrees in
// steps of 5, so an elevation e is element 3 + (90 - e) / 5. Values are tenths of a millimetre.
class AntennaModelPageTest : public AntennaPagesTest {
protected:
    AntennaModelPage& addModelPage(DeviceType type = 0) { return addPage<AntennaModelPage>(type, "Antenna Model"); }

    static ChoiceList& list(AntennaModelPage& page, const std::string& id) { return page.control<ChoiceList>(id); }
    static int block(const AntennaModelPage& page, int frequency, int element)
    {
        // The cast reads the field's 16 bits as signed, so 0xFFFC comes out as -4.
        return static_cast<std::int16_t>(RecordCatalog::integer(
            frequency == 0 ? FieldId::ModelL1Block : FieldId::ModelL2Block, page.record(), element));
    }
    static std::string setName(const AntennaModelPage& page)
    {
        // Read as a C string from byte 54, so it relies on a zero byte after the name.
        return reinterpret_cast<const char*>(page.record().data() + 54);
    }
    // A view only, not a copy: take the bytes out before the file changes.
    std::span<const std::uint8_t> stored() const { return file.raw().image(rt::kCustomAntennaModel, 0); }
};

TEST_F(AntennaModelPageTest, NewRoverModelOfACalibratedAntennaIsFilledFromNgs)
{
    auto& page = addModelPage();
    EXPECT_EQ(page.title(), "Antenna Model - rover");
    // The first antenna is chosen: the record holds what the page shows.
    EXPECT_EQ(selected(list(page, "antennaType")), "AERAT2775_150");
    // The name is 16 columns of antenna code, padded with blanks, followed by the four-letter
    // radome; an antenna without one gets NONE.
    EXPECT_EQ(RecordCatalog::text(FieldId::ModelRinexName, page.record()), "AERAT2775_150   NONE");
    // Byte 3 is 3 for a model with both frequencies; the L1-only antenna in a later test gives 1.
    EXPECT_EQ(page.record()[3], 3);
    ASSERT_TRUE(list(page, "antennaType").chooseText("AERAT2775_159 SPKE"));
    EXPECT_THAT(itemTexts(list(page, "antennaSet")), ElementsAre("NGS"));
    EXPECT_TRUE(list(page, "antennaSet").isEnabled());
    EXPECT_EQ(page.record()[1], 151);
    EXPECT_EQ(page.record()[3], 3);
    EXPECT_EQ(setName(page), "NGS");
    EXPECT_TRUE(page.control<Button>("l1Calibration").isEnabled());
    EXPECT_TRUE(page.control<Button>("l2Calibration").isEnabled());
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

// The values of the NGS entries written out as the page must store them, from the file's own text.
TEST_F(AntennaModelPageTest, SavedRecordsOfNgsAntennasAreByteForByteTheFileValues)
{
    const auto lines = [] {
        std::vector<std::string> all;
        std::istringstream in(readText(kNgsPath));
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }();
    // The two names differ because the type list shows a single blank before the radome, while the
    // file keeps it at a fixed column.
    struct Antenna {
        const char* name;   // in the type list
        const char* rinex;  // the first 16 columns and the radome, as the file writes them
    };
    for (const Antenna& a : {Antenna{"AERAT2775_159 SPKE", "AERAT2775_159   SPKE"},
                             Antenna{"TRM41249.00", "TRM41249.00     "}, Antenna{"LEIAR25", "LEIAR25         "}}) {
        SCOPED_TRACE(a.name);
        // "AERAT2775_159   SPKE" splits into the padded code and "SPKE"; the other two entries are
        // exactly 16 columns long and leave the radome empty.
        const std::string code = std::string(a.rinex).substr(0, 16);
        const std::string radome = std::string(a.rinex).substr(16);
        auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.compare(0, 16, code) == 0 && (radome.empty() ? l.compare(16, 5, "     ") == 0 || l[20] != ' '
                                                                  : l.compare(16, 4, radome) == 0);
        });
        ASSERT_NE(at, lines.end());
        std::vector<double> numbers;  // L1 offsets, 19 corrections, L2 offsets, 19 corrections
        // The six lines after the heading hold both frequencies. Each has 3 offsets and 19
        // corrections, so 2 * 22 = 44 numbers are expected.
        for (int k = 1; k <= 6; ++k) {
            std::istringstream words(*(at + k));
            for (double v; words >> v;)
                numbers.push_back(v);
        }
        ASSERT_EQ(numbers.size(), 44u);

        // Starts as zeros, so the final comparison also demands that bytes not set below are zero
        // in the saved record.
        std::vector<std::uint8_t> expected(197, 0);
        expected[0] = 35;
        expected[1] = 151;
        expected[2] = 1;
        expected[3] = 3;
        const std::string rinex = code + (radome.empty() ? "NONE" : radome);
        std::copy(rinex.begin(), rinex.end(), expected.begin() + 5);
        const std::string set = "NGS";
        std::copy(set.begin(), set.end(), expected.begin() + 54);
        // Big-endian, high byte first; a negative value is stored in two's complement, so -4
        // becomes FF FC.
        auto put = [&](std::size_t offset, long value) {
            expected[offset] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
            expected[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
        };
        for (int f = 0; f < 2; ++f) {
            const double* v = numbers.data() + f * 22;  // north, east, up, then 90 ... 0 degrees
            // A block is 22 values of two bytes, so L1 starting at 65 ends where L2 starts: 65 +
            // 44 = 109.
            const std::size_t base = f == 0 ? 65 : 109;
            for (std::size_t i = 0; i < 3; ++i)
                put(base + 2 * i, std::lround(v[i] * 10));
            // Unmeasured zeros at 0 and 5 degrees take the 10-degree value.
            const bool unmeasured = v[3 + 18] == 0.0 && v[3 + 17] == 0.0;
            for (std::size_t slot = 0; slot < 19; ++slot) {
                // Slots 17 and 18 borrow index 16, the 10-degree value; the slots above keep their
                // own.
                const double c = unmeasured && slot > 16 ? v[3 + 16] : v[3 + slot];
                // The corrections follow the three offsets, which take the first 6 bytes of the
                // block.
                put(base + 6 + 2 * slot, std::lround(c * 10));
            }
        }

        auto& page = addModelPage();
        ASSERT_TRUE(list(page, "antennaType").chooseText(a.name));
        AntennaRecord antenna;
        // The file's text does not give the antenna's id, so it is looked up in the library under
        // the same 20-column name.
        ASSERT_EQ(antennas->antennaByRinexName(rinex, antenna), 0);
        put(31, antenna.typeId);
        // The comparison is with the file's image, not the page's record, so the page is left
        // first.
        leave();
        const auto bytes = stored();
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
        // Each round adds a page of its own, so the window is closed and the file's presence flags
        // are put back before the next antenna.
        window.reset();
        file.restorePresence();
    }
}

TEST_F(AntennaModelPageTest, CorrectionsFrom10To80DegreesFillTheSlotsBeyond)
{
    options.internalOnly = true;  // antenna 97 chosen by hand
    auto& page = addModelPage();
    ASSERT_TRUE(list(page, "antennaType").chooseText("Veradyn H-series integrated antenna"));
    EXPECT_THAT(itemTexts(list(page, "antennaSet")), ElementsAre("Veradyn"));
    EXPECT_EQ(page.record()[1], 107);  // L1 only
    EXPECT_EQ(page.record()[3], 1);
    EXPECT_EQ(block(page, 0, 0), 13);   // 1.25 mm north, half away from zero
    EXPECT_EQ(block(page, 0, 1), -4);   // -0.35 mm
    EXPECT_EQ(block(page, 0, 2), 601);  // 60.05 mm
    // Slots for 90, 85 take the 80-degree value; 5 and 0 the 10-degree value.
    std::vector<int> slots;
    for (int slot = 0; slot < 19; ++slot)
        slots.push_back(block(page, 0, 3 + slot));
    // Slot 2 is 80 degrees, and its 160 is repeated in slots 0 and 1. Slot 16 is 10 degrees, and
    // its 13 is repeated in slots 17 and 18.
    EXPECT_THAT(slots, ElementsAre(160, 160, 160, 150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 13, 13, 13));
    EXPECT_FALSE(page.control<Button>("l2Calibration").isEnabled());
    // The OR is zero only when both bytes are zero.
    EXPECT_EQ(page.record()[29] | page.record()[30], 0);  // bottom of mount: no offset
    EXPECT_EQ(RecordCatalog::text(FieldId::ModelRinexName, page.record()), "VRDH20INT       NONE");
}

TEST_F(AntennaModelPageTest, AnotherMakersAntennaForTheBaseIsReportedByItsRinexName)
{
    auto& page = addModelPage();
    page.control<RadioButton>("base").click();
    EXPECT_EQ(page.title(), "Antenna Model - base");
    EXPECT_TRUE(page.control<CheckBox>("match").isEnabled());
    ASSERT_TRUE(list(page, "antennaType").chooseText("AERAT2775_159 SPKE"));
    // At the base, an antenna of another make is stored with id 0, so the RINEX name below is what
    // identifies it.
    EXPECT_EQ(RecordCatalog::integer(FieldId::ModelAntennaId, page.record()), 0);
    EXPECT_EQ(RecordCatalog::text(FieldId::ModelRinexName, page.record()), "AERAT2775_159   SPKE");
    // The maker's own antenna keeps its id at the base.
    ASSERT_TRUE(list(page, "antennaType").chooseText("Veradyn Q40 integrated antenna"));
    EXPECT_EQ(RecordCatalog::integer(FieldId::ModelAntennaId, page.record()), 121);
    EXPECT_THAT(dialogs.shown, IsEmpty());

    // Opened again, the base model finds its antenna by the RINEX name.
    ASSERT_TRUE(list(page, "antennaType").chooseText("AERAT2775_159 SPKE"));
    page.control<CheckBox>("match").click();
    EXPECT_EQ(page.record()[4], 1);
    leave();
    posts.runPending();  // the relabel
    // The entry is looked up under its new title, so the posted relabel has to run first.
    ASSERT_GE(find(window->contentsList(), "Antenna Model - base"), 0);
    window->contentsList().click(find(window->contentsList(), "Antenna Model - base"));
    // The page is fetched again after reopening instead of reusing the earlier reference. The cast
    // relies on the click having opened a model page.
    auto& again = *static_cast<AntennaModelPage*>(window->currentPage());
    EXPECT_EQ(selected(list(again, "antennaType")), "AERAT2775_159 SPKE");
    EXPECT_TRUE(again.control<CheckBox>("match").isChecked());
}

// Device type 10 has a fixed antenna, so the list is locked for the rover and open for the base.
// The antenna chosen at the base must not stay behind when the page goes back to the rover.
TEST_F(AntennaModelPageTest, RestrictedRoverShowsItsOwnAntennaOnly)
{
    auto& page = addModelPage(10);  // Q40: antenna 121
    EXPECT_EQ(page.chosenAntenna(), 121);
    EXPECT_EQ(selected(list(page, "antennaType")), "Veradyn Q40 integrated antenna");
    EXPECT_FALSE(list(page, "antennaType").isEnabled());
    EXPECT_EQ(RecordCatalog::integer(FieldId::ModelAntennaId, page.record()), 121);
    EXPECT_FALSE(page.control<Button>("l1Calibration").isEnabled());
    // For the base the choice is open again; back at the rover the own antenna returns.
    page.control<RadioButton>("base").click();
    EXPECT_TRUE(list(page, "antennaType").isEnabled());
    ASSERT_TRUE(list(page, "antennaType").chooseText("AERAT2775_150"));
    page.control<RadioButton>("rover").click();
    EXPECT_FALSE(list(page, "antennaType").isEnabled());
    EXPECT_EQ(page.chosenAntenna(), 121);
}

TEST_F(AntennaModelPageTest, DefaultModelLocksTheChoices)
{
    auto& page = addModelPage();
    ASSERT_TRUE(list(page, "antennaType").chooseText("AERAT2775_159 SPKE"));
    page.control<RadioButton>("defaultModel").click();
    // Byte 4 holds the choice: 255 for the default model, 0 for this model, and 1 when the match
    // box is ticked, as the base test checks.
    EXPECT_EQ(page.record()[4], 255);
    for (const char* id : {"antennaType", "antennaSet"})
        EXPECT_FALSE(list(page, id).isEnabled()) << id;
    EXPECT_FALSE(page.control<Button>("l1Calibration").isEnabled());
    page.control<RadioButton>("thisModel").click();
    EXPECT_EQ(page.record()[4], 0);
    EXPECT_TRUE(list(page, "antennaType").isEnabled());
    EXPECT_TRUE(page.control<Button>("l1Calibration").isEnabled());
}

TEST_F(AntennaModelPageTest, CalibrationDialogStoresTenthsTruncated)
{
    auto& page = addModelPage();
    ASSERT_TRUE(list(page, "antennaType").chooseText("AERAT2775_159 SPKE"));
    // Leaving and reopening gives a page without pending changes, so isModified() below reflects
    // the dialog alone.
    leave();
    ASSERT_GE(find(window->contentsList(), "Antenna Model - rover"), 0);
    window->contentsList().click(find(window->contentsList(), "Antenna Model - rover"));
    auto& again = *static_cast<AntennaModelPage*>(window->currentPage());
    ASSERT_FALSE(again.isModified());

    // Cancel changes nothing.
    modal.script = [](PageDialog& d) {
        d.panel().get<TextField>("north").setText("9");
        d.cancel();
    };
    again.control<Button>("l1Calibration").click();
    EXPECT_FALSE(again.isModified());

    std::string shownNorth, shownAfter;
    modal.script = [&](PageDialog& d) {
        EXPECT_EQ(d.caption(), "L1 Model Calibration");
        shownNorth = d.panel().get<TextField>("north").text();
        d.panel().get<TextField>("bias85").setText("x");
        // The script goes on after the refusal, replaces the bad text and confirms again.
        d.ok();  // refused: the dialog stays open
        EXPECT_FALSE(d.hasEnded());
        d.panel().get<TextField>("bias85").setText("1.25");
        d.panel().get<TextField>("bias0").setText("-2.3");
        d.ok();
    };
    again.control<Button>("l1Calibration").click();
    EXPECT_EQ(shownNorth, "0.4");
    // The limits are those of a signed 16-bit count of tenths: -32768 / 10 and 32767 / 10.
    EXPECT_EQ(dialogs.lastText(), "Please enter a number between -3276.8 and 3276.7.");
    // 85 degrees is element 3 + 1 = 4. Typed values are truncated, so 1.25 gives 12, where
    // rounding would give 13.
    EXPECT_EQ(block(again, 0, 4), 12);   // 1.25 mm
    // 0 degrees is element 3 + 18 = 21. -2.3 has no exact binary form, and truncation must not
    // lose a tenth because of that.
    EXPECT_EQ(block(again, 0, 21), -23);  // -2.3 mm, not -22
    EXPECT_TRUE(again.isModified());
    // Once values are edited by hand, the set no longer carries the name NGS.
    EXPECT_EQ(setName(again), "RGW");

    modal.script = [&](PageDialog& d) {
        shownAfter = d.panel().get<TextField>("bias85").text();
        d.cancel();
    };
    again.control<Button>("l1Calibration").click();
    // The dialog shows what the record holds, 12 tenths, and not the 1.25 typed before.
    EXPECT_EQ(shownAfter, "1.2");
}

// The curves a picture holds: the points of a shape, as (elevation, millimetres).
std::vector<PicturePoint> pointsOf(const Picture& picture, const std::string& shape)
{
    // A missing shape gives an empty list, so a test fails on the size instead of following a null
    // pointer.
    const PictureShape* found = picture.find(shape);
    return found != nullptr ? found->points : std::vector<PicturePoint>{};
}

std::vector<double> elevationsOf(const std::vector<PicturePoint>& points)
{
    std::vector<double> out;
    for (const auto& p : points)
        out.push_back(p.x);
    return out;
}

TEST_F(AntennaModelPageTest, CurvesShowEverySlotAndWhichTheLibraryFilled)
{
    options.internalOnly = true;
    auto& page = addModelPage();
    ASSERT_TRUE(list(page, "antennaType").chooseText("Veradyn H-series integrated antenna"));
    const Picture& picture = page.control<PictureBox>("phaseCentreCurves").picture();
    // One point per slot, 90 to 0 degrees, with the block's values in millimetres.
    const auto l1 = pointsOf(picture, "L1");
    ASSERT_EQ(l1.size(), 19u);
    for (int slot = 0; slot < 19; ++slot) {
        // Slot 9, for example, is 90 - 45 = 45 degrees.
        EXPECT_EQ(l1[static_cast<std::size_t>(slot)].x, 90 - 5 * slot);
        EXPECT_DOUBLE_EQ(l1[static_cast<std::size_t>(slot)].y, block(page, 0, 3 + slot) * 0.1);
    }
    // The model ran from 10 to 80 degrees: the slots beyond are drawn as not measured.
    EXPECT_THAT(elevationsOf(pointsOf(picture, "L1 not measured")), ElementsAre(90, 85, 5, 0));
    // The 19 slots less the 4 not measured.
    EXPECT_EQ(pointsOf(picture, "L1 measured").size(), 15u);
    EXPECT_EQ(picture.find("L2"), nullptr);  // an L1 model
    EXPECT_NE(picture.description.find("not measured at 90, 85, 5, 0 degrees"), std::string::npos)
        << picture.description;

    // A dual-frequency antenna: two curves; NGS measured every slot.
    ASSERT_TRUE(list(page, "antennaType").chooseText("AERAT2775_159 SPKE"));
    const Picture& both = page.control<PictureBox>("phaseCentreCurves").picture();
    EXPECT_EQ(pointsOf(both, "L2").size(), 19u);
    // Element 3 is the first correction, at 90 degrees, and so belongs to point 0 of the curve.
    EXPECT_DOUBLE_EQ(pointsOf(both, "L2")[0].y, block(page, 1, 3) * 0.1);
    // NGS's file runs down to 10 degrees only.
    EXPECT_THAT(elevationsOf(pointsOf(both, "L2 not measured")), ElementsAre(5, 0));
}

TEST_F(AntennaModelPageTest, CalibrationDialogCurvesFollowTheFields)
{
    options.internalOnly = true;
    auto& page = addModelPage();
    ASSERT_TRUE(list(page, "antennaType").chooseText("Veradyn H-series integrated antenna"));
    // Declared outside the script because the curves belong to the dialog; the points are copied
    // out while it is open.
    std::vector<PicturePoint> typed, afterBadText;
    std::vector<double> unmeasured;
    modal.script = [&](PageDialog& d) {
        // A cast to a reference throws when another kind of dialog opens, instead of yielding
        // null.
        auto& dialog = dynamic_cast<ModelCalibrationDialog&>(d);
        d.panel().get<TextField>("bias45").type("7.5");
        typed = pointsOf(dialog.curves().picture(), "L1");
        unmeasured = elevationsOf(pointsOf(dialog.curves().picture(), "L1 not measured"));
        d.panel().get<TextField>("bias45").type("7.5x");
        afterBadText = pointsOf(dialog.curves().picture(), "L1");
        d.cancel();
    };
    page.control<Button>("l1Calibration").click();
    ASSERT_EQ(typed.size(), 19u);
    // (90 - 45) / 5 = 9.
    EXPECT_DOUBLE_EQ(typed[9].y, 7.5);  // 45 degrees, as typed
    EXPECT_THAT(unmeasured, ElementsAre(90, 85, 5, 0));
    // A field without a number leaves a gap in the curve.
    EXPECT_EQ(afterBadText.size(), 18u);
    EXPECT_EQ(std::count_if(afterBadText.begin(), afterBadText.end(), [](auto p) { return p.x == 45; }), 0);
}

TEST_F(AntennaModelPageTest, WithoutTheLibraryThePageStillWorks)
{
    // Loading files that do not exist still yields a library object, one that offers no antennas.
    antennas = CalibrationFileLibrary::load({"/nonexistent/catalogue.txt", {"/nonexistent/ngs.pcv"}});
    // The registry is built with a pointer to the library, so it has to be made again after the
    // replacement and before the window opens.
    registry = standardPageRegistry(antennas.get());
    // A stored rover model of an antenna the library cannot find.
    prepareFetchedFile(0);
    CustomAntennaModelImage record = RecordCatalog::defaultImage<CustomAntennaModelImage>(rt::kCustomAntennaModel, 0);
    // The record names an antenna by id, which the empty library cannot resolve; opening its page
    // therefore brings up the message checked below.
    RecordCatalog::setInteger(FieldId::ModelAntennaId, record, 1002);
    file.writeRecord(recordtype::kCustomAntennaModel, 0, record);
    // Marks the record as present, so that the window lists a page for it.
    file.setPresence(rt::kCustomAntennaModel, 0, true);
    auto& w = open(OpenMode::FromReceiver);
    ASSERT_GE(find(w.contentsList(), "Antenna Model - rover"), 0);
    w.contentsList().click(find(w.contentsList(), "Antenna Model - rover"));
    auto& page = *static_cast<AntennaModelPage*>(w.currentPage());
    EXPECT_EQ(dialogs.lastText(), "Unable to obtain info on the selected antenna.");
    EXPECT_EQ(dialogs.shown.back().caption, "Antenna Error");
    // The page still opens after the message, with both lists empty and nothing to calibrate.
    EXPECT_THAT(itemTexts(list(page, "antennaType")), IsEmpty());
    EXPECT_THAT(itemTexts(list(page, "antennaSet")), IsEmpty());
    EXPECT_FALSE(list(page, "antennaSet").isEnabled());
    EXPECT_FALSE(page.control<Button>("l1Calibration").isEnabled());
}

}  // namespace
}  // namespace rigwell::test
