#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rigwell {

// The report's lines. The report has room for 400; further lines are dropped without notice.
class ReportLines {
public:
    static constexpr std::size_t kMaxLines = 400;

    void addLine(const std::string& text);
    void addEmptyLine() { addLine(std::string()); }

    const std::vector<std::string>& lines() const { return lines_; }
    // Every line followed by "\r\n", as the report file holds it.
    std::string text() const;

private:
    std::vector<std::string> lines_;
};

}  // namespace rigwell
