/*
 * Turns the text of an NGS calibration file into AntennaCalibration values. read() looks for the
 * first line that starts an entry, then takes seven lines at a time, checks their layout, counts
 * and range, and passes the numbers of both frequencies to ngsFrequency(), which turns them round
 * to run upwards. A malformed entry adds a problem, and the loop moves on to the next line that
 * looks like an antenna line.
 */
#include "antennalib/files/NgsCalibrationFile.h"

#include "antennalib/files/TextLines.h"

#include <cmath>
#include <cstdlib>

namespace rigwell {

namespace {

constexpr std::size_t kEntryLines = 7;
// The lowest elevation an NGS calibration always measures.
constexpr int kLowestMeasured = 10;

// A line that starts with a blank, a sign or a digit is taken for numbers, any other for an
// antenna.
bool isAntennaLine(const std::string& line)
{
    return !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '-' && line[0] != '+' &&
           (line[0] < '0' || line[0] > '9');
}

// Antenna code and radome. One line of the file puts its description at column 17 with no blank
// before it; such a line has no radome.
void readAntennaLine(const std::string& line, AntennaCalibration& antenna)
{
    antenna.code = trimmed(line.substr(0, 16));
    const bool radomeField = line.size() <= 20 || line[20] == ' ';
    antenna.radome = radomeField && line.size() > 16 ? trimmed(line.substr(16, 4)) : std::string();
    if (antenna.radome.empty())
        antenna.radome = "NONE";
    const std::size_t descriptionStart = radomeField ? 21 : 16;
    // substr() throws when its start lies beyond the end of the line, hence the length checks; a
    // count that reaches past the end is merely cut.
    antenna.description = line.size() > descriptionStart ? trimmed(line.substr(descriptionStart, 40)) : std::string();
}

bool withinCalibrationRange(const std::vector<float> (&numbers)[6])
{
    for (const auto& line : numbers)
        for (const float value : line)
            if (std::fabs(value) > kMaxCalibrationMillimetres)
                return false;
    return true;
}

}  // namespace

FrequencyCalibration ngsFrequency(float north, float east, float up, const std::vector<float>& from90To0)
{
    FrequencyCalibration f;
    f.north = north;
    f.east = east;
    f.up = up;
    f.step = 5;
    // Upwards from 0 degrees; unmeasured zeros below 10 degrees are dropped.
    std::vector<float> upwards(from90To0.rbegin(), from90To0.rend());
    int first = 0;
    // With 0.0 at both 0 and 5 degrees, two of the 19 values go: first becomes 10 and the last
    // elevation is 10 + 5 * 16 = 90. A 0.0 at 10 degrees is kept as measured, and a nonzero value
    // at 0 degrees keeps the one at 5 as well.
    while (first < kLowestMeasured && upwards.size() > 1 && upwards.front() == 0.0f) {
        upwards.erase(upwards.begin());
        first += 5;
    }
    f.firstElevation = static_cast<std::int16_t>(first);
    f.lastElevation = static_cast<std::int16_t>(first + 5 * (static_cast<int>(upwards.size()) - 1));
    f.corrections = std::move(upwards);
    return f;
}

std::vector<AntennaCalibration> NgsCalibrationFile::read(std::string_view text, const std::string& source,
                                                         std::vector<std::string>& problems)
{
    return read(TextLines::of(text), source, problems);
}

std::vector<AntennaCalibration> NgsCalibrationFile::read(const TextLines& lines, const std::string& source,
                                                         std::vector<std::string>& problems)
{
    std::vector<AntennaCalibration> antennas;
    std::size_t i = 0;
    // Whether the n lines from at follow one another in the file (no blank line between them).
    auto adjacent = [&](std::size_t at, std::size_t n) {
        // TextLines leaves out blank lines but keeps the file's line numbers, so a gap shows in
        // them: 10, 11, 13 fail for n = 3, as 13 is not 10 + 2.
        return at + n <= lines.size() && lines.number(at + n - 1) == lines.number(at) + n - 1;
    };
    // The header ends where the first entry begins: an antenna line followed by three offsets.
    auto entryStarts = [&](std::size_t at) {
        std::vector<float> offsets;
        return adjacent(at, 2) && isAntennaLine(lines[at]) && readNumbers(lines[at + 1], offsets) &&
               offsets.size() == 3;
    };
    while (i < lines.size() && !entryStarts(i))
        ++i;
    if (i == lines.size()) {
        problems.push_back(source + ": no calibration entries (the header does not end)");
        return antennas;
    }
    while (i < lines.size()) {
        if (trimmed(lines[i]).empty()) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        // Moves i past the failed line before searching, so that the loop always advances and does
        // not find the same antenna line again.
        auto fail = [&](const std::string& what) {
            problems.push_back(source + " line " + std::to_string(lines.number(start)) + ": " + what);
            // Go on at the next antenna line.
            ++i;
            while (i < lines.size() && !isAntennaLine(lines[i]))
                ++i;
        };
        if (!isAntennaLine(lines[i])) {
            fail("expected an antenna line");
            continue;
        }
        if (i + kEntryLines > lines.size()) {
            fail("the entry is cut short");
            continue;
        }
        AntennaCalibration antenna;
        readAntennaLine(lines[i], antenna);
        std::vector<float> numbers[6];
        // For each frequency three offsets, then 10 corrections for 90 down to 45 degrees and 9
        // for 40 down to 0.
        const std::size_t counts[6] = {3, 10, 9, 3, 10, 9};
        bool ok = !antenna.code.empty() && adjacent(i, kEntryLines);
        for (std::size_t k = 0; ok && k < 6; ++k) {
            numbers[k].reserve(counts[k]);
            ok = readNumbers(lines[i + 1 + k], numbers[k]) && numbers[k].size() == counts[k];
        }
        if (!ok) {
            fail("expected offsets and 19 corrections for L1 and L2");
            continue;
        }
        if (!withinCalibrationRange(numbers)) {
            fail("a value beyond the 3276.7 mm a calibration can hold");
            continue;
        }
        // Joins the two correction lines that start at index a, 1 for L1 and 4 for L2, into the
        // 90-to-0 list ngsFrequency() expects.
        auto corrections = [&](std::size_t a) {
            std::vector<float> all = numbers[a];
            all.insert(all.end(), numbers[a + 1].begin(), numbers[a + 1].end());
            return all;
        };
        antenna.model.dualFrequency = true;
        antenna.model.l1 = ngsFrequency(numbers[0][0], numbers[0][1], numbers[0][2], corrections(1));
        antenna.model.l2 = ngsFrequency(numbers[3][0], numbers[3][1], numbers[3][2], corrections(4));
        antennas.push_back(std::move(antenna));
        i += kEntryLines;
    }
    return antennas;
}

}  // namespace rigwell
