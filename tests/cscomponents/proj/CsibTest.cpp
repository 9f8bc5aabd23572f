/*
 * Tests the binary CSIB block that carries a zone or site, at format versions 1.0, 1.1, 1.4 and
 * 10.5. Most tests write a record with the codec, check whether that version accepts it and with
 * which code, then read the block back and compare. The malformed cases start from a valid block
 * and damage one thing, mending the length fields where needed so that the reader gets as far as
 * the damage. The last test goes through the component, which needs its mode and version set
 * before it writes.
 */
#include "RecordFixtures.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/ISite.h"
#include "cscomponents/proj/CsibCodec.h"
#include "cscomponents/proj/CsibComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>

namespace rigwell::cs {
namespace {

using test::sampleSite;
using test::sampleZone;

// Bytes 8 to 15 of the header hold the version as a big-endian double. 1.0 is stored as 3F F0
// followed by six zero bytes. The block must be at least 16 bytes long.
double versionField(const Bytes& b)
{
    std::uint64_t u = 0;
    for (int i = 8; i < 16; ++i)
        u = u << 8 | b[static_cast<std::size_t>(i)];
    return std::bit_cast<double>(u);
}

RecordPtr withGeoid(RecordPtr geoid)
{
    auto site = sampleSite(false);
    site->setGeoid(std::move(geoid));
    return site;
}

// A size of 0 is allowed and gives the block's size without any grid data, which the size limit
// test builds on.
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
        // A function rather than a record, so that each version starts from a newly made one.
        std::function<RecordPtr()> make;
        bool holds[4];  // 1.0, 1.1, 1.4, 10.5
    };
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
            ASSERT_EQ(written.written, c.holds[v]);
            // A refused record has no block to read back, so the rest of the round trip is
            // skipped.
            if (!c.holds[v]) {
                EXPECT_EQ(written.code, kCsibNotCompatible);
                continue;
            }
            EXPECT_EQ(written.code, kOk);
            EXPECT_EQ(versionField(written.bytes), versions[v]);
            RecordPtr back;
            ASSERT_EQ(CsibCodec::read(written.bytes, back), kOk);
            EXPECT_EQ(back->kindFlags(), record->kindFlags());
            EXPECT_EQ(back->name(), record->name());
            EXPECT_TRUE(back->isEqual(*record).value);
            EXPECT_EQ(CsibCodec::write(*back, versions[v]).bytes, written.bytes);  // exact both ways
        }
    }
}

TEST(Csib, AVersionThatCannotHoldTheValidRegionWritesWithANotice)
{
    auto zone = sampleZone();
    zone->setValidRegion({{47.0, 55.0, 6.0, 15.0}, true});
    auto old = CsibCodec::write(*zone, 1.0);
    ASSERT_TRUE(old.written);
    // The block is written although the code is not kOk, so a caller has to look at the written
    // flag to tell a notice from a refusal.
    EXPECT_EQ(old.code, kCsibDropsValidRegion);
    RecordPtr back;
    ASSERT_EQ(CsibCodec::read(old.bytes, back), kOk);
    EXPECT_FALSE(back->asCoordinateSystem()->validRegion().set);

    auto newer = CsibCodec::write(*zone, 1.4);
    ASSERT_TRUE(newer.written);
    EXPECT_EQ(newer.code, kOk);
    ASSERT_EQ(CsibCodec::read(newer.bytes, back), kOk);
    EXPECT_EQ(back->asCoordinateSystem()->validRegion(), zone->validRegion());
}

