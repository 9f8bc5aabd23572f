// libFuzzer target over the Qt-free reader of the settings file: whatever the text, reading ends,
// gives the same values twice, makes no value longer than the text that held it, and a value
// written afterwards reads back as written.
#include "FuzzSupport.h"

#include "platform/IniSettingsReader.h"

namespace {

using namespace rigwell;
using namespace rigwell::fuzz;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = text(std::span<const std::uint8_t>(data, size));
    IniSettingsReader reader = IniSettingsReader::fromText(input);
    require(IniSettingsReader::fromText(input).values() == reader.values());
    std::size_t total = 0;
    for (const auto& [key, value] : reader.values()) {
        total += value.size();
        require(reader.readString(key.first, key.second) == value);
    }
    // Escapes and quotes only ever shrink a value: \xHHHH (6 characters) is at most 3 bytes.
    require(total <= input.size());
    reader.writeString("Ports", "Current", input);
    require(reader.readString("Ports", "Current") == input);
    return 0;
}
