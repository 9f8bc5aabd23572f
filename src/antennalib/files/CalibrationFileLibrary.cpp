/*
 * Merges a catalogue and calibration files into one table of antennas, then answers lookups,
 * height conversions and calibration queries from it. load() reads the files and passes the
 * results to the constructor, which gives the antennas their ids, methods and groups, then sorts
 * and indexes them. After that the table does not change, so pointers to its entries stay valid.
 * chosenSet_ is the one member that queries alter: calibrationModel() needs a successful
 * chooseCalibrationSet() before it. The query methods return 0 for success and 1 for failure.
 */
#include "antennalib/files/CalibrationFileLibrary.h"

#include "antennalib/files/AntexCalibrationFile.h"
#include "antennalib/files/NgsCalibrationFile.h"
#include "base/RegularFile.h"
#include "base/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <utility>
#include <sstream>

namespace rigwell {

namespace {

// The ids run from 20000 to 31999, so the highest still fits the 16-bit value that
// antennaProperty() gives for kTypeId.
constexpr std::int32_t kUnlistedIds = 12000;

// Index 1 to 3 of a set name, matched exactly; 0 means no known set. The constructor still files
// calibrations under 0, but chooseCalibrationSet() refuses that index.
int setIndex(const std::string& name)
{
    for (int i = 1; i < 4; ++i)
        if (name == AntennaLibrary::kSetNames[i])
            return i;
    return 0;
}

// Ids for the antennas the catalogue does not list: each from its RINEX name, so that it stays the
// same from one run to the next while the set of unlisted antennas stays the same; a taken id gives
// way to the next free one. The next free slot is found through links that skip taken runs, so that
// handing out every id takes time in proportion to their number.
class UnlistedIds {
public:
    // next_ has one slot more than there are ids. That last slot always links to itself, so a
    // search that runs past the taken slots ends there and yields kSlots, which means none is
    // free.
    explicit UnlistedIds(const std::set<std::int32_t>& taken) : next_(kSlots + 1)
    {
        for (std::size_t i = 0; i < next_.size(); ++i)
            next_[i] = i;
        for (std::int32_t id : taken)
            if (id >= CalibrationFileLibrary::kFirstUnlistedId &&
                id < CalibrationFileLibrary::kFirstUnlistedId + kUnlistedIds)
                take(static_cast<std::size_t>(id - CalibrationFileLibrary::kFirstUnlistedId));
    }

    // -1 when every id is taken.
    std::int32_t take(const std::string& rinexName)
    {
        // A 32-bit FNV-1a hash: unsigned arithmetic wraps, and the cast gives the same result with
        // signed and unsigned char, so a name starts its search at the same slot in every run.
        std::uint32_t hash = 2166136261u;
        for (char c : rinexName)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        std::size_t slot = freeFrom(hash % static_cast<std::uint32_t>(kUnlistedIds));
        if (slot == kSlots)
            slot = freeFrom(0);  // on from the first id, as the ids wrap around
        if (slot == kSlots)
            return -1;
        take(slot);
        return CalibrationFileLibrary::kFirstUnlistedId + static_cast<std::int32_t>(slot);
    }

private:
    static constexpr std::size_t kSlots = static_cast<std::size_t>(kUnlistedIds);

    // The first free slot at or after slot; kSlots when none is.
    std::size_t freeFrom(std::size_t slot)
    {
        // Follows the links to the slot that links to itself, then points the slots passed on the
        // way straight at it to shorten later searches. With slots 5 and 6 taken, 5 links to 6 and
        // 6 to 7: freeFrom(5) returns 7 and leaves 5 linked to 7.
        std::size_t root = slot;
        while (next_[root] != root)
            root = next_[root];
        while (next_[slot] != root)
            slot = std::exchange(next_[slot], root);
        return root;
    }
    void take(std::size_t slot) { next_[slot] = slot + 1; }

