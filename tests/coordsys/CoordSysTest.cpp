/*
 * Checks how coordinate system records become CSIB blocks and whether a receiver can use them: the
 * version field is read from raw bytes, result codes are turned into texts, and CoordSys is asked
 * to write blocks and to judge records. The fixture joins a factory, scripted dialogs and one
 * CoordSys, so a test can replace the CSIB component, attach a record and then read the outcome
 * from return values, errorText, flags and the dialogs shown. A record has to be attached before
 * any of these questions is asked. Tests with several records build a new CoordSys for each one
 * over the same factory.
 */
#include "CoordSysFixtures.h"
#include "coordsys/CsResultText.h"
#include "coordsys/CsibVersionField.h"
#include "coordsys/LoadedCoordinateSystem.h"
#include "cscomponents/proj/CsdRegistry.h"
#include "base/SettingsEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace rigwell::test {
namespace {

using namespace rigwell::cs;

// Makes a 24-byte block that is zero except for the version, stored as a double in bytes 8 to 15.
// The loop takes the lowest byte of the bit pattern first and puts it at offset 8 for little
// endian or at offset 15 for big endian. For example, 20.0 has the bits 0x4034000000000000, so the
// big endian block has 0x40 at offset 8 and 0x34 at offset 9.
std::vector<std::uint8_t> blockWithVersion(double version, bool littleEndian)
{
    std::vector<std::uint8_t> block(24, 0);
    auto bits = std::bit_cast<std::uint64_t>(version);
    for (std::size_t i = 0; i < 8; ++i)
        block[8 + (littleEndian ? i : 7 - i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    return block;
}

// Both limits are valid themselves: 1.0 and 20.0 are read, while 0.5 and 20.5 give version 0. An
// invalid field also reports littleEndian as false, even when the block was written in little
// endian order.
TEST(CsibVersionField, ReadsEitherByteOrderWithinOneToTwenty)
{
    struct Case {
        double stored;
        bool littleEndian;
        CsibVersionField expected;
    } cases[] = {
        {20.0, false, {20.0, false}}, {1.0, false, {1.0, false}}, {10.5, true, {10.5, true}},
        {20.5, false, {0.0, false}},  {20.5, true, {0.0, false}}, {0.5, false, {0.0, false}},
    };
    for (const auto& c : cases) {
        auto field = readCsibVersionField(blockWithVersion(c.stored, c.littleEndian));
        EXPECT_EQ(field.version, c.expected.version) << c.stored;
        EXPECT_EQ(field.littleEndian, c.expected.littleEndian) << c.stored;
    }
    // Fifteen bytes end one short of the field's last byte at offset 15, so the reader has to
    // answer 0 instead of reading past the end.
    EXPECT_EQ(readCsibVersionField(std::vector<std::uint8_t>(15, 0)).version, 0.0);
}

TEST(CsibVersionField, PageShowsAnInvalidFieldAsVersionZero)
{
    TestFactory factory;
    ScriptedDialogs dialogs;
    MemoryFileSystem files;
    LoadedCoordinateSystem page(factory, dialogs, files);
    // The version 20.5 lies outside the range, so the page holds version 0 and says so in a
    // message without a caption.
    page.takeNewCsib(CsibSource::Selection, true, blockWithVersion(20.5, false), {}, false);
    EXPECT_EQ(page.csibVersion(), 0.0);
    EXPECT_EQ(dialogs.lastText(), kInvalidCsibVersionMessage);
    EXPECT_EQ(dialogs.shown.back().caption, "");
    // A valid block taken afterwards replaces the invalid state, so version 0 does not stick to
    // the page.
    page.takeNewCsib(CsibSource::Selection, true, blockWithVersion(20.0, false), {}, false);
    EXPECT_EQ(page.csibVersion(), 20.0);
    EXPECT_FALSE(page.littleEndian());
}

TEST(ResultText, GroupsSharedTextsAndUnknownCodes)
{
    // Two different codes share one text. The literal comparison that follows pins down what that
    // text is.
    EXPECT_EQ(resultText(code(0x80041A24), 1.0), resultText(code(0x80041A0C), 1.0));
    EXPECT_EQ(resultText(code(0x80041A24), 1.0),
              "Unable to extract a Coordinate System from the DC file because: Failed to read CSIB.");
    // The version appears in the texts about writing, with two decimals: 1.4 becomes "1.40".
    EXPECT_EQ(resultText(kCsibProjection, 1.4),
              "CSIB write as version 1.40 failed:\nThe CSIB version cannot represent the selected Coordinate System's "
              "projection.");
    // The space at the end belongs to the expected text.
    EXPECT_EQ(resultText(code(0x80041A02), 1.0),
              "Unable to extract a Coordinate System from the DC file because: E_DC2IREC_NOT_WGS_ELLIPSOID ");
    EXPECT_EQ(resultText(kSiteExists, 1.0), "This site definition already exists in the database.");
    // A code without a text of its own is shown as its number in eight hexadecimal digits.
    EXPECT_EQ(resultText(code(0x81234567), 1.0), "Coordinate System Component - unhandled error 81234567.");
}

struct CoordSysTest : ::testing::Test {
    TestFactory factory;
    ScriptedDialogs dialogs;
    // Members are initialised in the order of their declaration, so system has to stay below the
    // factory and dialogs it is built from.
    CoordSys system{factory, dialogs};

    // Makes the factory hand out one shared scripted component whenever a CSIB component is asked
    // for. The caller keeps the same object, so it can change answer or size between calls and the
    // next call sees the change. The tests call this before they attach a record.
    std::shared_ptr<ScriptedCsib> scriptCsib()
    {
        auto csib = std::make_shared<ScriptedCsib>();
        factory.replaced[kProgIdCsib] = [csib] { return csib; };
        return csib;
    }
};

TEST_F(CoordSysTest, PartialSuccessIsNotedAlthoughTheWriteSucceeds)
{
    auto z = zone();
    // Version 1.0 cannot hold a valid region, and this is the one loss the test provokes.
    z->setValidRegion(ValidRegion{{51.0, 53.0, 8.0, 10.0}, true});
    ASSERT_TRUE(system.attachRecord(unopenedDatabase(), z));
    EXPECT_TRUE(system.canWriteAs(1.0));
    // The note stands in errorText although canWriteAs returned true, so a text there does not by
    // itself mean failure. The return value decides.
    EXPECT_EQ(system.errorText(), "Partial Success extracting CSIB: CSIB write as version 1.00 failed:\nThe CSIB "
                                  "version cannot represent the selected Coordinate System's 'Valid Regions'.");
    std::vector<std::uint8_t> block;
    EXPECT_TRUE(system.GetCSIBBlob(1.0, block));
    // A partial success still delivers a block, with the requested version in its version field.
    EXPECT_EQ(readCsibVersionField(block).version, 1.0);
}

TEST_F(CoordSysTest, RefusedVersionNamesItAndBecomesNotCompatible)
{
    scriptCsib()->answer = false;
    ASSERT_TRUE(system.attachRecord(unopenedDatabase(), zone()));
    // The scripted component refuses, and canWriteAs turns this into a text that names the version
    // and into its own result code.
    EXPECT_FALSE(system.canWriteAs(1.0));
    EXPECT_EQ(system.errorText(), "Coordinate System is not version (CSIB) 1.00 compatible");
    EXPECT_EQ(system.lastCode(), kCsibNotCompatible);
    // The three marker bytes show whether a failed call touches the caller's block. They have to
    // come back unchanged.
    std::vector<std::uint8_t> block{1, 2, 3};
    EXPECT_FALSE(system.GetCSIBBlob(1.0, block));
    // The failed extraction replaces the earlier text with one that gives the reason as a bare
    // hexadecimal code.
    EXPECT_EQ(system.errorText(), "GetCSIBBlobVariant Failed! Reason 8115000b");
    EXPECT_EQ(block, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(CoordSysTest, BlobOf32767BytesIsTakenAnd32768Refused)
{
    auto csib = scriptCsib();
    ASSERT_TRUE(system.attachRecord(unopenedDatabase(), zone()));
    // Starting with one byte shows that a successful call replaces the block's content and size
    // instead of appending.
    std::vector<std::uint8_t> block{7};
    csib->size = 32767;
    EXPECT_TRUE(system.GetCSIBBlob(10.5, block));
    EXPECT_EQ(block.size(), 32767u);
    EXPECT_TRUE(dialogs.shown.empty());

    csib->size = 32768;
    EXPECT_FALSE(system.GetCSIBBlob(10.5, block));
    // The block still has the size from the successful call before, because the refused call
    // leaves it alone.
    EXPECT_EQ(block.size(), 32767u);
    // The refusal shows two messages in a fixed order: first the warning about the size, without a
    // caption, then a plain error that names the function. ASSERT stops the test here if there are
    // fewer, since both are read by index.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Unable to extract CSIB blob - size will be too large!");
    EXPECT_EQ(dialogs.shown[0].caption, "");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.shown[1].text, "Error!");
    EXPECT_EQ(dialogs.shown[1].caption, "In GetCSIBBlob");
    EXPECT_EQ(system.errorText(), "Unable to process CoordSys (CSIB extraction error):\n" +
                                      resultText(kOutOfMemory, 10.5));
}

TEST_F(CoordSysTest, ConstantSeparationOnlyUnderTheNewCsib)
{
    auto z = zone();
    z->setGeoid(constantSeparation());
    ASSERT_TRUE(system.attachRecord(unopenedDatabase(), z));
    EXPECT_EQ(system.geoidKind(), kGeoidConstantSeparation);
    // The second argument selects the rules of the new CSIB. The same attached record is judged
    // twice, and the refusal under the old rules must not prevent acceptance under the new ones.
    EXPECT_FALSE(system.checkReceiverSupport(false, false));
    EXPECT_EQ(system.errorText(), "Coordinate System in DC file contains an unsupported geoid: Constant Separation");
    EXPECT_TRUE(system.checkReceiverSupport(false, true));
    EXPECT_TRUE(system.accepted());
    // A constant separation needs no grid, so the flag for a grid geoid stays off.
    EXPECT_FALSE(system.flags().hasGridGeoid);
}

// A zone that reports another projection kind than its parameters belong to (no component makes
// kinds outside the catalog).
class KindOverride : public IRecord, public ICoordinateSystem, public IZone {
public:
    KindOverride(std::shared_ptr<ZoneRecord> inner, std::int32_t kind) : inner_(std::move(inner)), kind_(kind) {}
    std::uint32_t kindFlags() const override { return kZoneFlag; }
    std::string name() const override { return inner_->name(); }
    HResult setName(const std::string& n) override { return inner_->setName(n); }
    std::string shortName() const override { return inner_->shortName(); }
    HResult setShortName(const std::string& n) override { return inner_->setShortName(n); }
    // The copy is wrapped again with the same kind, because a bare clone of the inner zone would
    // report its real projection kind. The cast relies on a ZoneRecord cloning itself as a
    // ZoneRecord.
    std::shared_ptr<IRecord> clone() const override
    {
        return std::make_shared<KindOverride>(std::static_pointer_cast<ZoneRecord>(inner_->clone()), kind_);
    }
    // The comparison itself succeeds and always finds a difference, even between a record and
    // itself.
    CsResult<bool> isEqual(const IRecord&) const override { return {kOk, false}; }
    const ICoordinateSystem* asCoordinateSystem() const override { return this; }
    const IZone* asZone() const override { return this; }
    // The parameters stay those of the real zone. inner_ points to a non-const record, so as_const
    // is needed to keep the call on the const overload.
    const IAZIParameters* asZoneParameters() const override { return std::as_const(*inner_).asZoneParameters(); }
    CsResult<RecordPtr> datum() const override { return inner_->datum(); }
    HResult setDatum(RecordPtr d) override { return inner_->setDatum(d); }
    CsResult<RecordPtr> geoid() const override { return inner_->geoid(); }
    HResult setGeoid(RecordPtr g) override { return inner_->setGeoid(g); }
    ValidRegion validRegion() const override { return inner_->validRegion(); }
    HResult setValidRegion(const ValidRegion& r) override { return inner_->setValidRegion(r); }
    std::string groupName() const override { return inner_->groupName(); }
    HResult setGroupName(const std::string& g) override { return inner_->setGroupName(g); }
    std::int32_t projectionKind() const override { return kind_; }
    std::string projectionName() const override { return "Other"; }
    // Area of use and code are placeholders: the getters give an empty text and 0, and the setters
    // report success but keep nothing.
    std::string areaOfUse() const override { return {}; }
    HResult setAreaOfUse(const std::string&) override { return kOk; }
    std::int32_t code() const override { return 0; }
    HResult setCode(std::int32_t) override { return kOk; }

private:
    std::shared_ptr<ZoneRecord> inner_;
    std::int32_t kind_;
};

TEST_F(CoordSysTest, NewCsibTakesProjectionKinds2049To2068But2061And2063)
{
    scriptCsib();  // every version writes: only the projection rule decides
    // The cases take both ends of the range, the two gaps inside it and the nearest kinds outside,
    // 2048 and 2069.
    const std::pair<std::int32_t, bool> cases[] = {
        {2049, true}, {2068, true}, {2061, false}, {2063, false}, {2069, false}, {2048, false}};
    for (auto [kind, passes] : cases) {
        // A new CoordSys for each kind keeps the error text of one case out of the next.
        CoordSys check(factory, dialogs);
        ASSERT_TRUE(check.attachRecord(unopenedDatabase(), std::make_shared<KindOverride>(zone(), kind)));
        EXPECT_EQ(check.checkReceiverSupport(false, true), passes) << kind;
        if (!passes) {
            EXPECT_EQ(check.errorText(), "The Projection used by the Coordinate System in DC file is not supported on "
                                         "receivers. Please see \"Unsupported Coordinate System\" section in help "
                                         "file.")
                << kind;
        }
    }
}

TEST_F(CoordSysTest, NewCsibRefusalsInOrder)
{
    scriptCsib();
    // Each of the four records differs from a plain zone in a single point, so the text shows
    // which check refused it.
    auto noDatum = zone();
    noDatum->setDatum(nullptr);
    auto gridDatum = zone();
    gridDatum->setDatum(datum(kDatumGrid));
    auto shifted = zone();
    // The name alone is enough for the refusal, and the test creates no such file.
    shifted->setShiftGridName("shift.gsb");
    auto gridGeoid = zone();
    auto geoid = std::make_shared<GeoidRecord>(kGeoidGrid);
    geoid->setName("Sample Geoid");
    gridGeoid->setGeoid(geoid);
    const std::pair<RecordPtr, std::string> cases[] = {
        {noDatum, "No datum could be found for this Coordinate System and therefore this Coordinate System is invalid."},
        {gridDatum, "The Datum used by the Coordinate System in DC file is not supported on receivers. Please see "
                    "\"Unsupported Coordinate System\" section in help file."},
        {shifted, "A Shift-Grid is present, and therefore the Coordinate System in DC file is not supported on "
                  "receivers. Please see \"Unsupported Coordinate System\" section in help file."},
        {gridGeoid, "Coordinate System in DC file contains an unsupported geoid: Sample Geoid type 401"},
    };
    for (const auto& [record, text] : cases) {
        CoordSys check(factory, dialogs);
        // Attaching succeeds even for the zone without a datum. Such obstacles come to light only
        // when receiver support is checked.
        ASSERT_TRUE(check.attachRecord(unopenedDatabase(), record));
        EXPECT_FALSE(check.checkReceiverSupport(false, true));
        EXPECT_EQ(check.errorText(), text);
    }
}

TEST_F(CoordSysTest, OldCsibNeedsTheAdjustmentForAnAdjustedSite)
{
    ASSERT_TRUE(system.attachRecord(unopenedDatabase(), site(zone(), adjustment(1.0001, 2, 3))));
    EXPECT_TRUE(system.checkReceiverSupport(false, false));
    // The flags are compared as a whole, so a flag that is set in addition fails the test just
    // like a missing one.
    EXPECT_EQ(system.flags(), (CsibCheckFlags{false, true, true, false, true, false}));

    // A site that version 1.0 cannot hold even without its adjustment is refused.
    auto southOriented = zone(kTransverseMercatorSouthOriented);
    southOriented->setOrientation({1, 1, 0, 0, 0, 0, 0});
    CoordSys refused(factory, dialogs);
    ASSERT_TRUE(refused.attachRecord(unopenedDatabase(), site(southOriented, adjustment(1.0001, 2, 3))));
    EXPECT_FALSE(refused.checkReceiverSupport(false, false));
    EXPECT_EQ(refused.errorText(), "Coordinate System in DC file is not supported on receivers. Please see "
                                   "\"Unsupported Coordinate System\" section in help file.");
}

TEST_F(CoordSysTest, GridGeoidExtentsComeFromTheGridFileForADataCollectorZone)
{
    // The random number keeps test runs that share the temporary folder apart.
    auto folder = std::filesystem::temp_directory_path() / ("rigwell-extents-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    {
        auto bytes = gridFile(200, "Folder Grid", {50.5, 51.5, 6.25, 7.75});
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before the grid is read below.
        std::ofstream(folder / "area.sgd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The geoid record names its grid by file name only, so the folder has to come from this
    // setting.
    setting::kGeoidFolder.setValue(factory.settings, folder.string());
    auto z = zone();
    auto geoid = std::make_shared<GeoidRecord>(kGeoidGrid);
    geoid->setName("Folder Grid");
    geoid->setGridFileName("area.sgd");
    z->setGeoid(geoid);
    ASSERT_TRUE(system.attachRecord(unopenedDatabase(), z));
    // With false as the first argument a grid geoid is refused even under the new CSIB. Here it is
    // accepted and its extents are looked up.
    EXPECT_TRUE(system.checkReceiverSupport(true, true));
    EXPECT_TRUE(system.flags().hasGridGeoid);
    EXPECT_TRUE(system.flags().extentsKnown);
    auto held = system.record();
    // The record held by system now carries the extents written into the grid file, latitudes 50.5
    // to 51.5 and longitudes 6.25 to 7.75, marked as present.
    EXPECT_EQ(held->asCoordinateSystem()->validRegion(), (ValidRegion{{50.5, 51.5, 6.25, 7.75}, true}));

    // A zone of the database whose lookup fails cannot be given extents.
    CoordSys lookup(factory, dialogs);
    auto databaseZone = zone(kTransverseMercator, "Germany");
    // This is the same geoid that was accepted above, so the refusal below comes from the zone and
    // not from the grid.
    databaseZone->setGeoid(geoid);
    ASSERT_TRUE(lookup.attachRecord(unopenedDatabase(), databaseZone));
    EXPECT_FALSE(lookup.checkReceiverSupport(true, true));
    EXPECT_NE(lookup.errorText().find("An error has occured in trying to detemine valid extents"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rigwell::test
