/*
 * Parses the line-based antenna catalogue into groups, height methods, default methods and
 * antennas. Each line is split into plain words, the first of which names its kind, and key=value
 * words. The layout line has to come before any other entry, and a wrong one ends the reading with
 * an empty result. Later bad lines are reported in problems and skipped. Method keys are checked
 * after the last line, so an antenna may name a method defined further down.
 */
#include "antennalib/files/AntennaCatalogueFile.h"

#include "antennalib/files/TextLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string_view>

namespace rigwell {

namespace {

// The words of a line up to the first key=value word, and the key=value words; "name=" takes the
// rest of the line.
struct Words {
    std::vector<std::string> plain;
    // A key given twice on a line keeps its last value.
    std::map<std::string, std::string> keyed;
};

Words words(const std::string& line)
{
    Words w;
    std::size_t at = 0;
    while (at < line.size()) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos)
            break;
        // name= has to be the last key on its line, since its value may hold blanks: in "name=Base
        // of mount offset=0.1" the offset becomes part of the name.
        if (line.compare(at, 5, "name=") == 0) {
            w.keyed["name"] = trimmed(line.substr(at + 5));
            break;
        }
        std::size_t end = line.find_first_of(" \t", at);
        if (end == std::string::npos)
            end = line.size();
        const std::string word = line.substr(at, end - at);
        // The first equals sign splits the word, so a value may hold further ones: a=b=c gives key
        // a with value b=c.
        const auto equals = word.find('=');
        if (equals == std::string::npos)
            w.plain.push_back(word);
        else
            w.keyed[word.substr(0, equals)] = word.substr(equals + 1);
        at = end;
    }
    return w;
}

// Empty items are dropped: "a,,b," gives a and b.
std::vector<std::string> commaList(std::string_view text)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        const std::size_t comma = std::min(text.find(','), text.size());
        if (comma > 0)
            items.emplace_back(text.substr(0, comma));
        // After the last item comma equals the size, and comma + 1 would pass the end; the limit
        // empties the text and ends the loop.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return items;
}

}  // namespace

// Answers the first method with the key, or null. The pointer goes into methods and is no longer
// valid once that vector grows or goes away.
const AntennaCatalogueFile::Method* AntennaCatalogueFile::method(const std::string& key) const
{
    auto it = std::find_if(methods.begin(), methods.end(), [&](const Method& m) { return m.key == key; });
    return it == methods.end() ? nullptr : &*it;
}

AntennaCatalogueFile AntennaCatalogueFile::read(std::string_view text, const std::string& source,
                                                std::vector<std::string>& problems)
{
    return read(TextLines::of(text), source, problems);
}

AntennaCatalogueFile AntennaCatalogueFile::read(const TextLines& lines, const std::string& source,
                                                std::vector<std::string>& problems)
{
    AntennaCatalogueFile catalogue;
    std::set<std::int32_t> ids;
    bool versionSeen = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trimmed(lines[i]);
        if (line.empty() || line[0] == '#')
            continue;
        auto problem = [&](const std::string& what) {
            problems.push_back(source + " line " + std::to_string(lines.number(i)) + ": " + what);
        };
        const Words w = words(line);
        // A line made up of key=value words alone has no kind, and front() below needs a plain
        // word.
        if (w.plain.empty()) {
            problem("not a catalogue line");
            continue;
        }
        const std::string& kind = w.plain.front();
        if (!versionSeen) {
            if (w.plain.size() != 2 || kind != "rigwell-antenna-catalogue" || w.plain[1] != std::to_string(kLayoutVersion)) {
                problems.push_back(source + ": catalogue layout " + (w.plain.size() > 1 ? w.plain[1] : std::string("?")) +
                                   ", this program reads layout " + std::to_string(kLayoutVersion));
                return {};
            }
            versionSeen = true;
            continue;
        }
        // A missing key and an empty value both come back as an empty string.
        auto named = [&](const std::string& key) {
            auto it = w.keyed.find(key);
            return it == w.keyed.end() ? std::string() : it->second;
        };
        // Key=value words do not count in plain.size(), so unknown keys are passed over. A group
        // without a name goes by its prefix.
        if (kind == "group" && w.plain.size() == 2) {
            const std::string name = named("name");
            catalogue.groups.push_back({w.plain[1], name.empty() ? w.plain[1] : name});
        } else if (kind == "method" && w.plain.size() == 2 && !named("name").empty()) {
            Method m{w.plain[1], named("name"), 0.0, 0.0};
            // The offset is required; the slant may be absent and then stays 0, which marks a
            // vertical measurement.
            if (!readNumber(named("offset"), m.verticalOffset) || std::fabs(m.verticalOffset) > Method::kMaxOffset ||
                (!named("slant").empty() && (!readNumber(named("slant"), m.slantRadius) || m.slantRadius < 0))) {
                problem("a method needs offset=METRES, at most 3.2767 (and slant=METRES for a slant measurement)");
                continue;
            }
            catalogue.methods.push_back(std::move(m));
        } else if (kind == "default-methods" && w.plain.size() == 2) {
            // A later default-methods line replaces the list instead of adding to it.
            catalogue.defaultMethods = commaList(w.plain[1]);
        } else if ((kind == "antenna" || kind == "own-antenna") && (w.plain.size() == 3 || w.plain.size() == 4)) {
            char* end = nullptr;
            const long id = std::strtol(w.plain[1].c_str(), &end, 10);
            // The whole word must be a number, so 12x is refused; a number too long for strtol
            // comes back as the largest long and fails the upper limit.
            if (*end != '\0' || id <= 0 || id > std::numeric_limits<std::int16_t>::max()) {
                problem("a type id is a number from 1 to 32767");
                continue;
            }
            // Both antenna kinds share one set of ids. The first line with an id keeps it and a
            // later one is left out.
            if (!ids.insert(static_cast<std::int32_t>(id)).second) {
                problem("type id " + w.plain[1] + " is given twice");
                continue;
            }
            Antenna a;
            a.typeId = static_cast<std::int32_t>(id);
            a.code = w.plain[2];
            a.radome = w.plain.size() == 4 ? w.plain[3] : "NONE";
            a.name = named("name");
            a.methods = commaList(named("methods"));
            a.own = kind == "own-antenna";
            catalogue.antennas.push_back(std::move(a));
        } else {
            problem("not a catalogue line");
        }
    }
    if (!versionSeen)
        problems.push_back(source + ": the catalogue is empty");
    // Methods must exist; an unknown key is dropped so that the antenna keeps the others.
    auto known = [&](std::vector<std::string>& keys, const std::string& whose) {
        // The predicate also reports each key it drops. An antenna that loses all its keys ends up
        // with an empty list, which stands for the default methods.
        std::erase_if(keys, [&](const std::string& key) {
            const bool missing = catalogue.method(key) == nullptr;
            if (missing)
                problems.push_back(source + ": " + whose + " names the unknown method " + key);
            return missing;
        });
    };
    known(catalogue.defaultMethods, "default-methods");
    for (Antenna& a : catalogue.antennas)
        known(a.methods, "antenna " + std::to_string(a.typeId));
    return catalogue;
}

}  // namespace rigwell