    std::vector<std::size_t> next_;
};

}  // namespace

// Empty items are skipped, so "/a.pcv::/b.pcv" gives two files and "::" gives the system file.
std::vector<std::string> CalibrationFileLibrary::calibrationFileList(const std::string& setting)
{
    std::vector<std::string> files;
    std::istringstream in(setting);
    std::string item;
    while (std::getline(in, item, ':'))
        if (!item.empty())
            files.push_back(item);
    if (files.empty())
        files.push_back(kSystemNgsFile);
    return files;
}

std::unique_ptr<CalibrationFileLibrary> CalibrationFileLibrary::load(const AntennaLibrarySources& sources)
{
    std::vector<std::string> problems;
    AntennaCatalogueFile catalogue;
    // Files are read a block at a time into the lines that hold anything; a named pipe or a device is
    // never opened.
    if (auto lines = readTextLines(sources.catalogue))
        catalogue = AntennaCatalogueFile::read(*lines, sources.catalogue, problems);
    else
        problems.push_back("cannot read the antenna catalogue " + sources.catalogue +
                           nonRegularFileNote(nonRegularFileKind(sources.catalogue)));

    std::map<std::string, std::vector<AntennaCalibration>> calibrations;
    for (const std::string& entry : sources.calibrationFiles) {
        std::string set;
        std::string path = entry;
        // The text before '=' counts as a set only when it is a known name; otherwise the whole
        // entry is the path, which may then itself contain '='.
        if (auto equals = entry.find('='); equals != std::string::npos && setIndex(entry.substr(0, equals)) != 0) {
            set = entry.substr(0, equals);
            path = entry.substr(equals + 1);
        }
        auto text = readTextLines(path);
        if (!text) {
            problems.push_back("cannot read the calibration file " + path + nonRegularFileNote(nonRegularFileKind(path)));
            continue;
        }
        const bool antex = AntexCalibrationFile::recognises(*text);
        if (set.empty()) {
            const std::string file = lowerCase(std::filesystem::path(path).filename().string());
            for (int i = 1; i < 4 && set.empty(); ++i)
                if (file.rfind(lowerCase(kSetNames[i]), 0) == 0)
                    set = kSetNames[i];
            if (set.empty() && !antex)
                set = "NGS";
        }
        if (set.empty()) {
            problems.push_back(path + ": an ANTEX file must name its calibration set (SET=PATH)");
            continue;
        }
        auto read = antex ? AntexCalibrationFile::read(*text, path, problems)
                          : NgsCalibrationFile::read(*text, path, problems);
        // Files of the same set are joined in the order listed, so for an antenna found in two of
        // them the constructor keeps the earlier file's calibration.
        auto& into = calibrations[set];
        into.insert(into.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    }
    return std::make_unique<CalibrationFileLibrary>(catalogue, calibrations, std::move(problems));
}

// The order of the steps matters: ids are given once all unlisted antennas are known, and
// byTypeId_ is filled last because it holds positions, which dropping and sorting entries would
// shift.
CalibrationFileLibrary::CalibrationFileLibrary(const AntennaCatalogueFile& catalogue,
                                               const std::map<std::string, std::vector<AntennaCalibration>>& calibrations,
                                               std::vector<std::string> problems)
    : problems_(std::move(problems))
{
    std::vector<std::string> prefixes;
    for (const auto& g : catalogue.groups) {
        prefixes.push_back(g.prefix);
        groupNames_.push_back(g.name.substr(0, kMaxGroupName));
    }
    const std::size_t listedGroups = groupNames_.size();
    std::set<std::string> otherPrefixes;
    auto groupOf = [&](const std::string& code) -> std::optional<std::size_t> {
        // The longest matching prefix wins, and of equal ones the first in the catalogue: with
        // prefixes "AB" and "ABC", the code "ABC12" goes to "ABC". An empty prefix matches any
        // code.
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < listedGroups; ++i)
            if (code.rfind(prefixes[i], 0) == 0 && (!best || prefixes[i].size() > prefixes[*best].size()))
                best = i;
        return best;
    };

    // The antennas: the maker's own, then every calibrated one, each once.
    struct Found {
        std::string code, radome;
    };
    std::vector<Found> found;
    std::set<std::string> seen;
    auto add = [&](const std::string& code, const std::string& radome) {
        if (seen.insert(rinexAntennaName(code, radome)).second)
            found.push_back({code, radome});
    };
    for (const auto& a : catalogue.antennas)
        if (a.own)
            add(a.code, a.radome);
    for (const auto& [setName, list] : calibrations) {
        const int index = setIndex(setName);
        auto& set = sets_[index];
        for (const AntennaCalibration& c : list) {
            add(c.code, c.radome);
            if (!set.emplace(rinexAntennaName(c.code, c.radome), c.model).second)
                problems_.push_back(setName + ": antenna " + rinexAntennaName(c.code, c.radome) +
                                    " is calibrated twice; the first is used");
        }
    }

    // Every catalogue id counts as taken, even that of an antenna which does not become an entry,
    // so that no unlisted antenna gets an id the catalogue uses.
    std::set<std::int32_t> taken;
    for (const auto& a : catalogue.antennas)
        taken.insert(a.typeId);
    std::vector<std::pair<std::string, std::size_t>> unlisted;
    std::map<std::pair<std::string, std::string>, std::size_t> catalogued;
    for (std::size_t i = 0; i < catalogue.antennas.size(); ++i)
        catalogued.emplace(std::make_pair(catalogue.antennas[i].code, catalogue.antennas[i].radome), i);
    for (const Found& f : found) {
        const auto at = catalogued.find({f.code, f.radome});
        const auto listed = at == catalogued.end() ? catalogue.antennas.end()
                                                   : catalogue.antennas.begin() + static_cast<std::ptrdiff_t>(at->second);
        // Type id 0 means none yet: an antenna missing from the catalogue, or listed there with id
        // 0, goes to unlisted and gets its id later.
        Entry e{0, f.code, f.radome, {}, 0, {}};
        std::vector<std::string> methodKeys = catalogue.defaultMethods;
        if (listed != catalogue.antennas.end()) {
            e.typeId = listed->typeId;
            e.name = listed->name;
            if (!listed->methods.empty())
                methodKeys = listed->methods;
        }
        if (e.name.empty())
            e.name = f.radome == "NONE" ? f.code : f.code + " " + f.radome;
        // A method's place in this list becomes the id that fill() hands out and
        // measurementMethod() takes. Keys the catalogue does not know take no place, so the ids
        // have no gaps.
        for (const std::string& key : methodKeys)
            if (const auto* m = catalogue.method(key); m != nullptr && e.methods.size() < AntennaRecord::kMaxMethods)
                e.methods.push_back({m->verticalOffset, m->name, m->slantRadius});
        if (auto g = groupOf(f.code)) {
            e.group = *g;
        } else {
            otherPrefixes.insert(f.code.substr(0, 3));
            e.group = SIZE_MAX;  // placed below
        }
        if (e.typeId == 0)
            unlisted.emplace_back(rinexAntennaName(f.code, f.radome), entries_.size());
        entries_.push_back(std::move(e));
    }
    // Sorted by name, so that when two names reach for the same slot, the outcome does not depend
    // on the order of the antennas in the files.
    std::sort(unlisted.begin(), unlisted.end());
    UnlistedIds ids(taken);
    std::size_t dropped = 0;
    for (const auto& [rinex, index] : unlisted) {
        entries_[index].typeId = ids.take(rinex);
        dropped += entries_[index].typeId < 0 ? 1u : 0u;
    }
    if (dropped > 0)
        problems_.push_back(std::to_string(dropped) + " calibrated antennas the catalogue does not list are left out: " +
                            "the " + std::to_string(kUnlistedIds) + " type ids for such antennas are all taken");
    for (const std::string& prefix : otherPrefixes)
        groupNames_.push_back(prefix);
    for (Entry& e : entries_)
        if (e.group == SIZE_MAX) {
            // The search starts after the listed groups, so that a catalogue group that happens to
            // have the same name is not picked.
            const auto at = std::find(groupNames_.begin() + static_cast<std::ptrdiff_t>(listedGroups), groupNames_.end(),
                                      e.code.substr(0, 3));
            e.group = static_cast<std::size_t>(at - groupNames_.begin());
        }
    std::erase_if(entries_, [](const Entry& e) { return e.typeId < 0; });
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.group != b.group ? a.group < b.group : a.name < b.name;
    });
    for (std::size_t i = 0; i < entries_.size(); ++i)
        byTypeId_.emplace(entries_[i].typeId, i);
}

