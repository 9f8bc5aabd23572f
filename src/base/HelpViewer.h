#pragma once

#include <cstdint>

namespace rigwell {

// The program's help window, addressed by context numbers (the contents, the page topics 0x20000
// plus the template number, the dialog topics). The Qt layer implements it.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showContents() = 0;
    virtual void showTopic(std::uint32_t contextNumber) = 0;
};

}  // namespace rigwell
