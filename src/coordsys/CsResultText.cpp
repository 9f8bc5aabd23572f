/*
 * Turns component result codes into the sentences that message boxes and reports show. Known codes
 * are looked up in a constant table whose entries pair an index into kPrefixes with the rest of
 * the sentence, so that one introduction serves a whole group of codes. Two of the introductions
 * have a place for the CSIB version, which is filled in during the lookup. Codes outside the
 * table, and components that could not be created, get a general sentence with the code in
 * hexadecimal from hexCode. Nothing is stored between calls.
 */
#include "coordsys/CsResultText.h"

#include <cstdint>
#include <cstdio>

namespace rigwell {

namespace {
// Prefixes of the groups of texts; the texts with "%.2f" show the CSIB version.
constexpr const char* kPrefixes[] = {
    "Processed Coordinate System OK. FYI: ",
    "",
    "CSIB write as version %.2f failed:\nThe CSIB version cannot represent the selected Coordinate System's ",
    "CSIB write as version %.2f failed:\n",
    "CSIB read failed:\n",
    "Unable to extract a Coordinate System from the DC file because: ",
    "Unable to process Coordinate System. ",
    "Saving of site was not successfull. ",
};

// One table entry. The shown text is the prefix followed directly by rest, with nothing put
// between them, so a prefix that is not empty has to end in its own space or line break, as those
// above do.
struct Wording {
    // Kept unsigned so that codes from 0x80000000 up can be written as plain hexadecimal literals.
    std::uint32_t code;
    // Index into kPrefixes, from 0 to 7, used without a range check. Inserting a prefix anywhere
    // but at the end shifts the indexes after it, and the entries that use them must then change
    // too.
    int prefix;
    // Appended unchanged: a "%.2f" in here would be shown literally, since only the prefix is
    // searched for it.
    const char* rest;
};

// The search compares complete codes, so entries need no sorting, but if a code were listed twice
// the first entry would win. Codes that differ only in the top bit, which marks failure in an
// HRESULT, are separate entries: 0x0111000E and 0x8111000E share the sentence about the missing
// datum, yet the first is introduced as processed OK and the second as unable to process.
constexpr Wording kWordings[] = {
    {0x01110002, 0, "Problem with Multiple datums with the same name are stored in the collection.  The default has been returned."},
    {0x0111000E, 0, "This Coordinate System has no Datum."},
    {0x0111000F, 0, "This Coordinate System has no Geoid."},
    {0x0111001D, 0, "The WGS 84 datum cannot be cloned."},
    {0x0111001C, 1, "This site definition already exists in the database."},
    {0x01110026, 1, "Saving of site was successfull. FYI: The short name was given a GUID (or random genreated name if WinCE) as the long name was non-ASCII or greater then 32 characters."},
    {0x0115001A, 1, "Warning only: Saving of site was successfull, however UNICODE style record names will not be retained as such."},
    {0x80041A10, 1, "Unable to extract a Coordinate System from the DC file."},
    {0x0115000C, 2, "Display Features"},
    {0x0115000F, 2, "Site Point Pairs."},
    {0x01150014, 2, "Site Location."},
    {0x01150017, 2, "'Valid Regions'."},
    {0x01150018, 2, "'Display Units'."},
    {0x01150019, 2, "'Azimuth direction'."},
    {0x8115000B, 2, "features."},
    {0x81150010, 2, "Multiple Regression Datums."},
    {0x81150011, 2, "Grid Datums."},
    {0x81150012, 2, "projection."},
    {0x81150013, 2, "Zone Based Site."},
    {0x81150015, 2, "DC Site."},
    {0x8115000D, 3, "The selected Coordinate System is only partially embedded and is missing embedded data."},
    {0x8115001B, 3, "The CSIB version is too low to represent necessary AZI parameters, e.g. positive coordinate direction."},
    {0x8115001C, 3, "Datum Adjustments are not supported."},
    {0x81150001, 4, "The selected CSIB has no zone defined."},
    {0x81150002, 4, "The selected CSIB has multiply defined zones."},
    {0x81150003, 4, "The selected CSIB contains an invalid header."},
    {0x81150004, 4, "The selected CSIB is not supported."},
    {0x81150005, 4, "The selected CSIB returned an unsupported error: E_CSIB_EMBEDDED_SUBGRID."},
    {0x81150006, 4, "The selected CSIB contains an unknown or unsupported Datum type."},
    {0x81150007, 4, "The selected CSIB contains an unknown or unsupported Projection type."},
    {0x81150008, 4, "The selected CSIB contains the unsupported Denmark system."},
    {0x81150009, 4, "The selected CSIB contains an unknown or unsupported Geoid type."},
    {0x8115000A, 4, "The selected CSIB format is invalid."},
    {0x8115000E, 4, "The selected CSIB does not provide enough information to form a complete Coordinate System."},
    {0x80041A01, 5, "The datum record in the DC file could contain a non WGS-84 datum."},
    {0x80041A02, 5, "E_DC2IREC_NOT_WGS_ELLIPSOID "},
    {0x80041A03, 5, "Inifinite adjustment slope value."},
    {0x80041A04, 5, "Unsupported zone orientation."},
    {0x80041A05, 5, "Invalid ellipsoid."},
    {0x80041A06, 5, "Unknown Coordinate System type."},
    {0x80041A07, 5, "Unsupported datum."},
    {0x80041A08, 5, "The datum csib failed to load."},
    {0x80041A09, 5, "Unknown projection type."},
    {0x80041A0A, 5, "Unsupported geoid."},
    {0x80041A0B, 5, "Unable to create an ICSIB object."},
    {0x80041A0C, 5, "Failed to read CSIB."},
    {0x80041A24, 5, "Failed to read CSIB."},
    {0x80041A0D, 5, "Failed to read the ZoneBased site."},
    {0x80041A0E, 5, "Failed to read zone."},
    {0x80041A0F, 5, "Failed to create an IAZIParameters object."},
    {0x80041A11, 5, "Failed to get geoid info."},
    {0x80041A12, 5, "Failed to instantiate the CSB ellipsoid."},
    {0x80041A13, 5, "Failed to instantiate the CSB datum grid file."},
    {0x80041A14, 5, "Failed to instantiate the CSB Molodensky datum."},
    {0x80041A15, 5, "Failed to instantiate the CSB Multiple Regression Parameter Datum."},
    {0x80041A16, 5, "Failed to instantiate the CSB Seven Parameter Datum."},
    {0x80041A17, 5, "Failed to instantiate the CSB WGS84 Datum."},
    {0x80041A18, 5, "Failed to write datum."},
    {0x80041A19, 5, "Failed to instantiate the CSB Grid Geoid."},
    {0x80041A1A, 5, "Failed to instantiate the CSB Constant Separation Geoid."},
    {0x80041A1B, 5, "Failed to write geoid."},
    {0x80041A1C, 5, "Unable to retrieve zone parameters."},
    {0x80041A1D, 5, "Unable to set zone parameters."},
    {0x80041A1E, 5, "Failed to instantiate the CSB Zone Group."},
    {0x80041A1F, 5, "Failed to set zone info."},
    {0x80041A20, 5, "Failed to instantiate the CSB Zone Based Site."},
    {0x80041A21, 5, "Failed to create CSIB."},
    {0x80041A22, 5, "Failed to write CSIB."},
    {0x80041A23, 5, "Failed to open Calibration reader."},
    {0x80041A25, 5, "Coordinate System is incomplete (not fully specified)."},
    {0x80041A26, 5, "The geoid model referenced in the DC file is not known on this PC. Use DC Editor to replace Geoid Name in the Vertical Adjustment record"},
    {0x80041A27, 5, "It contains a Datum Adjustment grid, these are not supported. Use DC Editor to remove the Datum record"},
    {0x80041A28, 5, "The coordinate system in the DC file contained just a scale, this should be applied to the current projection if using a 'default' coordinate system."},
    {0x80041A29, 5, "The coordinate system contains a Projection Shift Grid. These are not supported."},
    {0x81110003, 6, "Type information is incorrect"},
    {0x81110004, 6, "Each record collection can contain only one base type of record."},
    {0x81110005, 6, "No such record exists."},
    {0x81110006, 6, "The selected datum is not the default"},
    {0x81110007, 6, "The stored name, or newly passed in name, is invalid."},
    {0x81110008, 6, "Incorrect Parameter info has been supplied(IParameter)."},
    {0x81110009, 6, "The Group property of the zone is uninitialised."},
    {0x8111000A, 6, "The Group property of the zone is uninitialised."},
    {0x8111000B, 6, "The file format is incorrect."},
    {0x8111000C, 6, "An unsupported file version has been used."},
    {0x8111000D, 6, "Property has not been initialised."},
    {0x8111000E, 6, "This Coordinate System has no Datum."},
    {0x81110010, 6, "Only one datum of type WGS84 can exist in a database at once."},
    {0x81110011, 6, "Projection grids are not supported."},
    {0x81110012, 6, "Grids larger than 360 degrees in longitude extent are not supported."},
    {0x81110013, 6, "The grid is not in range."},
    {0x81110014, 6, "The supplied grid file is invalid."},
    {0x81110015, 6, "The site [short]name supplied is too long."},
    {0x8111001E, 6, "SafeWrite cannot complete because the file has been modified externally."},
    {0x8111001F, 6, "The requested entry does not exist."},
    {0x81110022, 6, "No Zone is present."},
    {0x81110016, 7, "Records could not be added because there was a name clash in the site records list."},
    {0x81110017, 7, "There was a name clash in the zones list."},
    {0x81110018, 7, "There was a name clash in the Datums list."},
    {0x81110019, 7, "There was a name clash in the Geoids list."},
    {0x8111001A, 7, "There was a name clash in the Ellipsoids list."},
    {0x8111001B, 7, "There was a name clash in the Zone Groups list."},
    {0x81110023, 7, "A point pair that clashes is already in the collection(on add)."},
    {0x81110024, 7, "A identical point pair is already in the collection(on add)."},
    {0x81110025, 7, "The EmbeddedDataContainer has been modified since First was called."},
};

}  // namespace

// Gives lower-case digits without "0x" or leading zeros: 0x80041A10 becomes "80041a10" and 0
// becomes "0".
std::string hexCode(cs::HResult code)
{
    // A 32-bit code needs at most eight digits and the terminating zero, so 16 characters leave
    // room to spare.
    char text[16];
    // "%x" takes an unsigned int, hence the cast. It keeps the bits of a failure code, whose top
    // bit is set.
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(code));
    return text;
}