const CalibrationFileLibrary::Entry* CalibrationFileLibrary::entry(std::int32_t typeId) const
{
    auto it = byTypeId_.find(typeId);
    return it == byTypeId_.end() ? nullptr : &entries_[it->second];
}

// Clears the whole record first, so parts not asked for, and rinexCursor too, go back to their
// defaults. The type id is set whatever the flags say.
void CalibrationFileLibrary::fill(const Entry& e, int what, AntennaRecord& antenna) const
{
    antenna = AntennaRecord{};
    antenna.typeId = e.typeId;
    if ((what & kFillNames) != 0) {
        antenna.group = groupNames_[e.group];
        antenna.name = e.name;
    }
    if ((what & kFillMethods) != 0)
        for (std::size_t i = 0; i < e.methods.size(); ++i)
            antenna.methodIds[i] = static_cast<std::int32_t>(i);
}

int CalibrationFileLibrary::nextGroup(int& state, std::string& groupName)
{
    if (state < 0 || static_cast<std::size_t>(state) >= groupNames_.size())
        return 1;
    groupName = groupNames_[static_cast<std::size_t>(state++)];
    return 0;
}

// state is the place in entries_ to look at next; below 0 counts as 0. An empty group matches all
// antennas. Once the end is reached, a further call returns 1 at once.
int CalibrationFileLibrary::nextAntenna(const std::string& group, int& state, AntennaRecord& antenna)
{
    for (auto i = static_cast<std::size_t>(std::max(state, 0)); i < entries_.size(); ++i) {
        if (!group.empty() && groupNames_[entries_[i].group] != group)
            continue;
        fill(entries_[i], kFillAll, antenna);
        state = static_cast<int>(i + 1);
        return 0;
    }
    state = static_cast<int>(entries_.size());
    return 1;
}

