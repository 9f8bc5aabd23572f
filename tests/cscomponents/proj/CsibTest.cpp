/*
 * Checks that records written as CSIB blocks read back unchanged, and that writer and reader each
 * refuse what they cannot take. Tests build or load a record, write it at 1.0, 1.1, 1.4 or 10.5,
 * then look at the bytes, the written flag and the code; flag and code are separate because a
 * write can succeed with a notice. The tests of damaged input patch a valid block, so their
 * helpers depend on its layout: a 16-byte header, then sections of one kind byte, a two-byte
 * big-endian length and the payload. The final test drives the stateful component, which needs a
 * mode and a version before it writes.
 */
#include "RecordFixtures.h"
#include "SeededDatabase.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/ISite.h"
#include "cscomponents/proj/CsibCodec.h"
#include "cscomponents/proj/CsibComponent.h"
#include "cscomponents/proj/WorkAreaDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>

namespace rigwell::cs {
namespace {

using test::sampleSite;
using test::sampleZone;

// Header bytes 8 to 15 hold the version as a big-endian double, so the block must have at least 16
// bytes. For 1.0 the field starts 0x3F 0xF0 and the rest is zero.
double versionField(const Bytes& b)
{
    std::uint64_t u = 0;
    // The most significant byte goes in first, so the result does not depend on the byte order of
    // the machine running the test.
    for (int i = 8; i < 16; ++i)
        u = u << 8 | b[static_cast<std::size_t>(i)];
    return std::bit_cast<double>(u);
}

// A geoid is written as part of a site. The site used here has no horizontal adjustment and fits
// every version, so a refusal comes from the geoid alone.
RecordPtr withGeoid(RecordPtr geoid)
{
    auto site = sampleSite(false);
    site->setGeoid(std::move(geoid));
    return site;
}

// The data is filler; only its size matters. Each extra byte of it makes the block one byte
// longer, which the block size test uses to hit the limit exactly.
RecordPtr embeddedSubgrid(std::size_t size)
{
    auto geoid = std::make_shared<GeoidRecord>(kGeoidGrid);
    geoid->setName("Subgrid");
    geoid->addEmbeddedData(kGeoidGridDataName, Bytes(size, 0x5A));
    return withGeoid(geoid);
}

TEST(Csib, RoundTripsAtEveryVersionThatHoldsTheRecordAndRefusesTheOthers)
{
    struct Case {
        const char* what;
        std::function<RecordPtr()> make;
        // Must stay in the order of the versions array below, as one index runs through both.
        bool holds[4];  // 1.0, 1.1, 1.4, 10.5
    };
    // Records come from functions, so each version starts with a fresh one and nothing a write
    // might do to a record can carry over into the next round.
    const Case cases[] = {
        {"zone", [] { return sampleZone(); }, {true, true, true, true}},
        {"zone-based site", [] { return sampleSite(false); }, {true, true, true, true}},
        {"adjusted site", [] { return sampleSite(true); }, {false, false, true, true}},
        {"grid geoid", [] { return withGeoid(test::gridGeoid("EGM96.sgd")); }, {false, true, true, true}},
        {"constant separation",
         [] {
             auto g = std::make_shared<GeoidRecord>(kGeoidConstantSeparation);
             g->setName("Constant");
             g->setSeparation(47.25);
             return withGeoid(g);
         },
         {false, false, true, true}},
        {"embedded subgrid", [] { return embeddedSubgrid(1026); }, {false, false, false, true}},
    };
    const double versions[] = {1.0, 1.1, 1.4, 10.5};
    for (const auto& c : cases) {
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(versions[v]));
            RecordPtr record = c.make();
            auto written = CsibCodec::write(*record, versions[v]);
            // A fatal check, because the rest of the round reads the bytes, which are of use only
            // after a successful write.
            ASSERT_EQ(written.written, c.holds[v]);
            if (!c.holds[v]) {
                EXPECT_EQ(written.code, kCsibNotCompatible);
                continue;
            }
            EXPECT_EQ(written.code, kOk);
            // Exact comparison of doubles is right here: the version is stored bit for bit, not
            // computed.
            EXPECT_EQ(versionField(written.bytes), versions[v]);
            RecordPtr back;
            ASSERT_EQ(CsibCodec::read(written.bytes, back), kOk);
            EXPECT_EQ(back->kindFlags(), record->kindFlags());
            // The name needs its own check, since isEqual can hold for two sites whose names
            // differ.
            EXPECT_EQ(back->name(), record->name());
            EXPECT_TRUE(back->isEqual(*record).value);
            EXPECT_EQ(CsibCodec::write(*back, versions[v]).bytes, written.bytes);  // exact both ways
        }
    }
}

