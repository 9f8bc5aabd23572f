#pragma once

#include "cscomponents/IGridFileWrapper.h"

namespace rigwell::cs {

// A geoid grid file (docs/formats/sgd.md): the header the program reads, then, from offset 80,
// an optional grid of geoid heights.
class GridFileWrapper final : public IGridFileWrapper {
public:
    static constexpr std::size_t kHeaderSize = 80;
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    HResult open(const std::string& path) override;
    HResult openBytes(const Bytes& grid) override;
    bool usable() const override { return usable_; }
    std::string gridName() const override { return name_; }
    std::array<double, 4> extents() const override { return extents_; }
    CsResult<double> geoidHeight(double latitudeDegrees, double longitudeDegrees) const override;

private:
    bool usable_ = false;
    std::string name_;
    std::array<double, 4> extents_{-1.0, -1.0, -1.0, -1.0};
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::vector<float> heights_;
};

}  // namespace rigwell::cs
