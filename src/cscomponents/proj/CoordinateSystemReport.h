/*
 * Declares the report component, which keeps its formatters and record between calls and writes
 * text from them on request.
 */
#pragma once

#include "cscomponents/ICoordinateSystemReport.h"

namespace rigwell::cs {

class CoordinateSystemReport final : public ICoordinateSystemReport {
public:
    static constexpr std::size_t kFormatterCount = 10;

    HResult setFormatters(const std::vector<std::shared_ptr<IValueFormatter>>& formatters) override;
    HResult setRecord(RecordPtr record) override;
    CsResult<std::string> text(std::int32_t detail, std::int32_t flags, const std::string& lineSeparator) override;

private:
    // Empty until setFormatters() succeeds, which text() detects by the size.
    std::vector<std::shared_ptr<IValueFormatter>> formatters_;
    RecordPtr record_;
};

}  // namespace rigwell::cs
