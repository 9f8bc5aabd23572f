#pragma once

// What every fuzz target shares: a failed expectation aborts (libFuzzer and the replay runner both
// report an abort as a finding), and message boxes answer with their default without a display.
#include "base/LocalDateTime.h"
#include "base/Dialogs.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

namespace rigwell::fuzz {

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

class QuietDialogs : public Dialogs {
public:
    MessageAnswer message(const MessageRequest& request) override
    {
        ++messages;
        return request.defaultAnswer;
    }
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }

    int messages = 0;
};

inline LocalDateTime fixedTime()
{
    return {2024, 1, 2, 3, 4, 5};
}

inline std::string text(std::span<const std::uint8_t> bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace rigwell::fuzz