// The three outcomes of a write are kept apart here: 1.0 still writes the zone but reports what it
// left out, while 1.4 writes all of it and returns kOk. A caller that treats any code other than
// kOk as a failure would throw away a usable block.
TEST(Csib, AVersionThatCannotHoldTheValidRegionWritesWithANotice)
{
    auto zone = sampleZone();
    // Extents are in degrees, in the order minimum latitude, maximum latitude, minimum longitude,
    // maximum longitude; the flag marks the region as set.
    zone->setValidRegion({{47.0, 55.0, 6.0, 15.0}, true});
    auto old = CsibCodec::write(*zone, 1.0);
    ASSERT_TRUE(old.written);
    EXPECT_EQ(old.code, kCsibDropsValidRegion);
    RecordPtr back;
    ASSERT_EQ(CsibCodec::read(old.bytes, back), kOk);
    // The loss must show as an unset region, not as one with zero extents that claims to be set.
    EXPECT_FALSE(back->asCoordinateSystem()->validRegion().set);

    auto newer = CsibCodec::write(*zone, 1.4);
    ASSERT_TRUE(newer.written);
    EXPECT_EQ(newer.code, kOk);
    ASSERT_EQ(CsibCodec::read(newer.bytes, back), kOk);
    EXPECT_EQ(back->asCoordinateSystem()->validRegion(), zone->validRegion());
}

// The two datum kinds are refused even at 10.5, the newest version used here. The other three
// records are refused at an older version and accepted at a later one, which shows that the
// refusal depends on the version and not on the record alone.
TEST(Csib, RefusesWhatNoVersionHolds)
{
    auto gridDatum = sampleZone();
    // The change is made through the pointer the zone hands out, so the test relies on the zone
    // sharing its datum with the caller.
    std::dynamic_pointer_cast<DatumRecord>(gridDatum->datum().value)->setDatumKind(kDatumGrid);
    EXPECT_EQ(CsibCodec::write(*gridDatum, 10.5).code, kCsibGridDatum);
    auto regression = sampleZone();
    std::dynamic_pointer_cast<DatumRecord>(regression->datum().value)->setDatumKind(kDatumMultipleRegression);
    EXPECT_EQ(CsibCodec::write(*regression, 10.5).code, kCsibMultipleRegressionDatum);

    auto nzmg = ZoneRecord::create(kNewZealandMapGrid);
    nzmg->setName("NZMG");
    EXPECT_EQ(CsibCodec::write(*nzmg, 1.4).code, kCsibProjection);
    EXPECT_TRUE(CsibCodec::write(*nzmg, 10.5).written);

    auto shifted = sampleZone();
    shifted->setShiftGridName("shift.grd");
    EXPECT_FALSE(CsibCodec::write(*shifted, 1.4).written);
    EXPECT_TRUE(CsibCodec::write(*shifted, 10.5).written);

    auto reversed = sampleZone();
    // The first two entries alone are enough to make 1.0 refuse the zone; 1.1 takes the same
    // values.
    reversed->setOrientation({1, 1, 0, 0, 0, 0, 0});
    EXPECT_EQ(CsibCodec::write(*reversed, 1.0).code, kCsibAziParameters);
    EXPECT_TRUE(CsibCodec::write(*reversed, 1.1).written);
}

