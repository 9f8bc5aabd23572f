// libFuzzer target over the report composer: any bytes as an application file on disk, opened
// through the open flow as /reportonly does and composed into the report. A file that opens gives a
// report of at most 400 lines.
#include "FuzzSupport.h"

#include "base/FileSystem.h"
#include "report/ReportLines.h"
#include "report/ReportOnlyRun.h"
#include "base/TextViewer.h"

#include <sstream>
#include <vector>

namespace {

using namespace rigwell;
using namespace rigwell::fuzz;

class OneFile : public FileSystem {
public:
    explicit OneFile(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

    std::optional<std::vector<std::uint8_t>> readPrefix(const std::string& path, std::size_t maxBytes) override
    {
        if (path != kPath)
            return std::nullopt;
        return std::vector<std::uint8_t>(bytes_.begin(), bytes_.begin() + std::min(maxBytes, bytes_.size()));
    }
    std::optional<LocalDateTime> creationStamp(const std::string&) override { return fixedTime(); }
    bool replaceFile(const std::string&, const std::vector<std::uint8_t>&) override { return false; }

    static constexpr const char* kPath = "/fuzz/input.cfg";

private:
    std::vector<std::uint8_t> bytes_;
};

class NoViewer : public TextViewer {
public:
    ViewerStart start(const std::string&) override { return ViewerStart::OtherFailure; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDialogs dialogs;
    OneFile files(std::span<const std::uint8_t>(data, size));
    NoViewer viewer;
    std::ostringstream err;
    ReportOnlyEnvironment environment{dialogs, files, viewer, err, "/fuzz/"};
    environment.clock = fixedTime;
    std::vector<std::string> lines;
    if (!reportLines(OneFile::kPath, environment, lines))
        return 0;
    require(!lines.empty() && lines.size() <= ReportLines::kMaxLines);
    return 0;
}
