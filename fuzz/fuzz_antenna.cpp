// libFuzzer target over the antenna library's readers: the NGS and ANTEX calibration readers, the
// catalogue reader and the library built from what they read. The text before the first NUL is the
// catalogue and the rest the calibration file; without a NUL the whole text is both.
// What a reader hands out takes its names from the text, within their columns, and holds finite
// values that the antenna pages can store; a malformed NGS entry never stops the entries after it.
#include "FuzzSupport.h"

#include "antennalib/files/AntennaCatalogueFile.h"
#include "antennalib/files/AntexCalibrationFile.h"
#include "antennalib/files/CalibrationFileLibrary.h"
#include "antennalib/files/NgsCalibrationFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

using namespace rigwell;
using rigwell::fuzz::require;

const std::string kSource = "fuzz.pcv";

// An NGS entry put after the text: it must be read, whatever came before it.
const std::string kLastNgsEntry =
    "FUZZLAST        NONE last entry\n"
    "       1.0       0.1      74.5\n"
    "   0.0   0.2   0.1  -0.3  -0.8  -1.4  -2.1  -2.8  -3.4  -3.7\n"
    "  -3.7  -3.7  -3.2  -2.4  -1.0   1.0   3.9   0.0   0.0\n"
    "       0.4       2.1      89.8\n"
    "   0.0   0.1  -0.2  -0.8  -1.5  -2.4  -3.3  -4.2  -4.9  -5.4\n"
    "  -5.3  -4.9  -3.9  -2.5  -0.7   1.4   3.9   0.0   0.0\n";

bool fits(double millimetres)
{
    return std::isfinite(millimetres) && std::fabs(millimetres) <= kMaxCalibrationMillimetres;
}

void checkFrequency(const FrequencyCalibration& f)
{
    require(fits(f.north) && fits(f.east) && fits(f.up));
    require(f.step == 5 && f.firstElevation % 5 == 0 && f.lastElevation % 5 == 0);
    require(0 <= f.firstElevation && f.firstElevation <= f.lastElevation && f.lastElevation <= 90);
    require(f.corrections.size() == static_cast<std::size_t>((f.lastElevation - f.firstElevation) / 5 + 1));
    for (const float value : f.corrections)
        require(fits(value));
}

void checkModel(const CalibrationModel& model)
{
    checkFrequency(model.l1);
    if (model.dualFrequency)
        checkFrequency(model.l2);
}

// A name taken from the text: found there, within one line.
void fromText(std::string_view text, const std::string& name)
{
    require(name.find('\n') == std::string::npos);
    require(name.empty() || text.find(name) != std::string_view::npos);
}

// Every problem names the file, and a line within it when it names one.
void checkProblems(const std::vector<std::string>& problems, std::string_view text, std::size_t from = 0)
{
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (std::size_t i = from; i < problems.size(); ++i) {
        const std::string& p = problems[i];
        require(p.rfind(kSource, 0) == 0);
        if (p.compare(kSource.size(), 6, " line ") == 0)
            require(std::strtoul(p.c_str() + kSource.size() + 6, nullptr, 10) - 1 < lines);
    }
}

std::vector<AntennaCalibration> readNgs(std::string_view text)
{
    std::vector<std::string> problems;
    auto antennas = NgsCalibrationFile::read(text, kSource, problems);
    checkProblems(problems, text);
    for (const auto& a : antennas) {
        require(!a.code.empty() && a.code.size() <= 16 && a.radome.size() <= 4 && a.description.size() <= 40);
        require(a.model.dualFrequency);
        fromText(text, a.code);
        fromText(text, a.description);
        if (a.radome != "NONE")
            fromText(text, a.radome);
        checkModel(a.model);
    }

    // A good entry after the text is read as the last, and the text's own entries stay as they were.
    const std::string longer = std::string(text) + "\n" + kLastNgsEntry;
    std::vector<std::string> longerProblems;
    const auto withLast = NgsCalibrationFile::read(longer, kSource, longerProblems);
    require(withLast.size() == antennas.size() + 1 && withLast.back().code == "FUZZLAST");
    for (std::size_t i = 0; i < antennas.size(); ++i)
        require(withLast[i].code == antennas[i].code && withLast[i].radome == antennas[i].radome);
    // The entry ends a header that did not end; otherwise every problem stays.
    const bool noEntries = problems.size() == 1 && antennas.empty() && problems[0].find(" line ") == std::string::npos;
    require(longerProblems.size() == problems.size() - (noEntries ? 1 : 0));
    return antennas;
}