// Two separate reasons lead to the same version limit: a grid unit other than the metre, and a
// projection kind. Each must be refused with its own code at all three older versions, so a caller
// can say what stands in the way.
TEST(Csib, FeetZonesAndKindsReceiversLackNeedVersion10_5)
{
    auto feet = sampleZone();
    // The factor is metres per unit, about 0.3048006. In the size comparison that ends this test
    // the unit costs 3 bytes of section head, 2 of text length, 14 for the characters of this name
    // and 8 for the factor, 27 in all.
    feet->setGridUnit("US survey foot", 1200.0 / 3937.0);
    auto krovak = ZoneRecord::create(kKrovakNorthOriented);
    krovak->setName("Krovak East North");
    // Only the first entry spells out its type; that fixes the element type of the list, and the
    // second entry converts to it.
    for (const auto& [zone, code] : {std::pair<RecordPtr, HResult>{feet, kCsibGridUnit}, {krovak, kCsibProjection}}) {
        SCOPED_TRACE(zone->name());
        for (double older : {1.0, 1.1, 1.4}) {
            auto refused = CsibCodec::write(*zone, older);
            EXPECT_FALSE(refused.written);
            EXPECT_EQ(refused.code, code);
        }
        auto written = CsibCodec::write(*zone, 10.5);
        ASSERT_TRUE(written.written);
        RecordPtr back;
        ASSERT_EQ(CsibCodec::read(written.bytes, back), kOk);
        EXPECT_TRUE(back->isEqual(*zone).value);
        // The unit's name is compared as well as the definition, because a reader could restore
        // the factor and lose the text.
        EXPECT_EQ(back->asZone()->gridUnitName(), zone->asZone()->gridUnitName());
        EXPECT_EQ(CsibCodec::write(*back, 10.5).bytes, written.bytes);
    }
    // A metre zone's block is as it was: the unit has a section of its own.
    EXPECT_EQ(CsibCodec::write(*sampleZone(), 10.5).bytes.size() + 3 + 2 + 14 + 8, CsibCodec::write(*feet, 10.5).bytes.size());
}

// Text lengths take two bytes, so 65535 is the most they can state. A name of 70000 characters
// would wrap to 4464 and the reader would take the remaining characters for other fields; the
// writer has to refuse and return no bytes.
TEST(Csib, TextsAndSectionsLongerThanTheirLengthFieldsAreRefusedNotCut)
{
    auto longName = sampleZone();
    longName->setName(std::string(70000, 'n'));
    auto written = CsibCodec::write(*longName, 10.5);
    EXPECT_FALSE(written.written);
    EXPECT_EQ(written.code, kOutOfMemory);
    EXPECT_TRUE(written.bytes.empty());

    auto notUtf8 = sampleZone();
    // The byte 0xFF occurs nowhere in valid UTF-8. The writer reports it as a bad name, whereas
    // the reader, given such a block, reports a bad format.
    notUtf8->setName("Zone \xFF");
    EXPECT_EQ(CsibCodec::write(*notUtf8, 10.5).code, kInvalidName);
}

// Tests both sides of the limit with blocks that differ by a single byte of embedded data.
TEST(Csib, ABlockNeverExceeds32767Bytes)
{
    // The size with no data is everything around the data. Subtracting it from the limit gives the
    // data size that fills the block to exactly 32767 bytes, and one more byte must fail.
    std::size_t base = CsibCodec::write(*embeddedSubgrid(0), 10.5).bytes.size();
    auto largest = CsibCodec::write(*embeddedSubgrid(CsibCodec::kMaxBlockSize - base), 10.5);
    ASSERT_TRUE(largest.written);
    EXPECT_EQ(largest.bytes.size(), 32767u);
    auto tooLarge = CsibCodec::write(*embeddedSubgrid(CsibCodec::kMaxBlockSize - base + 1), 10.5);
    EXPECT_FALSE(tooLarge.written);
    EXPECT_EQ(tooLarge.code, kOutOfMemory);
}

// The zone section's parameter list in a block: where the count byte and a named pair are.
struct ParameterAt {
    std::size_t zoneLength;  // offset of the zone section's length field
    // A single byte, so adding or removing one parameter is a plain increment or decrement.
    std::size_t count;
    // Points at the two length bytes in front of the name, not at the name itself.
    std::size_t pair;
    // Two length bytes, the name and an eight-byte value.
    std::size_t pairSize;
};

