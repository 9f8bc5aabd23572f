/*
 * Keeps the mode, version, last written block and last read problem between calls on the ICsib
 * interface.
 */
#pragma once

#include "cscomponents/ICsib.h"

namespace rigwell::cs {

class CsibComponent final : public ICsib {
public:
    HResult setMode(std::int32_t mode) override;
    HResult setVersion(double version) override;
    HResult write(const IRecord& record, bool& written) override;
    CsResult<Bytes> bytes() const override;
    HResult read(const Bytes& csib, RecordPtr& record) override;
    std::string readProblem() const override { return readProblem_; }

private:
    std::int32_t mode_ = 0;
    double version_ = 0.0;
    Bytes bytes_;
    // Set by the first successful write and never cleared; until then bytes() fails.
    bool haveBytes_ = false;
    std::string readProblem_;
};

}  // namespace rigwell::cs
