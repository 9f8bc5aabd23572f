/*
 * Declares the reader that turns a data collector file, or text already in memory, into a record.
 */
#pragma once

#include "cscomponents/IDcToIRecord.h"

namespace rigwell::cs {

// Reads the DC text format of docs/formats/dc.md.
class DcToIRecord final : public IDcToIRecord {
public:
    static constexpr const char* kSignature = "RIGWELL DC 1";
    // One mebibyte, enforced by import before it calls importText.
    static constexpr std::size_t kMaxFileSize = 1u << 20;

    explicit DcToIRecord(std::string geoidGridFolder) : geoidFolder_(std::move(geoidGridFolder)) {}

    HResult import(const std::string& path, RecordPtr& record) override;
    HResult importText(const std::string& text, RecordPtr& record) const;

private:
    // Grid files named in a Geoid section are looked up here.
    std::string geoidFolder_;
};

}  // namespace rigwell::cs
