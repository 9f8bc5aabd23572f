/*
 * Gives names to the result codes that the component interfaces return. Each hexadecimal literal
 * passes through code(), which keeps its 32 bits and reinterprets them as signed, so the top bit
 * alone decides between failure and success. Callers test the sign with succeeded() or failed()
 * and compare with a name when they need the exact reason.
 */
#pragma once

#include "cscomponents/CsResult.h"

namespace rigwell::cs {

// Written as unsigned literals and converted, so that the hexadecimal reads as the component
// documentation writes it.
constexpr HResult code(std::uint32_t value) { return static_cast<HResult>(value); }

// General codes.
inline constexpr HResult kOk = 0;
// Counts as success because it is not negative, so neither comparing with kOk nor testing for
// non-zero is a substitute for failed().
inline constexpr HResult kFalse = 1;
// The top bit makes this negative: 0x8000FFFF becomes -2147418113. It answers calls made too
// early, such as finishing the wizard with no entry chosen or converting before a record is bound.
inline constexpr HResult kUnexpected = code(0x8000FFFF);
inline constexpr HResult kNotImplemented = code(0x80004001);
// createAs returns this itself when the object was created but does not implement the requested
// interface; creation failures pass through it unchanged.
inline constexpr HResult kNoInterface = code(0x80004002);
inline constexpr HResult kFail = code(0x80004005);
inline constexpr HResult kClassNotRegistered = code(0x80040154);
inline constexpr HResult kOutOfMemory = code(0x8007000E);
inline constexpr HResult kInvalidArgument = code(0x80070057);  // also: the user gave up the wizard
inline constexpr HResult kFileNotFound = code(0x80070002);

// Record and database notices and failures.
inline constexpr HResult kMultipleDatumsDefault = code(0x01110002);
// A notice: 0x0111000E is 17891342, so ok() is true although the record that comes with it is
// null. Check the pointer as well as the code before using a datum; kNoGeoid works the same way.
inline constexpr HResult kNoDatum = code(0x0111000E);
inline constexpr HResult kNoGeoid = code(0x0111000F);
// Also positive, so succeeded() accepts it; a caller that cares about an existing site has to
// compare with this name.
inline constexpr HResult kSiteExists = code(0x0111001C);
inline constexpr HResult kWgs84NotCloneable = code(0x0111001D);
// From here to kNoZone the top bit is set, so these are failures.
inline constexpr HResult kAlreadyEmbedded = code(0x81110001);
inline constexpr HResult kWrongType = code(0x81110003);
inline constexpr HResult kNoSuchRecord = code(0x81110005);
inline constexpr HResult kInvalidName = code(0x81110007);
inline constexpr HResult kBadParameter = code(0x81110008);
inline constexpr HResult kZoneGroupUninitialised = code(0x81110009);
inline constexpr HResult kBadFileFormat = code(0x8111000B);
inline constexpr HResult kUnsupportedFileVersion = code(0x8111000C);
inline constexpr HResult kPropertyUninitialised = code(0x8111000D);
// Differs from kNoDatum only in the top bit, which turns the notice into a failure. The last
// digits are not unique either: kOutOfMemory and kCsibIncomplete also end in 000E, so compare
// whole values.
inline constexpr HResult kDatabaseNoDatum = code(0x8111000E);
inline constexpr HResult kProjectionGridsUnsupported = code(0x81110011);
inline constexpr HResult kGridTooWide = code(0x81110012);
// Geoid height lookups return this for a point outside the grid, so it can concern one point while
// the grid itself stays usable.
inline constexpr HResult kGridNotInRange = code(0x81110013);
inline constexpr HResult kInvalidGridFile = code(0x81110014);
inline constexpr HResult kSiteNameTooLong = code(0x81110015);
inline constexpr HResult kSiteNameClash = code(0x81110016);
inline constexpr HResult kModifiedExternally = code(0x8111001E);
inline constexpr HResult kNoSuchEntry = code(0x8111001F);
// Distinct from kCsibNoZone, which belongs to CSIB reading; testing for one does not catch the
// other.
inline constexpr HResult kNoZone = code(0x81110022);

// CSIB writing: positive codes are written with that feature left out.
inline constexpr HResult kCsibDropsDisplayFeatures = code(0x0115000C);
inline constexpr HResult kCsibDropsValidRegion = code(0x01150017);
inline constexpr HResult kCsibDropsAzimuthDirection = code(0x01150019);
// From here the writing codes are negative, unlike the three notices above.
inline constexpr HResult kCsibNotCompatible = code(0x8115000B);
inline constexpr HResult kCsibMissingEmbeddedData = code(0x8115000D);
inline constexpr HResult kCsibMultipleRegressionDatum = code(0x81150010);
inline constexpr HResult kCsibGridDatum = code(0x81150011);
inline constexpr HResult kCsibProjection = code(0x81150012);
inline constexpr HResult kCsibZoneBasedSite = code(0x81150013);
inline constexpr HResult kCsibDcSite = code(0x81150015);
inline constexpr HResult kCsibAziParameters = code(0x8115001B);
inline constexpr HResult kCsibDatumAdjustment = code(0x8115001C);
inline constexpr HResult kCsibGridUnit = code(0x8115001E);  // a grid unit other than the metre needs 10.5

// CSIB reading.
inline constexpr HResult kCsibNoZone = code(0x81150001);
inline constexpr HResult kCsibInvalidHeader = code(0x81150003);
inline constexpr HResult kCsibUnsupported = code(0x81150004);
inline constexpr HResult kCsibUnknownDatum = code(0x81150006);
// Not confined to reading: binding a transformer also returns it for a projection kind that has no
// projection maths.
inline constexpr HResult kCsibUnknownProjection = code(0x81150007);
inline constexpr HResult kCsibUnknownGeoid = code(0x81150009);
inline constexpr HResult kCsibInvalidFormat = code(0x8115000A);
inline constexpr HResult kCsibIncomplete = code(0x8115000E);

// DC import.
inline constexpr HResult kDcNotWgsDatum = code(0x80041A01);
// Every code in this group is negative, so none of them is a notice that comes with a usable
// record.
inline constexpr HResult kDcInfiniteSlope = code(0x80041A03);
inline constexpr HResult kDcUnsupportedOrientation = code(0x80041A04);
inline constexpr HResult kDcInvalidEllipsoid = code(0x80041A05);
inline constexpr HResult kDcUnknownSystemType = code(0x80041A06);
inline constexpr HResult kDcUnsupportedDatum = code(0x80041A07);
inline constexpr HResult kDcUnknownProjection = code(0x80041A09);
inline constexpr HResult kDcUnsupportedGeoid = code(0x80041A0A);
inline constexpr HResult kDcNoCoordinateSystem = code(0x80041A10);
inline constexpr HResult kDcCannotOpen = code(0x80041A23);
inline constexpr HResult kDcIncomplete = code(0x80041A25);
inline constexpr HResult kDcUnknownGeoidModel = code(0x80041A26);
inline constexpr HResult kDcDatumGrid = code(0x80041A27);
inline constexpr HResult kDcScaleOnly = code(0x80041A28);
inline constexpr HResult kDcProjectionShiftGrid = code(0x80041A29);

}  // namespace rigwell::cs