int CalibrationFileLibrary::fillAntennaRecord(const std::string& group, int what, AntennaRecord& antenna)
{
    const Entry* e = entry(antenna.typeId);
    if (e == nullptr || (!group.empty() && groupNames_[e->group] != group))
        return 1;
    fill(*e, what, antenna);
    return 0;
}

int CalibrationFileLibrary::antennaByTypeId(std::int32_t typeId, AntennaRecord& antenna)
{
    const Entry* e = entry(typeId);
    if (e == nullptr)
        return 1;
    fill(*e, kFillAll, antenna);
    return 0;
}

int CalibrationFileLibrary::antennaByRinexName(const std::string& name, AntennaRecord& antenna)
{
    std::string code, radome;
    splitRinexAntennaName(name, code, radome);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.code == code && e.radome == radome; });
    if (code.empty() || it == entries_.end())
        return 1;
    fill(*it, kFillAll, antenna);
    return 0;
}

// kRinexName must come before kNextRinexName, with the same record: rinexCursor becomes 1 after
// the first and 2 after the second, so asking for kNextRinexName again returns 1 and ends the
// walk.
int CalibrationFileLibrary::antennaProperty(AntennaRecord& antenna, int property, std::string& text,
                                            std::int32_t& number)
{
    const Entry* e = entry(antenna.typeId);
    if (e == nullptr)
        return 1;
    switch (property) {
    case kManufacturerName: text = groupNames_[e->group]; return 0;
    case kTypeId: number = static_cast<std::int16_t>(e->typeId); return 0;
    case kMeasurementMethodId:
        if (e->methods.empty())
            return 1;
        number = 0;
        return 0;
    case kRinexName:
        // The antenna code alone, then (property 14) the full name with its radome.
        text = e->code;
        antenna.rinexCursor = 1;
        return 0;
    case kNextRinexName:
        if (antenna.rinexCursor != 1)
            return 1;
        text = rinexAntennaName(e->code, e->radome);
        antenna.rinexCursor = 2;
        return 0;
    default: return 1;
    }
}