// Works only on the block of a site, where the zone section comes second, and only for a name that
// is present: for an absent one the search ends at the end of the block and the offset is of no
// use.
ParameterAt findParameter(const Bytes& b, const std::string& name)
{
    // Bytes 17 and 18 are the length of the first section's payload. Adding it to the header and
    // the 3-byte section head gives the offset of the zone section's kind byte, and one more gives
    // its length field.
    std::size_t site = 16 + 3 + (std::size_t(b[17]) << 8 | b[18]);  // the zone section follows the site's
    // Puts the length in front of the name, as the block does, so a longer text that merely
    // contains the name does not match.
    auto pattern = [](const std::string& n) {
        Bytes p{static_cast<std::uint8_t>(n.size() >> 8), static_cast<std::uint8_t>(n.size())};
        p.insert(p.end(), n.begin(), n.end());
        return p;
    };
    Bytes first = pattern(kCentralLatitude);  // parameters are written in name order
    Bytes wanted = pattern(name);
    // The count byte sits directly before the first pair, hence the step back by one from where
    // that pair begins.
    auto count = std::search(b.begin(), b.end(), first.begin(), first.end()) - b.begin() - 1;
    auto pair = std::search(b.begin(), b.end(), wanted.begin(), wanted.end()) - b.begin();
    return {site + 1, static_cast<std::size_t>(count), static_cast<std::size_t>(pair), wanted.size() + 8};
}

// A block states its size twice around a parameter: for the whole block at offset 4 and for the
// zone section. Both must follow a change, or the reader would stop at a length that does not fit
// and never reach the check the case is meant for.
void addToLengths(Bytes& b, std::size_t zoneLength, int delta)
{
    for (std::size_t at : {std::size_t{4}, zoneLength}) {
        // Computed as int so that a negative delta works; the two bytes are then stored with the
        // higher one first.
        int v = (b[at] << 8 | b[at + 1]) + delta;
        b[at] = static_cast<std::uint8_t>(v >> 8);
        b[at + 1] = static_cast<std::uint8_t>(v);
    }
}

void removeParameter(Bytes& b, const std::string& name)
{
    // Offsets are taken before the erase. The count and both length fields lie in front of the
    // pair, so they stay valid after it is gone.
    auto at = findParameter(b, name);
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at.pair), b.begin() + static_cast<std::ptrdiff_t>(at.pair + at.pairSize));
    --b[at.count];
    addToLengths(b, at.zoneLength, -static_cast<int>(at.pairSize));
}

void repeatParameter(Bytes& b, const std::string& name)
{
    auto at = findParameter(b, name);
    // A copy is needed because a vector may not insert a range of its own elements.
    Bytes pair(b.begin() + static_cast<std::ptrdiff_t>(at.pair), b.begin() + static_cast<std::ptrdiff_t>(at.pair + at.pairSize));
    // The copy goes right next to the original, so the names stay in order and the repetition is
    // the only thing wrong.
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at.pair), pair.begin(), pair.end());
    ++b[at.count];
    addToLengths(b, at.zoneLength, static_cast<int>(at.pairSize));
}