TEST(Csib, RefusesWhatNoVersionHolds)
{
    auto gridDatum = sampleZone();
    // The change goes through the datum that the zone itself holds, so the zone is written with
    // the new kind.
    std::dynamic_pointer_cast<DatumRecord>(gridDatum->datum().value)->setDatumKind(kDatumGrid);
    EXPECT_EQ(CsibCodec::write(*gridDatum, 10.5).code, kCsibGridDatum);
    auto regression = sampleZone();
    std::dynamic_pointer_cast<DatumRecord>(regression->datum().value)->setDatumKind(kDatumMultipleRegression);
    EXPECT_EQ(CsibCodec::write(*regression, 10.5).code, kCsibMultipleRegressionDatum);

    auto nzmg = ZoneRecord::create(kNewZealandMapGrid);
    nzmg->setName("NZMG");
    EXPECT_EQ(CsibCodec::write(*nzmg, 1.4).code, kCsibProjection);
    // The same record is accepted at 10.5, which shows that the version and not the record was the
    // reason for the refusal.
    EXPECT_TRUE(CsibCodec::write(*nzmg, 10.5).written);

    auto shifted = sampleZone();
    shifted->setShiftGridName("shift.grd");
    EXPECT_FALSE(CsibCodec::write(*shifted, 1.4).written);
    EXPECT_TRUE(CsibCodec::write(*shifted, 10.5).written);

    auto reversed = sampleZone();
    reversed->setOrientation({1, 1, 0, 0, 0, 0, 0});
    EXPECT_EQ(CsibCodec::write(*reversed, 1.0).code, kCsibAziParameters);
    EXPECT_TRUE(CsibCodec::write(*reversed, 1.1).written);
}

TEST(Csib, FeetZonesAndKindsReceiversLackNeedVersion10_5)
{
    auto feet = sampleZone();
    // The unit's section adds 3 bytes of section header, 2 of name length, 14 of name and 8 for
    // the factor. The size comparison at the end of the test adds up these same 27 bytes, so
    // another unit name would change the sum.
    feet->setGridUnit("US survey foot", 1200.0 / 3937.0);
    auto krovak = ZoneRecord::create(kKrovakNorthOriented);
    krovak->setName("Krovak East North");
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
        // The unit's name is compared on its own, beside isEqual.
        EXPECT_EQ(back->asZone()->gridUnitName(), zone->asZone()->gridUnitName());
        EXPECT_EQ(CsibCodec::write(*back, 10.5).bytes, written.bytes);
    }
    // A metre zone's block is as it was: the unit has a section of its own.
    EXPECT_EQ(CsibCodec::write(*sampleZone(), 10.5).bytes.size() + 3 + 2 + 14 + 8, CsibCodec::write(*feet, 10.5).bytes.size());
}

TEST(Csib, TextsAndSectionsLongerThanTheirLengthFieldsAreRefusedNotCut)
{
    auto longName = sampleZone();
    // A two-byte length ends at 65535. If it were cut, 70000 would be stored as 4464 and the
    // reader would lose its place in the block.
    longName->setName(std::string(70000, 'n'));
    auto written = CsibCodec::write(*longName, 10.5);
    EXPECT_FALSE(written.written);
    EXPECT_EQ(written.code, kOutOfMemory);
    EXPECT_TRUE(written.bytes.empty());

    auto notUtf8 = sampleZone();
    // The byte FF occurs nowhere in valid UTF-8.
    notUtf8->setName("Zone \xFF");
    EXPECT_EQ(CsibCodec::write(*notUtf8, 10.5).code, kInvalidName);
}

TEST(Csib, ABlockNeverExceeds32767Bytes)
{
    // Each byte of grid data makes the block one byte longer, so the limit less this base is the
    // largest subgrid that fits, and one byte more must fail.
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
    // Points at the two length bytes, one past the section's leading type byte.
    std::size_t zoneLength;  // offset of the zone section's length field
    std::size_t count;
    std::size_t pair;
    std::size_t pairSize;
};

// Finds the places by searching for the stored names. The named parameter must be in the block,
// because a failed search gives offsets at its end that the callers would then use.
ParameterAt findParameter(const Bytes& b, const std::string& name)
{
    // The header takes 16 bytes and the site section starts with a type byte and a two-byte
    // length. With 01 04 in bytes 17 and 18 the payload is 260 bytes, and the zone section starts
    // at 16 + 3 + 260 = 279.
    std::size_t site = 16 + 3 + (std::size_t(b[17]) << 8 | b[18]);  // the zone section follows the site's
    auto pattern = [](const std::string& n) {
        // A name is stored as a two-byte big-endian length followed by its characters.
        Bytes p{static_cast<std::uint8_t>(n.size() >> 8), static_cast<std::uint8_t>(n.size())};
        p.insert(p.end(), n.begin(), n.end());
        return p;
    };
    Bytes first = pattern(kCentralLatitude);  // parameters are written in name order
    Bytes wanted = pattern(name);
    // The count byte stands directly before the first parameter, hence the step back by one.
    auto count = std::search(b.begin(), b.end(), first.begin(), first.end()) - b.begin() - 1;
    auto pair = std::search(b.begin(), b.end(), wanted.begin(), wanted.end()) - b.begin();
    // A pair is the length, the name and an 8-byte value, so a two-letter name would take 2 + 2 +
    // 8 = 12 bytes.
    return {site + 1, static_cast<std::size_t>(count), static_cast<std::size_t>(pair), wanted.size() + 8};
}