std::vector<AntennaCalibration> readAntex(std::string_view text)
{
    AntexCalibrationFile::recognises(text);
    std::vector<std::string> problems;
    auto antennas = AntexCalibrationFile::read(text, kSource, problems);
    checkProblems(problems, text);
    for (const auto& a : antennas) {
        // Code and radome are the words of the 20-column type field.
        require(!a.code.empty() && a.code.size() <= 20 && !a.radome.empty() && a.radome.size() <= 20);
        require(a.code.find_first_of(" \t") == std::string::npos && a.radome.find_first_of(" \t") == std::string::npos);
        fromText(text, a.code);
        if (a.radome != "NONE")
            fromText(text, a.radome);
        checkModel(a.model);
    }
    return antennas;
}

AntennaCatalogueFile readCatalogue(std::string_view text)
{
    std::vector<std::string> problems;
    const auto catalogue = AntennaCatalogueFile::read(text, kSource, problems);
    checkProblems(problems, text);
    for (const auto& g : catalogue.groups) {
        require(!g.prefix.empty() && !g.name.empty());
    }
    for (const auto& m : catalogue.methods) {
        require(!m.key.empty() && !m.name.empty());
        require(std::isfinite(m.verticalOffset) && std::fabs(m.verticalOffset) <= AntennaCatalogueFile::Method::kMaxOffset);
        require(std::isfinite(m.slantRadius) && m.slantRadius >= 0);
    }
    std::set<std::int32_t> ids;
    for (const auto& a : catalogue.antennas) {
        require(a.typeId >= 1 && a.typeId <= 32767 && ids.insert(a.typeId).second);
        require(!a.code.empty() && !a.radome.empty());
        for (const auto& key : a.methods)
            require(catalogue.method(key) != nullptr);
    }
    for (const auto& key : catalogue.defaultMethods)
        require(catalogue.method(key) != nullptr);
    return catalogue;
}

// What the pages take from the library fits the record: the type id (16 bits, and property 7 gives
// it back), the method list, the RINEX name, finite heights and the calibration values.
void checkLibrary(CalibrationFileLibrary& library)
{
    std::set<std::string> groups;
    std::string name;
    for (int state = 0; library.nextGroup(state, name) == 0;) {
        require(!name.empty() && name.size() <= AntennaLibrary::kMaxGroupName);
        groups.insert(name);
    }
    std::set<std::int32_t> ids;
    AntennaRecord antenna;
    for (int state = 0; library.nextAntenna("", state, antenna) == 0;) {
        require(antenna.typeId >= 1 && antenna.typeId <= 32767 && ids.insert(antenna.typeId).second);
        require(groups.contains(antenna.group) && !antenna.name.empty());
        AntennaRecord again;
        require(library.antennaByTypeId(antenna.typeId, again) == 0 && again.name == antenna.name);

        std::string text;
        std::int32_t number = 0;
        require(library.antennaProperty(again, AntennaLibrary::kTypeId, text, number) == 0 && number == antenna.typeId);
        require(library.antennaProperty(again, AntennaLibrary::kRinexName, text, number) == 0 && !text.empty());
        const std::string code = text;
        // The code padded to 16 characters, then the radome.
        require(library.antennaProperty(again, AntennaLibrary::kNextRinexName, text, number) == 0 &&
                text.size() > std::max<std::size_t>(code.size(), 16) && text.rfind(code, 0) == 0);
        require(library.antennaProperty(again, AntennaLibrary::kNextRinexName, text, number) != 0);

        for (int id = 0; id < antenna.methodCount(); ++id) {
            MethodRecord method;
            require(library.measurementMethod(antenna, id, method) == 0);
            require(std::isfinite(method.verticalOffset) && std::isfinite(method.slantRadius));
            double height = 0;
            if (library.trueVerticalHeight(1.5, height, antenna.typeId, id) == 0)
                require(std::isfinite(height));
            if (library.measuredHeight(1.5, height, method) == 0)
                require(std::isfinite(height));
        }
        for (int set = 1; set < 4; ++set) {
            CalibrationModel model;
            if (library.chooseCalibrationSet(AntennaLibrary::kSetNames[set]) == 0 &&
                library.calibrationModel(antenna, model) == 0)
                checkModel(model);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const auto nul = all.find('\0');
    const std::string_view catalogueText = all.substr(0, nul);
    const std::string_view calibrationText = nul == std::string_view::npos ? all : all.substr(nul + 1);

    const auto catalogue = readCatalogue(catalogueText);
    const auto ngs = readNgs(calibrationText);
    const auto antex = readAntex(calibrationText);
    CalibrationFileLibrary library(catalogue, {{"NGS", ngs}, {"Veradyn", antex}});
    checkLibrary(library);
    return 0;
}
