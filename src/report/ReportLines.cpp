/*
 * Collects report lines in order up to the limit and joins them, ending the last one with "\r\n"
 * too.
 */
#include "report/ReportLines.h"

namespace rigwell {

void ReportLines::addLine(const std::string& text)
{
    if (lines_.size() < kMaxLines)
        lines_.push_back(text);
}

std::string ReportLines::text() const
{
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace rigwell
