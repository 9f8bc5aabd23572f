#pragma once

#include "antennalib/files/TextLines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// What the calibration files do not hold: antenna groups by the maker prefix of the antenna code,
// height measurement methods, the maker's own antennas and a stable type id for each antenna.
// The layout is docs/formats/antenna-catalogue.md.
struct AntennaCatalogueFile {
    static constexpr int kLayoutVersion = 1;

    struct Group {
        std::string prefix;
        std::string name;
    };
    struct Method {
        // The largest vertical offset, metres either way: the pages store it in tenths of a
        // millimetre in 16 bits. A method beyond it is a bad line.
        static constexpr double kMaxOffset = 3.2767;

        std::string key;
        std::string name;
        double verticalOffset = 0.0;
        double slantRadius = 0.0;
    };
    struct Antenna {
        std::int32_t typeId = 0;
        std::string code;
        std::string radome;
        std::string name;                  // empty: the name is made from code and radome
        std::vector<std::string> methods;  // method keys; empty: the default methods
        bool own = false;                  // the maker's antenna, listed without a calibration
    };

    std::vector<Group> groups;
    std::vector<Method> methods;
    std::vector<std::string> defaultMethods;
    std::vector<Antenna> antennas;

    // Reads the catalogue; a bad line is left out with a problem naming it. A text of another
    // layout version gives an empty catalogue and one problem naming both versions.
    static AntennaCatalogueFile read(const TextLines& lines, const std::string& source,
                                     std::vector<std::string>& problems);
    static AntennaCatalogueFile read(std::string_view text, const std::string& source,
                                     std::vector<std::string>& problems);

    const Method* method(const std::string& key) const;
};

}  // namespace rigwell