// Both the block's length at byte 4 and the zone section's length cover the parameters, so they
// must change together. Bytes 01 05 are 261, and a delta of -12 makes them 00 F9, which is 249.
void addToLengths(Bytes& b, std::size_t zoneLength, int delta)
{
    for (std::size_t at : {std::size_t{4}, zoneLength}) {
        int v = (b[at] << 8 | b[at + 1]) + delta;
        b[at] = static_cast<std::uint8_t>(v >> 8);
        b[at + 1] = static_cast<std::uint8_t>(v);
    }
}

void removeParameter(Bytes& b, const std::string& name)
{
    // The offsets are taken before the erase and stay valid after it, since the count and both
    // length fields lie before the removed bytes.
    auto at = findParameter(b, name);
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at.pair), b.begin() + static_cast<std::ptrdiff_t>(at.pair + at.pairSize));
    --b[at.count];
    // With the lengths put right the block is well formed again, so the reader must notice the
    // missing parameter itself.
    addToLengths(b, at.zoneLength, -static_cast<int>(at.pairSize));
}

void repeatParameter(Bytes& b, const std::string& name)
{
    auto at = findParameter(b, name);
    // Copied out first, because a vector must not be given a range of its own elements to insert.
    Bytes pair(b.begin() + static_cast<std::ptrdiff_t>(at.pair), b.begin() + static_cast<std::ptrdiff_t>(at.pair + at.pairSize));
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at.pair), pair.begin(), pair.end());
    ++b[at.count];
    addToLengths(b, at.zoneLength, static_cast<int>(at.pairSize));
}

TEST(Csib, ReadRefusesMalformedBlocks)
{
    const Bytes good = CsibCodec::write(*sampleSite(true), 1.4).bytes;
    // Each case damages a copy of its own, so the cases do not affect one another.
    auto changed = [&](std::function<void(Bytes&)> change) {
        Bytes b = good;
        change(b);
        return b;
    };
    // The header's length counts the whole block, header included. Cases that change the size on
    // purpose call this, so that they are not refused merely for a wrong length.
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
             // The length field agrees with the real size, 40000 or 9C40, so the refusal comes
             // from the size limit and not from a mismatch.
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
             // No length changes here, so the reader gets as far as the kind before it refuses.
             b[site + 3 + 2] = 0x0F;
         }),
         kCsibUnknownProjection},
    };
    for (const auto& c : cases) {
        // A new empty pointer for each case, so the check below shows that a refused read hands
        // out no partly filled record.
        RecordPtr record;
        EXPECT_EQ(CsibCodec::read(c.bytes, record), c.code) << c.what;
        EXPECT_FALSE(record) << c.what;
    }
}

TEST(CsibComponent, NeedsModeTwoAndAKnownVersion)
{
    CsibComponent csib;
    // Starts as true, so the first refused write has to clear it.
    bool written = true;
    EXPECT_EQ(csib.write(*sampleZone(), written), kUnexpected);
    EXPECT_FALSE(written);
    EXPECT_EQ(csib.setMode(1), kInvalidArgument);
    EXPECT_EQ(csib.setMode(ICsib::kModeReceiver), kOk);
    EXPECT_EQ(csib.setVersion(2.0), kInvalidArgument);
    // There are no bytes to fetch until a write has succeeded.
    EXPECT_EQ(csib.bytes().code, kUnexpected);
    ASSERT_EQ(csib.setVersion(1.0), kOk);
    EXPECT_EQ(csib.write(*sampleSite(true), written), kCsibNotCompatible);
    EXPECT_FALSE(written);
    // The earlier refusal leaves the component usable: the same mode and version now write a site
    // that 1.0 can hold.
    EXPECT_EQ(csib.write(*sampleSite(false), written), kOk);
    EXPECT_TRUE(written);
    RecordPtr back;
    ASSERT_EQ(csib.read(csib.bytes().value, back), kOk);
    EXPECT_TRUE(back->isEqual(*sampleSite(false)).value);
}

}  // namespace
}  // namespace rigwell::cs
