#pragma once

#include <string>

namespace rigwell::testing {

// Two NGS entries around a broken one: blank radome, a radome, and the 0/5-degree zeros of an
// unmeasured low end.
inline const std::string kNgsText =
    "<ant_info.003>\n"
    "ANTENNA ID        DESCRIPTION\n"
    "\n"
    "AERAT2775_159        AeroAnt AT2775-159W no radome            NGS (  3) 05/04/15\n"
    "       1.0       0.1      74.5\n"
    "   0.0   0.2   0.1  -0.3  -0.8  -1.4  -2.1  -2.8  -3.4  -3.7\n"
    "  -3.7  -3.7  -3.2  -2.4  -1.0   1.0   3.9   0.0   0.0\n"
    "       0.4       2.1      89.8\n"
    "   0.0   0.1  -0.2  -0.8  -1.5  -2.4  -3.3  -4.2  -4.9  -5.4\n"
    "  -5.3  -4.9  -3.9  -2.5  -0.7   1.4   3.9   0.0   0.0\n"
    "BROKEN_ONE           only offsets                             NGS (  1) 01/01/01\n"
    "       1.0       0.1\n"
    "TRM41249.00     TZGD L1/L2                                    NGS (  2) 07/01/01\n"
    "      +1.5      -0.2     +66.3\n"
    "   0.0   0.3   0.6   0.9   1.1   1.2   1.2   1.1   0.9   0.6\n"
    "   0.3   0.0  -0.3  -0.6  -0.9  -1.2  -1.5  -1.8   2.0\n"
    "      -0.1      +0.4     +58.1\n"
    "   0.0   0.1   0.2   0.3   0.4   0.5   0.6   0.7   0.8   0.9\n"
    "   1.0   1.1   1.2   1.3   1.4   1.5   1.6   1.7   1.8\n";

// ANTEX 1.4, written from the format description: a receiver antenna calibrated from zenith 0 to 80
// degrees in steps of 10 (so 10 to 90 degrees elevation, 5-degree values interpolated), a
// satellite antenna, and an antenna without a G01 frequency.
inline std::string antexText(const std::string& version = "1.4")
{
    // ANTEX labels start in column 61, so the data is padded to exactly 60 characters; longer data
    // would be cut there. The NOAZI rows carry no label and are appended without this helper.
    auto labelled = [](std::string data, const std::string& label) {
        data.resize(60, ' ');
        return data + label + "\n";
    };
    std::string t;
    t += labelled("     " + version + "            M", "ANTEX VERSION / SYST");
    t += labelled("A", "PCV TYPE / REFANT");
    t += labelled("", "END OF HEADER");
    t += labelled("", "START OF ANTENNA");
    // The antenna code fills 16 columns and the radome the next four, so the spaces between them
    // count.
    t += labelled("VRDTEST1        NONE", "TYPE / SERIAL NO");
    t += labelled("ROBOT               Test agency          1    01-JAN-20", "METH / BY / # / DATE");
    t += labelled("     0.0", "DAZI");
    // Zenith 0 to 80 by 10 needs nine values in each NOAZI row below.
    t += labelled("     0.0  80.0  10.0", "ZEN1 / ZEN2 / DZEN");
    t += labelled("     2", "# OF FREQUENCIES");
    t += labelled("   G01", "START OF FREQUENCY");
    t += labelled("      1.25     -0.50     60.00", "NORTH / EAST / UP");
    // Each value is the zenith angle divided by 10, which makes results easy to check: elevation
    // 10 is zenith 80 and gives 8.00, and elevation 15, halfway between 7.00 and 8.00, gives 7.50.
    t += "   NOAZI    0.00    1.00    2.00    3.00    4.00    5.00    6.00    7.00    8.00\n";
    t += labelled("   G01", "END OF FREQUENCY");
    t += labelled("   G02", "START OF FREQUENCY");
    t += labelled("      0.10      0.20     55.55", "NORTH / EAST / UP");
    // The negated G01 row, so that a mix-up of the two frequencies shows.
    t += "   NOAZI   -0.00   -1.00   -2.00   -3.00   -4.00   -5.00   -6.00   -7.00   -8.00\n";
    t += labelled("   G02", "END OF FREQUENCY");
    // Repeats G01 with 9.00 throughout: a reader that took the RMS block for a calibration would
    // overwrite the 1.25 north offset.
    t += labelled("   G01", "START OF FREQ RMS");
    t += labelled("      9.00      9.00      9.00", "NORTH / EAST / UP");
    t += "   NOAZI    9.00    9.00    9.00    9.00    9.00    9.00    9.00    9.00    9.00\n";
    t += labelled("   G01", "END OF FREQ RMS");
    t += labelled("", "END OF ANTENNA");
    t += labelled("", "START OF ANTENNA");
    // A satellite antenna is passed over silently, whereas the next antenna, which lacks G01, is
    // reported as a problem.
    t += labelled("BLOCK IIR-M         G05                 G050      2005-052A", "TYPE / SERIAL NO");
    t += labelled("     0.0  17.0   1.0", "ZEN1 / ZEN2 / DZEN");
    t += labelled("", "END OF ANTENNA");
    t += labelled("", "START OF ANTENNA");
    t += labelled("VRDTEST2        NONE", "TYPE / SERIAL NO");
    t += labelled("     0.0  90.0   5.0", "ZEN1 / ZEN2 / DZEN");
    t += labelled("   R01", "START OF FREQUENCY");
    t += labelled("      0.00      0.00      0.00", "NORTH / EAST / UP");
    t += labelled("   R01", "END OF FREQUENCY");
    t += labelled("", "END OF ANTENNA");
    return t;
}

// The methods of antenna 97 are addressed by their position in its list: 0 is ARP, 1 is QR and 2
// is BUMPER. A slant method gives sqrt(measured² - slant²) + offset, the others measured + offset.
// The AER group has no name, so its prefix serves as one.
inline const std::string kCatalogueText =
    "rigwell-antenna-catalogue 1\n"
    "group VRD name=Veradyn\n"
    "group AER\n"
    "method ARP offset=0.0 name=Bottom of antenna mount\n"
    "method QR offset=0.0560 name=Bottom of quick release\n"
    "method BUMPER offset=0.0950 slant=0.1000 name=Centre of bumper\n"
    "default-methods ARP\n"
    "own-antenna 97 VRDH20INT NONE methods=ARP,QR,BUMPER name=Veradyn H-series integrated antenna\n"
    "own-antenna 121 VRDQ40INT NONE methods=QR name=Veradyn Q40 integrated antenna\n"
    "antenna 1001 AERAT2775_159 NONE\n";

// Lines a catalogue reader must refuse, one by one.
inline const std::string kBadCatalogueLines =
    "antenna 1001 AERAT2775_160 NONE\n"
    "antenna 40000 TOOBIG NONE\n"
    "colour blue\n"
    "own-antenna 122 VRDQ41INT NONE methods=QR,NOSUCH\n";

}  // namespace rigwell::testing