// Each damaged block but the empty and the oversized one starts from the same good block and gets
// one kind of damage, so the code returned can be tied to that damage.
TEST(Csib, ReadRefusesMalformedBlocks)
{
    const Bytes good = CsibCodec::write(*sampleSite(true), 1.4).bytes;
    auto changed = [&](std::function<void(Bytes&)> change) {
        Bytes b = good;
        change(b);
        return b;
    };
    // Makes the block's own length field true again after bytes were added or cut. Without it, a
    // truncated or extended block would fail on the length, as the case that only drops a byte
    // does.
    auto setLength = [](Bytes& b) {
        b[4] = static_cast<std::uint8_t>(b.size() >> 8);
        b[5] = static_cast<std::uint8_t>(b.size());
    };
    struct Case {
        const char* what;
        Bytes bytes;
        HResult code;
    };
    const Case cases[] = {
        {"empty", {}, kCsibInvalidHeader},
        {"other signature", changed([](Bytes& b) { b[0] = 'X'; }), kCsibInvalidHeader},
        {"length field differs", changed([](Bytes& b) { b.pop_back(); }), kCsibInvalidFormat},
        {"truncated section", changed([&](Bytes& b) { b.resize(b.size() - 3); setLength(b); }), kCsibInvalidFormat},
        {"version 2.0", changed([](Bytes& b) { b[8] = 0x40; b[9] = 0; }), kCsibUnsupported},
        {"little-endian version field", changed([](Bytes& b) { std::reverse(b.begin() + 8, b.begin() + 16); }),
         kCsibUnsupported},
        {"unknown section", changed([&](Bytes& b) { b.insert(b.end(), {9, 0, 0}); setLength(b); }), kCsibInvalidFormat},
        {"too large", [] {
             // Built by hand because the writer refuses to make a block this large. Signature,
             // length and version are filled in, so the size is what remains to be refused.
             Bytes b(40000, 0);
             std::copy_n("RCSB", 4, b.begin());
             b[4] = 40000 >> 8;
             b[5] = 40000 & 0xFF;
             b[6] = 2;
             b[7] = 1;
             b[8] = 0x3F;
             b[9] = 0xF0;  // 1.0
             return b;
         }(),
         kOutOfMemory},
        {"name not UTF-8", changed([](Bytes& b) { *std::search(b.begin(), b.end(), "Sample Zone", "Sample Zone" + 11) = 0xFF; }),
         kCsibInvalidFormat},
        {"parameter missing", changed([&](Bytes& b) { removeParameter(b, kFalseNorthing); }), kCsibIncomplete},
        {"parameter repeated", changed([&](Bytes& b) { repeatParameter(b, kFalseEasting); }), kCsibInvalidFormat},
        {"unknown projection kind", changed([](Bytes& b) {
             // The zone section follows the site section; its payload starts with the kind.
             std::size_t site = 16 + 3 + (std::size_t(b[17]) << 8 | b[18]);
             // The kind is four bytes, highest first, behind the 3-byte section head. This sets
             // the third of them, which changes the kind and leaves all lengths as they were.
             b[site + 3 + 2] = 0x0F;
         }),
         kCsibUnknownProjection},
    };
    for (const auto& c : cases) {
        // Starts empty and must still be empty after the refusal: no half-read record may reach
        // the caller.
        RecordPtr record;
        EXPECT_EQ(CsibCodec::read(c.bytes, record), c.code) << c.what;
        EXPECT_FALSE(record) << c.what;
    }
}

