#pragma once

#include "base/HelpViewer.h"

#include <cstdint>
#include <vector>

namespace rigwell::test {

// Records the help topics asked for; the contents count as topic 0.
struct RecordingHelp : HelpViewer {
    void showContents() override { topics.push_back(0); }
    void showTopic(std::uint32_t context) override { topics.push_back(context); }
    std::vector<std::uint32_t> topics;
};

}  // namespace rigwell::test
