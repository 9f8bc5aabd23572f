// rigwell-cli antenna: the antenna library as the pages and the report see it, for scripts.
#include "antenna/PhaseCentrePicture.h"
#include "antennalib/files/CalibrationFileLibrary.h"
#include "controls/PictureSvg.h"
#include "base/TextFormat.h"
#include "platform/PosixFileSystem.h"
#include "platform/QtSettingsStore.h"
#include "shell/ProgramAntennas.h"
#include "shell/TerminalText.h"
#include "shell/cli/CliCommand.h"
#include "shell/cli/ProtectedFiles.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace rigwell::cli {
namespace {

// Asks for the first RINEX name, then for the next one until the library has no more, and returns
// the last name it got. An antenna without a RINEX name gives an empty string.
std::string rinexName(AntennaLibrary& library, AntennaRecord antenna)
{
    std::string name;
    std::int32_t number = 0;
    if (library.antennaProperty(antenna, AntennaLibrary::kRinexName, name, number) != 0)
        return {};
    // The separate variable keeps the call that ends the loop from touching the name already
    // found.
    for (std::string next; library.antennaProperty(antenna, AntennaLibrary::kNextRinexName, next, number) == 0;)
        name = next;
    return name;
}

// The calibration sets that hold the antenna, in the library's order.
std::vector<std::string> sets(AntennaLibrary& library, const AntennaRecord& antenna)
{
    // A set is tested by choosing it in the library, so this call changes the chosen set. Callers
    // must choose the set they want again before they ask for a model, as show() and plot() do.
    std::vector<std::string> names;
    CalibrationModel model;
    // Entry 0 of kSetNames is not tried. A set counts when it can be chosen and also holds a model
    // for this antenna.
    for (int i = 1; i < 4; ++i)
        if (library.chooseCalibrationSet(AntennaLibrary::kSetNames[i]) == 0 && library.calibrationModel(antenna, model) == 0)
            names.emplace_back(AntennaLibrary::kSetNames[i]);
    return names;
}

// The separator goes in front of an item once there is text before it: {"NGS", "IFE"} with ","
// gives "NGS,IFE", and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

// One line per antenna: type id, group, name, RINEX name and calibration sets, separated by tabs.
int list(AntennaLibrary& library, const std::vector<std::string>& operands, CliStreams& io)
{
    // Without an operand the group is empty, which skips the check below and walks the antennas of
    // all groups.
    const std::string group = operands.empty() ? std::string() : operands[0];
    if (!group.empty()) {
        bool known = false;
        std::string name;
        // The group is looked up first, since a mistyped name would otherwise print nothing and
        // still end with status 0.
        for (int state = 0; !known && library.nextGroup(state, name) == 0;)
            known = name == group;
        if (!known) {
            io.err << "rigwell-cli antenna: no antenna group \"" << terminalSafe(group) << "\"\n";
            return 1;
        }
    }
    AntennaRecord antenna;
    // The state is the library's cursor and starts at 0 for a new walk. terminalSafe also turns a
    // tab inside a name into \x09, so a name cannot shift the tab-separated columns.
    for (int state = 0; library.nextAntenna(group, state, antenna) == 0;)
        io.out << antenna.typeId << '\t' << terminalSafe(antenna.group) << '\t' << terminalSafe(antenna.name) << '\t'
               << terminalSafe(rinexName(library, antenna)) << '\t' << joined(sets(library, antenna), ",") << '\n';
    return 0;
}

// Walks all antennas for a name or a decimal type id equal to the key, and tries the key as a
// RINEX name when none matched. The first match in library order wins, so a name or type id goes
// before another antenna's RINEX name. The comparison is exact, including case.
bool find(AntennaLibrary& library, const std::string& key, AntennaRecord& antenna)
{
    AntennaRecord candidate;
    for (int state = 0; library.nextAntenna("", state, candidate) == 0;)
        if (candidate.name == key || std::to_string(candidate.typeId) == key) {
            antenna = candidate;
            return true;
        }
    return library.antennaByRinexName(key, antenna) == 0;
}

// Prints the corrections in stored order on one line, without the angle of each. With 0 to 90
// degrees by 5 the heading describes 19 values; the loop itself prints as many as the vector
// holds.
void showFrequency(std::ostream& out, const char* name, const FrequencyCalibration& f)
{
    out << "  " << name << formatText(" offset (mm): north %.2f east %.2f up %.2f\n", f.north, f.east, f.up);
    out << "  " << name << formatText(" corrections (mm), %d to %d degrees by %d:", f.firstElevation, f.lastElevation, f.step);
    for (float c : f.corrections)
        out << formatText(" %.2f", c);
    out << '\n';
}

// Returns 1 when the key finds no antenna, before anything is written to the output.
int show(AntennaLibrary& library, const std::string& key, CliStreams& io)
{
    AntennaRecord antenna;
    if (!find(library, key, antenna)) {
        io.err << "rigwell-cli antenna: no antenna \"" << terminalSafe(key) << "\"\n";
        return 1;
    }
    // Names come from files: what would reach the terminal as control bytes is escaped.
    io.out << "Name: " << terminalSafe(antenna.name) << "\nType id: " << antenna.typeId
           << "\nGroup: " << terminalSafe(antenna.group) << "\nRINEX name: " << terminalSafe(rinexName(library, antenna))
           << '\n';
    for (int i = 0; i < antenna.methodCount(); ++i) {
        MethodRecord method;
        // A method id the library cannot resolve is left out, and the remaining methods are still
        // shown.
        if (library.measurementMethod(antenna, antenna.methodIds[static_cast<std::size_t>(i)], method) != 0)
            continue;
        // The slant radius appears when it is positive: offset 0.035 with radius 0 gives
        // "(vertical offset 0.0350 m)", and with radius 0.17 "(vertical offset 0.0350 m, slant
        // radius 0.1700 m)".
        io.out << formatText("Method %d: ", antenna.methodIds[static_cast<std::size_t>(i)]) << terminalSafe(method.name)
               << formatText(" (vertical offset %.4f m", method.verticalOffset)
               << (method.slantRadius > 0 ? formatText(", slant radius %.4f m)", method.slantRadius) : std::string(")"))
               << '\n';
    }
    for (const std::string& set : sets(library, antenna)) {
        CalibrationModel model;
        // Chosen again because sets() has moved the library on to other sets. Both calls succeeded
        // there for this set and antenna, so their results are not tested here.
        library.chooseCalibrationSet(set);
        library.calibrationModel(antenna, model);
        io.out << "Calibration " << set << (model.dualFrequency ? " (L1 and L2):\n" : " (L1):\n");
        showFrequency(io.out, "L1", model.l1);
        if (model.dualFrequency)
            showFrequency(io.out, "L2", model.l2);
    }
    return 0;
}

// The phase-centre curves of the antenna's model in a set (as the Antenna Model page chooses one:
// NGS, else Veradyn, else IFE) as an SVG picture.
int plot(AntennaLibrary& library, const ParsedArguments& args, CliStreams& io)
{
    std::string set = args.value("set").value_or("");
    const std::vector<std::string>& rest = args.operands;
    PosixFileSystem files;
    // Asked before the antenna is looked up, so a refused output file ends the command at once.
    if (!mayReplace(files, rest[1], args.has("force"), io))
        return 1;
    AntennaRecord antenna;
    if (!find(library, rest[0], antenna)) {
        io.err << "rigwell-cli antenna: no antenna \"" << terminalSafe(rest[0]) << "\"\n";
        return 1;
    }
    const auto available = sets(library, antenna);
    // Without --set the first preferred set that holds the antenna is taken; with sets Veradyn and
    // IFE available that is Veradyn. If none holds it, the name stays empty and the test below
    // reports it.
    if (set.empty()) {
        for (const char* preferred : {"NGS", "Veradyn", "IFE"})
            if (set.empty() && std::find(available.begin(), available.end(), preferred) != available.end())
                set = preferred;
    }
    CalibrationModel model;
    AntennaRecord filled;
    // The type id is the key by which the library fills the rest of the record.
    filled.typeId = antenna.typeId;
    // The order matters: an empty name must not reach the library, and the set has to be chosen
    // before the model is read from it.
    if (set.empty() || library.chooseCalibrationSet(set) != 0 ||
        library.fillAntennaRecord("", AntennaLibrary::kFillAll, filled) != 0 ||
        library.calibrationModel(filled, model) != 0) {
        io.err << "rigwell-cli antenna: " << terminalSafe(antenna.name)
               << (set.empty() ? std::string(" has no calibration")
                               : " has no calibration in the set \"" + terminalSafe(set) + "\"")
               << " (sets: " << (available.empty() ? std::string("none") : joined(available, ", ")) << ")\n";
        return 1;
    }
    CustomAntennaModelImage record{};
    record[3] = model.dualFrequency ? 3 : 1;
    // Each entry is replaced by what writeCalibrationBlock returns for its frequency. For a model
    // with L1 alone the second entry keeps kAllMeasured.
    std::array<MeasuredSlots, 2> measured{kAllMeasured, kAllMeasured};
    measured[0] = writeCalibrationBlock(record, FieldId::ModelL1Block, model.l1);
    if (model.dualFrequency)
        measured[1] = writeCalibrationBlock(record, FieldId::ModelL2Block, model.l2);
    const Picture picture = phaseCentrePicture(antenna.name + " (" + set + ")", recordCurves(record, measured));
    const std::string svg = pictureSvg(picture);
    if (!files.replaceFile(rest[1], std::vector<std::uint8_t>(svg.begin(), svg.end()))) {
        io.err << "rigwell-cli antenna: cannot write " << rest[1] << '\n';
        return 1;
    }
    return 0;
}

// The library as the program sees it; what could not be read is said, and the command answers from
// the rest.
template <typename Command>
int withLibrary(CliStreams& io, Command command)
{
    // Problems met while loading go to the error stream and leave the exit status alone, which is
    // the command's own.
    const QtSettingsStore settings;
    auto library = loadProgramAntennas(settings);
    for (const std::string& problem : library->problems())
        io.err << "rigwell-cli antenna: " << terminalSafe(problem) << '\n';
    return command(*library);
}

const CliRegistration listRegistration(
    {"antenna list", "[GROUP]",
     "List the antennas (of one group), one line each with tab-separated fields: type id, group, name, RINEX name "
     "and the calibration sets that hold it.",
     {}, 0, 1, [](const ParsedArguments& args, CliStreams& io) {
         return withLibrary(io, [&](AntennaLibrary& library) { return list(library, args.operands, io); });
     }});
// Exactly one operand is required, so the handler may read operands[0] without a check.
const CliRegistration showRegistration(
    {"antenna show", "NAME|RINEX-NAME|TYPE-ID",
     "Show one antenna, by its name, RINEX name or type id, with its height measurement methods and its calibrations.",
     {}, 1, 1, [](const ParsedArguments& args, CliStreams& io) {
         return withLibrary(io, [&](AntennaLibrary& library) { return show(library, args.operands[0], io); });
     }});

// With exactly two operands plot() can rely on rest[0] being the antenna and rest[1] the output
// file.
const CliRegistration plotRegistration(
    {"antenna plot", "[--set SET] NAME OUT.svg",
     "Draw one antenna's phase-centre variation against elevation for L1 and L2 as an SVG picture.",
     {{"set", "SET", "the calibration set: NGS, Veradyn or IFE (default: the first that holds the antenna, in that order)"},
      kForce},
     2, 2, [](const ParsedArguments& args, CliStreams& io) {
         return withLibrary(io, [&](AntennaLibrary& library) { return plot(library, args, io); });
     }});

}  // namespace
}  // namespace rigwell::cli