// Values a record can hold but no coordinate system means, and features the block's version cannot
// carry: the writer passes them through, the reader refuses them and names the value.
TEST(Csib, ReadRefusesValuesOutOfRangeOrBeyondItsVersionAndNamesThem)
{
    // Angles are passed to the record in radians, so cases given in degrees multiply by kDeg,
    // while the reader's reasons state them in degrees again.
    auto zoneWith = [](const char* name, double value) {
        auto zone = sampleZone();
        zone->setParameter(name, value);
        return zone;
    };
    auto datumOf = [](std::int32_t kind, IDatum::Transformation t, double a = 6377397.155) {
        auto zone = sampleZone();
        auto datum = std::make_shared<DatumRecord>();
        datum->setName("D");
        datum->setDatumKind(kind);
        // The second axis is capped at the first. With 5900000 both become equal, so the
        // semi-major axis is the only value out of range.
        datum->setEllipsoid("E", a, std::min(a, 6356078.96));
        datum->setTransformation(t);
        zone->setDatum(datum);
        return zone;
    };
    auto siteWith = [](std::function<void(HorizontalAdjustment&)> change) {
        auto site = sampleSite(true);
        // The adjustment is a copy; the change takes effect only once it is set again.
        auto a = site->horizontalAdjustment();
        change(a);
        site->setHorizontalAdjustment(a);
        return site;
    };
    auto regionOf = [](ValidRegion region) {
        auto zone = sampleZone();
        zone->setValidRegion(region);
        return zone;
    };
    // Two choices give no usable cone: both parallels at the pole, and parallels mirrored about
    // the equator such as 30 and -30, where the cone turns into a cylinder.
    auto lambert = [](double north, double south) {
        auto zone = ZoneRecord::create(kLambertTwoParallels);
        zone->setName("L");
        zone->setParameter(kNorthernParallel, north * test::kDeg);
        zone->setParameter(kSouthernParallel, south * test::kDeg);
        return zone;
    };
    auto polarA = [] {
        auto zone = ZoneRecord::create(kPolarStereographicVariantA);
        zone->setName("P");
        zone->setParameter(kCentralLatitude, 45.0 * test::kDeg);
        return zone;
    };
    struct Case {
        RecordPtr record;
        double version;
        const char* named;  // in the reason
    };
    // Seven transformation values are always stored, but the datum kind limits which may be
    // nonzero: none for the WGS 84 compatible kind, the first three for the three-parameter kind.
    // A rotation of 0.2 there contradicts the kind.
    const Case cases[] = {
        {zoneWith(kScaleFactor, 0.0), 1.0, "Scale Factor is 0"},
        {zoneWith(kScaleFactor, -0.9996), 10.5, "Scale Factor"},
        {zoneWith(kCentralLatitude, 95.0 * test::kDeg), 1.0, "Central Latitude is 95 degrees"},
        {zoneWith(kCentralLongitude, 400.0 * test::kDeg), 1.1, "Central Longitude is 400 degrees"},
        {lambert(90.0, 90.0), 1.0, "give no cone"},
        {lambert(30.0, -30.0), 10.5, "give no cone"},
        {polarA(), 1.0, "centred on a pole"},
        {datumOf(kDatumWgs84Compatible, {1, 0, 0, 0, 0, 0, 0}), 1.0, "datum dX is 1"},
        {datumOf(kDatumThreeParameter, {1, 2, 3, 0, 0.2, 0, 0}), 1.4, "datum rY is 0.2"},
        {datumOf(kDatumThreeParameter, {1, 2, 3, 0, 0, 0, 4}), 1.0, "datum dS"},
        {datumOf(kDatumSevenParameter, {}, 5.9e6), 1.0, "semi-major axis"},
        {datumOf(kDatumSevenParameter, {}, 7.1e6), 10.5, "semi-major axis"},
        {siteWith([](auto& a) { a.origin[0] = 91.0 * test::kDeg; }), 1.4, "origin latitude"},
        {siteWith([](auto& a) { a.origin[1] = -361.0 * test::kDeg; }), 10.5, "origin longitude"},
        {regionOf({{50.0, 40.0, 5.0, 6.0}, true}), 1.1, "minimum latitude 50 is above its maximum 40"},
        {regionOf({{-91.0, 40.0, 5.0, 6.0}, true}), 10.5, "minimum latitude is -91"},
        {regionOf({{40.0, 50.0, 5.0, 365.0}, true}), 1.4, "maximum longitude is 365"},
    };
    for (const auto& c : cases) {
        auto written = CsibCodec::write(*c.record, c.version);
        // The write has to succeed, or the refusal that follows would not be the reader's own.
        ASSERT_TRUE(written.written) << c.named;
        RecordPtr record;
        std::string why;
        EXPECT_EQ(CsibCodec::read(written.bytes, record, &why), kCsibInvalidFormat) << c.named;
        EXPECT_NE(why.find(c.named), std::string::npos) << c.named << ": " << why;
        EXPECT_FALSE(record);
    }

    // A region across the antimeridian is a region; flags other than 0 and 1 are not flags.
    RecordPtr record;
    // The minimum longitude 175 exceeds the maximum -178, which means a strip 7 degrees wide;
    // latitudes in that order are refused. The record is filled from here on, so the checks below
    // look at code and reason only.
    EXPECT_EQ(CsibCodec::read(CsibCodec::write(*regionOf({{-20.0, -10.0, 175.0, -178.0}, true}), 1.1).bytes, record),
              kOk);
    Bytes flagged = CsibCodec::write(*sampleSite(true), 1.4).bytes;
    // Comes to 34: the header 16, the section head 3, a length and the 11 characters of the name,
    // then the two length bytes of the second name.
    const std::size_t present = 16 + 3 + 2 + std::string("Sample Site").size() + 2;  // after both names
    // Guards the offset: if the layout or the sample's names change, the test stops here and does
    // not patch some other byte.
    ASSERT_EQ(flagged[present], 1);
    flagged[present] = 2;
    std::string why;
    EXPECT_EQ(CsibCodec::read(flagged, record, &why), kCsibInvalidFormat);
    EXPECT_EQ(why, "horizontal adjustment present flag is 2, not 0 or 1");
    flagged[present] = 1;
    // The scale is the eight bytes after the flag, and all bits zero make the double 0.0. The flag
    // was set back to 1 first, or it would be refused before the scale.
    std::fill_n(flagged.begin() + static_cast<std::ptrdiff_t>(present + 1), 8, 0);  // scale 0
    EXPECT_EQ(CsibCodec::read(flagged, record, &why), kCsibInvalidFormat);
    EXPECT_EQ(why, "horizontal adjustment scale is 0, not above 0");

    // Projection kinds receivers lack exist in 10.5 only: a 1.0 block claiming one is refused.
    Bytes old = CsibCodec::write(*sampleZone(), 1.0).bytes;
    // In the block of a zone alone, the zone section comes first and its payload starts with the
    // kind.
    const std::size_t kind = 16 + 3;
    for (std::int32_t k : {kNewZealandMapGrid, kKrovakNorthOriented}) {
        for (int i = 0; i < 4; ++i)
            old[kind + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(k) >> (24 - 8 * i));
        EXPECT_EQ(CsibCodec::read(old, record, &why), kCsibInvalidFormat) << k;
        EXPECT_EQ(why, "projection kind " + std::to_string(k) + " needs CSIB 10.5, not 1") << k;
    }
}

