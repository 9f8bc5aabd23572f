/*
 * Reads antenna type calibrations from ANTEX text, telling most lines apart by the label that
 * starts at column 60, counted from 0. The reader first passes the header and checks the version,
 * then collects one antenna at a time between its start and end lines. At the end line
 * toCalibration turns the G01 and G02 blocks from zenith angles into corrections at 5 degree
 * elevations. An antenna with a serial number or no type is passed over silently, while an
 * unusable one is reported and left out.
 */
#include "antennalib/files/AntexCalibrationFile.h"

#include "antennalib/files/TextLines.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace rigwell {

namespace {

constexpr std::size_t kLabelColumn = 60;

std::string label(const std::string& line)
{
    return line.size() > kLabelColumn ? trimmed(line.substr(kLabelColumn)) : std::string();
}

// The length test comes first because substr throws when start lies beyond the end of a short
// line.
std::string field(const std::string& line, std::size_t start, std::size_t width)
{
    return line.size() > start ? trimmed(line.substr(start, width)) : std::string();
}

bool withinCalibrationRange(const std::vector<float>& values)
{
    // The comparison is false for a NaN, so such a value is refused as well.
    return std::all_of(values.begin(), values.end(),
                       [](float value) { return std::fabs(value) <= kMaxCalibrationMillimetres; });
}

struct Frequency {
    std::string name;
    // Offsets and corrections stay empty until their line reads well, which is how toCalibration
    // notices a missing one.
    std::optional<std::vector<float>> offsets;
    std::optional<std::vector<float>> noAzimuth;
};

struct Antenna {
    // Counted from 0; the problem reporter in read adds 1.
    std::size_t line = 0;
    std::string type;
    std::string serial;
    double zen1 = 0, zen2 = 0, dzen = 0;
    bool zenith = false;
    std::vector<Frequency> frequencies;
};

// The corrections at each 5 degrees of elevation within the zenith range, upwards.
std::optional<FrequencyCalibration> toCalibration(const Antenna& antenna, const Frequency& f)
{
    if (!f.offsets || f.offsets->size() != 3 || !f.noAzimuth || !withinCalibrationRange(*f.offsets) ||
        !withinCalibrationRange(*f.noAzimuth))
        return std::nullopt;
    const auto& values = *f.noAzimuth;
    // Zenith angles run from 0 (up) to 180 (down).
    if (antenna.dzen <= 0 || antenna.zen1 < 0 || antenna.zen2 < antenna.zen1 || antenna.zen2 > 180)
        return std::nullopt;
    // Zenith 0 to 80 by 5 needs 80 / 5 + 1 = 17 values. Another count would tie corrections to the
    // wrong angles, so the block is refused.
    const auto expected = static_cast<std::size_t>(std::lround((antenna.zen2 - antenna.zen1) / antenna.dzen)) + 1;
    if (values.size() != expected)
        return std::nullopt;
    FrequencyCalibration c;
    c.north = (*f.offsets)[0];
    c.east = (*f.offsets)[1];
    c.up = (*f.offsets)[2];
    c.step = 5;
    // Elevation is 90 minus the zenith angle, so the largest zenith angle gives the lowest
    // elevation: zenith 0 to 80 becomes 10 to 90. Angles below the horizon are cut off at 0.
    const double lowest = std::max(0.0, 90.0 - antenna.zen2);
    const double highest = std::min(90.0, 90.0 - antenna.zen1);
    // Rounds inwards to multiples of 5: a lowest elevation of 3 starts at 5. The 1e-9 keeps a
    // bound that is a multiple, but for a tiny error, from moving a whole step.
    const int first = static_cast<int>(std::ceil(lowest / 5.0 - 1e-9)) * 5;
    const int last = static_cast<int>(std::floor(highest / 5.0 + 1e-9)) * 5;
    // A narrow range may hold no multiple of 5: elevations 86 to 89 give first 90 and last 85.
    if (last < first)
        return std::nullopt;
    for (int e = first; e <= last; e += 5) {
        // The rounding of first and last may put an elevation a hair outside the range.
        const double position = std::max(0.0, ((90.0 - e) - antenna.zen1) / antenna.dzen);
        // position is a fractional index into values. With zenith steps of 2 from 0, elevation 85
        // lies at 2.5, halfway between values[2] and values[3]. The 1e-9 lets 2.9999999999 count
        // as 3.
        const auto below = static_cast<std::size_t>(std::floor(position + 1e-9));
        const double part = position - static_cast<double>(below);
        float value = values[std::min(below, values.size() - 1)];
        // Past the last value there is nothing to interpolate towards, so that value stands.
        // Zenith 0 to 10 by 3 has four values, and elevation 80 at position 3.33 takes the fourth.
        if (part > 1e-9 && below + 1 < values.size())
            value = static_cast<float>(values[below] + part * (values[below + 1] - values[below]));
        c.corrections.push_back(value);
    }
    c.firstElevation = static_cast<std::int16_t>(first);
    c.lastElevation = static_cast<std::int16_t>(last);
    return c;
}

}  // namespace

bool AntexCalibrationFile::recognises(std::string_view text)
{
    const auto end = text.find('\n');
    return label(std::string(text.substr(0, end))) == "ANTEX VERSION / SYST";
}

