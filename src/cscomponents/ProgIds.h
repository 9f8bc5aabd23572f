/*
 * Names the components as string constants and holds no logic. Being inline constexpr, each
 * constant is one definition shared by the source files that include the header. The prefixes
 * differ from string to string, so each ProgID is spelled out in full and none can be built from a
 * common stem.
 */
#pragma once

namespace rigwell::cs {

// The ProgIDs by which the component factory creates each component.
inline constexpr const char* kProgIdCsib = "Veradyn.CoordinateSystemDatabase.CSIB";
inline constexpr const char* kProgIdGridGeoidRecord = "Veradyn.CoordinateSystemDatabase.GridGeoidRecord";
inline constexpr const char* kProgIdGridFileWrapper = "Veradyn.GridFileWrapper";
inline constexpr const char* kProgIdLambertOneParallelZone =
    "Veradyn.CoordinateSystemDatabase.LambertConformalConicOneParallelZoneRecord";
inline constexpr const char* kProgIdSelect = "Veradyn.CSSel.Select";
inline constexpr const char* kProgIdDcToIRecord = "Veradyn.DC2IRec.DCToIRecord";
inline constexpr const char* kProgIdWorkAreaDatabase = "Veradyn.CoordinateSystemDatabase.WorkAreaDatabase";
inline constexpr const char* kProgIdCsdRegistry = "Veradyn.CoordinateSystemDatabase.CSDRegistry";
inline constexpr const char* kProgIdReport = "Veradyn.CoordinateSystemReport";
// The six formatter ProgIDs share one prefix and differ in the last part, which picks the kind of
// value formatted. Those endings are the ones listed at IValueFormatter, so a new kind needs an
// entry in both places.
inline constexpr const char* kProgIdAngleFormatter = "Veradyn.Core.Converter.Angle";
inline constexpr const char* kProgIdLatitudeFormatter = "Veradyn.Core.Converter.Latitude";
inline constexpr const char* kProgIdLongitudeFormatter = "Veradyn.Core.Converter.Longitude";
inline constexpr const char* kProgIdIntegerFormatter = "Veradyn.Core.Converter.Integer";
inline constexpr const char* kProgIdLengthFormatter = "Veradyn.Core.Converter.Length";
inline constexpr const char* kProgIdRealFormatter = "Veradyn.Core.Converter.Real";
inline constexpr const char* kProgIdCoordinateTransformer = "Veradyn.Core.Geodetic.CoordinateTransformer";

}  // namespace rigwell::cs

namespace rigwell::cs {

// The program's own component: geoid models for the subgrid maker.
inline constexpr const char* kProgIdGeoidModel = "Rigwell.GeoidModel";

}  // namespace rigwell::cs
