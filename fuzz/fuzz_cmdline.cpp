// libFuzzer target over the command-line parser with argument files. The input is split at NUL
// bytes: the first piece is the command line, one argument a line; piece k (k >= 1) is the text of
// the argument file "fk", which /argsfile=fk names. Parsing ends (argument files naming themselves
// included) and gives the same options twice over.
#include "FuzzSupport.h"

#include "shell/CommandLineFileReader.h"
#include "shell/CommandLineParser.h"

#include <map>
#include <sstream>
#include <vector>

namespace {

using namespace rigwell;
using namespace rigwell::fuzz;

class MemoryArgumentFiles : public CommandLineFileReader {
public:
    std::optional<std::string> read(const std::string& path) const override
    {
        const auto found = files.find(path);
        if (found == files.end() || found->second.size() > kMaxBytes)
            return std::nullopt;
        return found->second;
    }

    std::map<std::string, std::string> files;
};

std::vector<std::string> split(const std::string& text, char at)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(at, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

std::string describe(const CommandLineOptions& o)
{
    std::ostringstream out;
    out << o.ok << '|' << o.inputFile << '|' << o.pages << '|' << o.dcFile << '|' << o.cfgFile << '|' << o.cfg2File
        << '|' << o.cfg3File << '|' << o.blob1File << '|' << o.blob2File << '|' << o.reportName << '|'
        << o.geoidSubgridFile << '|' << o.blob2Given << o.editOnly << o.applyOnly << o.reportOnly << o.newCsib
        << o.geoidSubgridGiven << o.noNotepad << o.getConfig << o.dcIn << o.cfgIn << o.blobsIn << o.internalOnly;
    for (const auto& p : o.ports)
        out << '|' << p;
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto pieces = split(text(std::span<const std::uint8_t>(data, size)), '\0');
    MemoryArgumentFiles files;
    for (std::size_t k = 1; k < pieces.size(); ++k)
        files.files["f" + std::to_string(k)] = pieces[k];
    const auto arguments = split(pieces[0], '\n');

    QuietDialogs dialogs;
    std::ostringstream echo;
    CommandLineParser parser(dialogs, files, &echo);
    const CommandLineOptions first = parser.parse(arguments);
    const CommandLineOptions second = parser.parse(arguments);
    require(describe(first) == describe(second));
    return 0;
}