// Older versions of this program stored some valid regions with both longitudes shifted by whole
// turns; such a block reads back with the region's minimum longitude within -180 to 180, in the
// zone's region and in the site's. Longitudes no one shift explains are refused as before.
TEST(Csib, ReadTakesBackLongitudesShiftedByWholeTurnsAndRefusesOthers)
{
    struct Case {
        double west, east;  // as stored
        double wantWest, wantEast;
    };
    // One multiple of 360 is taken from both longitudes, chosen by the minimum alone: 895 and 722
    // each lose 720 and give 175 and 2, while 530 and 550 lose 360 and leave the maximum at 190.
    const Case shifted[] = {
        {269.99, 449.99, -90.01, 89.99},
        {-449.99, -269.99, -89.99, 90.01},
        {530.0, 550.0, 170.0, 190.0},      // across the antimeridian, as the reader takes it unshifted
        {895.0, 722.0, 175.0, 2.0},        // the same, its minimum east of its maximum
        {3590.0, 3600.0, -10.0, 0.0},      // ten turns
    };
    for (const Case& c : shifted) {
        auto zone = sampleZone();
        // The setters accept such longitudes as they are, which is how a test can produce the
        // stored form.
        ASSERT_EQ(zone->setValidRegion({{-30.0, 20.0, c.west, c.east}, true}), kOk);
        auto site = sampleSite(true);
        ASSERT_EQ(site->setZone(zone), kOk);
        // Zone and site get different latitudes, so the checks at the end of the loop can tell
        // that neither region was read in place of the other.
        ASSERT_EQ(site->setValidRegion({{-20.0, 10.0, c.west, c.east}, true}), kOk);
        // The site is adjusted, so 1.4 is the oldest of the four versions that can hold it.
        for (double version : {1.4, 10.5}) {
            const auto written = CsibCodec::write(*site, version);
            ASSERT_TRUE(written.written) << c.west;
            RecordPtr record;
            std::string why;
            ASSERT_EQ(CsibCodec::read(written.bytes, record, &why), kOk) << c.west << " at " << version << ": " << why;
            const ValidRegion siteRegion = record->asCoordinateSystem()->validRegion();
            const ValidRegion zoneRegion = record->asSite()->zone().value->asCoordinateSystem()->validRegion();
            for (const ValidRegion& region : {siteRegion, zoneRegion}) {
                // A tolerance is needed because 269.99 minus 360 is not exactly the double nearest
                // to -90.01.
                EXPECT_NEAR(region.extents[2], c.wantWest, 1e-9) << c.west << " at " << version;
                EXPECT_NEAR(region.extents[3], c.wantEast, 1e-9) << c.east << " at " << version;
            }
            EXPECT_EQ(siteRegion.extents[0], -20.0);
            EXPECT_EQ(zoneRegion.extents[1], 20.0);
        }
    }

    struct Refused {
        double west, east;
        const char* named;
    };
    // The reason must name the value as stored, not a shifted one. For 10 and 900 the minimum
    // needs no shift, so the maximum is at fault; at 1e300 neighbouring doubles lie far more than
    // 360 apart, so no turn could be taken off.
    const Refused refused[] = {
        {10.0, 900.0, "maximum longitude is 900"},          // not one shift
        {400.0, 1000.0, "minimum longitude is 400"},        // more than a turn apart
        {3610.0, 3620.0, "minimum longitude is 3610"},      // beyond ten turns
        {1e300, 1e300, "minimum longitude is 1e+300"},
    };
    for (const Refused& c : refused) {
        auto zone = sampleZone();
        ASSERT_EQ(zone->setValidRegion({{40.0, 50.0, c.west, c.east}, true}), kOk) << c.named;
        const auto written = CsibCodec::write(*zone, 10.5);
        ASSERT_TRUE(written.written) << c.named;
        RecordPtr record;
        std::string why;
        EXPECT_EQ(CsibCodec::read(written.bytes, record, &why), kCsibInvalidFormat) << c.named;
        EXPECT_NE(why.find(c.named), std::string::npos) << c.named << ": " << why;
    }
}