int CalibrationFileLibrary::measurementMethod(const AntennaRecord& antenna, std::int32_t methodId, MethodRecord& method)
{
    const Entry* e = entry(antenna.typeId);
    if (e == nullptr || methodId < 0 || static_cast<std::size_t>(methodId) >= e->methods.size())
        return 1;
    method = e->methods[static_cast<std::size_t>(methodId)];
    return 0;
}

// A slant height of 1.3 with radius 0.5 and offset 0.1: 1.69 - 0.25 = 1.44, whose root is 1.2, so
// the true vertical is 1.3. Without a radius the offset is simply added, and a negative height is
// accepted. trueVertical is written only on success.
int CalibrationFileLibrary::trueVerticalHeight(double measured, double& trueVertical, std::int32_t typeId,
                                               std::int32_t methodId)
{
    AntennaRecord antenna;
    antenna.typeId = typeId;
    MethodRecord method;
    if (measurementMethod(antenna, methodId, method) != 0 || !std::isfinite(measured))
        return 1;
    double vertical = measured;
    if (method.slantRadius > 0) {
        // A slant height runs to the antenna's edge: the vertical part is the other side of the
        // right triangle whose base is the radius.
        const double square = measured * measured - method.slantRadius * method.slantRadius;
        // A slant shorter than the radius cannot reach the edge, and the root of a negative number
        // would be NaN. A square that overflows to infinity is caught by the check below.
        if (measured < 0 || square < 0)
            return 1;
        vertical = std::sqrt(square);
    }
    // A height beyond a double's range is no height.
    if (!std::isfinite(vertical + method.verticalOffset))
        return 1;
    trueVertical = vertical + method.verticalOffset;
    return 0;
}

// The reverse of trueVerticalHeight(): a true vertical of 1.3 less the offset 0.1 is 1.2, which
// with radius 0.5 gives back the slant 1.3.
int CalibrationFileLibrary::measuredHeight(double trueVertical, double& measured, const MethodRecord& method)
{
    if (!std::isfinite(trueVertical))
        return 1;
    const double vertical = trueVertical - method.verticalOffset;
    if (method.slantRadius > 0) {
        // Squaring would lose the sign and turn a negative height into a plausible slant.
        if (vertical < 0)
            return 1;
        const double slant = std::sqrt(vertical * vertical + method.slantRadius * method.slantRadius);
        if (!std::isfinite(slant))
            return 1;
        measured = slant;
    } else {
        measured = vertical;
    }
    return 0;
}

// A failed choice also drops the earlier one, so calibrationModel() then returns 1 instead of
// using the old set. -1 is never a key of sets_, whose keys come from setIndex().
int CalibrationFileLibrary::chooseCalibrationSet(const std::string& setName)
{
    const int index = setIndex(setName);
    auto it = sets_.find(index);
    if (index == 0 || it == sets_.end() || it->second.empty()) {
        chosenSet_ = -1;
        return 1;
    }
    chosenSet_ = index;
    return 0;
}

int CalibrationFileLibrary::calibrationModel(const AntennaRecord& antenna, CalibrationModel& model)
{
    const Entry* e = entry(antenna.typeId);
    auto set = sets_.find(chosenSet_);
    if (e == nullptr || set == sets_.end())
        return 1;
    auto it = set->second.find(rinexAntennaName(e->code, e->radome));
    if (it == set->second.end())
        return 1;
    model = it->second;
    return 0;
}

}  // namespace rigwell