bool AntexCalibrationFile::recognises(const TextLines& lines)
{
    return lines.size() > 0 && lines.number(0) == 1 && label(lines[0]) == "ANTEX VERSION / SYST";
}

std::vector<AntennaCalibration> AntexCalibrationFile::read(std::string_view text, const std::string& source,
                                                           std::vector<std::string>& problems)
{
    return read(TextLines::of(text), source, problems);
}

std::vector<AntennaCalibration> AntexCalibrationFile::read(const TextLines& lines, const std::string& source,
                                                           std::vector<std::string>& problems)
{
    std::vector<AntennaCalibration> antennas;
    std::optional<Antenna> antenna;
    // Points into antenna->frequencies, so it is taken again after each push_back and cleared when
    // a new antenna starts. After an antenna ends it is stale, and the !antenna branch has to stay
    // ahead of the branches that use it.
    Frequency* frequency = nullptr;
    bool inRms = false;
    bool headerDone = false;
    auto problem = [&](std::size_t line, const std::string& what) {
        problems.push_back(source + " line " + std::to_string(line + 1) + ": " + what);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string name = label(line);
        if (!headerDone) {
            if (lines.number(i) == 1 && name == "ANTEX VERSION / SYST") {
                double version = 0;
                // The small margin admits a 1.4 that reads slightly low. Versions up to but not
                // including 2.0 pass; any other ends the reading with no antennas.
                if (!readNumber(field(line, 0, 8), version) || version < 1.4 - 1e-9 || version >= 2.0) {
                    problems.push_back(source + ": ANTEX version " + field(line, 0, 8) + " is not 1.4");
                    return antennas;
                }
            }
            headerDone = name == "END OF HEADER";
            continue;
        }
        if (name == "START OF ANTENNA") {
            // The unfinished antenna is reported and dropped, and reading goes on with the new
            // one.
            if (antenna)
                problem(antenna->line, "antenna " + antenna->type + " does not end");
            antenna = Antenna{};
            antenna->line = lines.number(i) - 1;
            frequency = nullptr;
            inRms = false;
        } else if (!antenna) {
            continue;
        } else if (name == "END OF ANTENNA") {
            // The antenna is copied and closed before the checks, so that leaving early through
            // continue does not keep it open.
            const Antenna done = *antenna;
            antenna.reset();
            if (!done.serial.empty() || done.type.empty())
                continue;  // a satellite antenna or one antenna's own calibration
            AntennaCalibration calibration;
            splitRinexAntennaName(done.type, calibration.code, calibration.radome);
            std::optional<FrequencyCalibration> l1, l2;
            bool bad = !done.zenith;
            for (const Frequency& f : done.frequencies) {
                if (f.name != "G01" && f.name != "G02")
                    continue;
                auto c = toCalibration(done, f);
                // A G02 block that is present but cannot be converted refuses the antenna too; an
                // absent one gives a single-frequency model.
                bad = bad || !c;
                (f.name == "G01" ? l1 : l2) = c;
            }
            if (bad || !l1) {
                problem(done.line, "antenna " + done.type + " has no usable G01 calibration");
                continue;
            }
            calibration.model.l1 = *l1;
            calibration.model.dualFrequency = l2.has_value();
            if (l2)
                calibration.model.l2 = *l2;
            antennas.push_back(std::move(calibration));
        } else if (name == "TYPE / SERIAL NO") {
            antenna->type = field(line, 0, 20);
            antenna->serial = field(line, 20, 20);
        } else if (name == "ZEN1 / ZEN2 / DZEN") {
            std::vector<float> z;
            // The text is cut before the label so that just the numbers are parsed; exactly three
            // must be found.
            antenna->zenith = readNumbers(line.substr(0, kLabelColumn), z) && z.size() == 3;
            if (antenna->zenith) {
                antenna->zen1 = z[0];
                antenna->zen2 = z[1];
                antenna->dzen = z[2];
            }
        } else if (name == "START OF FREQUENCY") {
            antenna->frequencies.push_back({field(line, 3, 3), {}, {}});
            frequency = &antenna->frequencies.back();
        } else if (name == "END OF FREQUENCY") {
            frequency = nullptr;
        } else if (name == "START OF FREQ RMS") {
            // RMS blocks repeat the NORTH / EAST / UP and NOAZI lines; the flag keeps their values
            // from replacing the offsets and corrections of an open frequency.
            inRms = true;
        } else if (name == "END OF FREQ RMS") {
            inRms = false;
        } else if (frequency != nullptr && !inRms && name == "NORTH / EAST / UP") {
            std::vector<float> offsets;
            if (readNumbers(line.substr(0, kLabelColumn), offsets))
                frequency->offsets = offsets;
        } else if (frequency != nullptr && !inRms && trimmed(line).rfind("NOAZI", 0) == 0) {
            std::vector<float> values;
            if (readNumbers(trimmed(line).substr(5), values))
                frequency->noAzimuth = values;
        }
    }
    // Text that stops inside an antenna yields a problem and not a partial calibration.
    if (antenna)
        problem(antenna->line, "antenna " + antenna->type + " does not end");
    return antennas;
}

}  // namespace rigwell