// The strict reader takes back every CSIB the program makes of a seeded zone, at every version
// that holds it.
TEST(Csib, EveryZoneOfTheSeededDatabaseReadsBack)
{
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(test::seededDatabase()), kOk);
    std::size_t zones = 0;
    for (const auto& group : db.zoneGroups()) {
        for (const auto& entry : db.zones(group)) {
            // The listing gives entries with names; the full record has to be fetched by group and
            // name.
            auto zone = db.findZone(group, entry.name);
            ASSERT_TRUE(zone.ok()) << group << " / " << entry.name;
            ++zones;
            for (double version : {1.0, 1.1, 1.4, 10.5}) {
                auto written = CsibCodec::write(*zone.value, version);
                // A refusal by the writer is no failure here. The other tests decide what each
                // version must hold; this one only asks that whatever was written can be read.
                if (!written.written)
                    continue;
                RecordPtr record;
                std::string why;
                EXPECT_EQ(CsibCodec::read(written.bytes, record, &why), kOk)
                    << group << " / " << entry.name << " at " << version << ": " << why;
            }
        }
    }
    // Keeps the test from passing on an empty or mostly empty database, where the loops would have
    // nothing to check.
    EXPECT_GT(zones, 4000u);
}

// Follows the component's states in order: nothing set, mode set, version set, then a refused and
// a successful write. Rejected settings do not count as set, and a refused write does not prevent
// a later one.
TEST(CsibComponent, NeedsModeTwoAndAKnownVersion)
{
    CsibComponent csib;
    // Starts as true so that the first refusal is seen to clear it.
    bool written = true;
    EXPECT_EQ(csib.write(*sampleZone(), written), kUnexpected);
    EXPECT_FALSE(written);
    EXPECT_EQ(csib.setMode(1), kInvalidArgument);
    EXPECT_EQ(csib.setMode(ICsib::kModeReceiver), kOk);
    EXPECT_EQ(csib.setVersion(2.0), kInvalidArgument);
    // Neither a version nor a block exists yet, as 2.0 was turned down, so there are no bytes to
    // give.
    EXPECT_EQ(csib.bytes().code, kUnexpected);
    ASSERT_EQ(csib.setVersion(1.0), kOk);
    EXPECT_EQ(csib.write(*sampleSite(true), written), kCsibNotCompatible);
    EXPECT_FALSE(written);
    EXPECT_EQ(csib.write(*sampleSite(false), written), kOk);
    EXPECT_TRUE(written);
    RecordPtr back;
    ASSERT_EQ(csib.read(csib.bytes().value, back), kOk);
    EXPECT_TRUE(back->isEqual(*sampleSite(false)).value);
}

}  // namespace
}  // namespace rigwell::cs