// The version matters only for entries with prefix 2 or 3; for the others it is ignored, so
// callers that have no CSIB version at hand, such as those in DcSites, can pass 1.0. With version
// 1.0, code 0x81150012 gives "CSIB write as version 1.00 failed:", a line break and "The CSIB
// version cannot represent the selected Coordinate System's projection."
std::string resultText(cs::HResult code, double version)
{
    for (const Wording& w : kWordings) {
        // The cast puts both sides in the unsigned form of the table, so failure codes match their
        // literals.
        if (w.code != static_cast<std::uint32_t>(code))
            continue;
        // Copied into a string because the version may be written into it, while the table is
        // constant.
        std::string prefix = kPrefixes[w.prefix];
        // The place is found by search rather than by using the prefix as a format string, so
        // other text in the prefix is never interpreted as a format.
        if (auto at = prefix.find("%.2f"); at != std::string::npos) {
            char number[32];
            // The output is bounded by the buffer, so an extremely large version is cut short
            // instead of overrunning it.
            std::snprintf(number, sizeof number, "%.2f", version);
            // The 4 is the length of "%.2f"; a different format in the prefixes would need this
            // count and the search text changed with it.
            prefix.replace(at, 4, number);
        }
        return prefix + w.rest;
    }
    // Component codes have no system message text on this platform.
    return "Coordinate System Component - unhandled error " + hexCode(code) + ".";
}

// Used when the factory fails, before there is a component to call. The code is shown as bare
// hexadecimal and is not looked up in the table of wordings.
std::string creationText(const std::string& progId, cs::HResult code)
{
    // The display name is the last part of the ProgID ("CSIB", "GridFileWrapper", ...).
    std::string display = progId.substr(progId.rfind('.') + 1);
    // Both names appear: for "Lib.CSIB" the text has the full ProgID in quotes, then "::CSIB".
    // Without a full stop, rfind gives npos, adding 1 wraps it to 0, and the display name is the
    // whole ProgID.
    return "Error on Unable to access comm component: \"" + progId + "\"::" + display +
           ".\nUnknown Error accessing a Component - " + hexCode(code) + ".";
}

}  // namespace rigwell
