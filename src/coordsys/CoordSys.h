#pragma once

#include "cscomponents/IComponentFactory.h"
#include "cscomponents/IEmbeddedContainer.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/IWorkAreaDatabase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rigwell {

class Dialogs;
namespace cs {
class IAZIParameters;
class ICoordinateSystem;
class ICsib;
class ISite;
class IZone;
}  // namespace cs

// CSIB versions the program writes.
inline constexpr double kCsibVersion100 = 1.0;
inline constexpr double kCsibVersion110 = 1.1;
inline constexpr double kCsibVersion140 = 1.4;
inline constexpr double kCsibVersion1050 = 10.5;

// A CSIB held in memory never exceeds this many bytes (its length is kept as 16 bits).
inline constexpr std::size_t kMaxCsibSize = 32767;

// What the last accepted receiver support check found; a page keeps these with its CSIB.
struct CsibCheckFlags {
    bool writable100 = false;
    bool writable140 = false;
    bool writable1050 = false;
    bool hasGridGeoid = false;
    bool needsAdjustment = false;
    bool extentsKnown = false;

    bool operator==(const CsibCheckFlags&) const = default;
};

// Wraps one coordinate system record for one operation: the caller attaches a record or a CSIB,
// runs operations, and discards the object. It works on its own clone of the record, so a failed
// operation leaves the caller's record as it was. Failures leave their wording in errorText().
class CoordSys {
public:
    CoordSys(cs::IComponentFactory& factory, Dialogs& dialogs);
    ~CoordSys();
    CoordSys(const CoordSys&) = delete;
    CoordSys& operator=(const CoordSys&) = delete;

    bool attachRecord(std::shared_ptr<cs::IWorkAreaDatabase> database, const cs::RecordPtr& record);
    // The CSIB component's result code; kUnexpected without a database.
    cs::HResult attachBlob(std::shared_ptr<cs::IWorkAreaDatabase> database, std::span<const std::uint8_t> block);

    // A new clone of the held record (nullptr when none is held).
    cs::RecordPtr record() const;

    bool canWriteAs(double version);
    // Writes the record as a CSIB of the version into block, replacing it; on failure block is
    // unchanged.
    bool GetCSIBBlob(double version, std::vector<std::uint8_t>& block);
    // The code of the last canWriteAs or GetCSIBBlob.
    cs::HResult lastCode() const { return lastCode_; }

    bool checkReceiverSupport(bool gridGeoidAllowed, bool newCsib);
    const CsibCheckFlags& flags() const { return flags_; }
    bool accepted() const { return accepted_; }

    // 0 without a geoid, 1027 for a constant separation geoid, else 1025 with the geoid's name.
    std::int32_t geoidKind(std::string* name = nullptr) const;

    const std::string& errorText() const { return errorText_; }

    // Geoid subgrids embedded in the coordinate system's geoid ("RGWGeoidGrid").
    bool hasEmbeddedGeoidGrid();
    bool EmbedGeoidGridData(const cs::Bytes& grid, const std::string& gridName);
    bool ReturnEmbeddedGeoidGridData(cs::Bytes& grid);
    bool RemoveEmbeddedGeoidGrid();
    // Minimum latitude, maximum latitude, minimum longitude, maximum longitude (degrees).
    bool geoidGridExtents(std::array<double, 4>& extents);

    // Folds a site's horizontal adjustment into its zone (GroundScaleAdjustment.h); the record then
    // holds the adjusted zone and an identity adjustment.
    bool adjustGroundScale();

    // Facts of the analysis.
    std::int32_t projectionKind() const { return projectionKind_; }
    std::int32_t datumKind() const { return datumKind_; }
    const std::string& projectionName() const { return projectionName_; }
    const std::string& datumName() const { return datumName_; }
    const std::string& shiftGridName() const { return shiftGridName_; }

private:
    void analyse();
    bool determineGeoidExtents(bool& known);
    bool readGeoidForGrid(cs::RecordPtr& geoid, const char* missingText);
    void setError(std::string text) { errorText_ = std::move(text); }
    bool fail(std::string text)
    {
        setError(std::move(text));
        return false;
    }

    cs::IComponentFactory& factory_;
    Dialogs& dialogs_;
    std::shared_ptr<cs::IWorkAreaDatabase> database_;
    cs::RecordPtr record_;
    std::shared_ptr<cs::ICsib> csib_;  // the component of the last write, holding its bytes

    // Facets found by the analysis.
    cs::ICoordinateSystem* system_ = nullptr;
    cs::ISite* site_ = nullptr;
    cs::RecordPtr zoneRecord_;
    cs::IZone* zone_ = nullptr;
    cs::RecordPtr datum_;
    cs::RecordPtr geoid_;
    cs::IAZIParameters* parameters_ = nullptr;
    cs::RecordPtr embeddedGeoid_;

    std::int32_t datumKind_ = 512;
    std::int32_t geoidKind_ = 0;
    std::int32_t projectionKind_ = 2048;
    std::string datumName_;
    std::string projectionName_;
    std::string shiftGridName_;

    bool zoneFound_ = false;
    bool datumKindRead_ = false;
    bool geoidKindRead_ = false;
    bool parametersRead_ = false;
    CsibCheckFlags flags_;
    bool accepted_ = false;
    bool embeddedGridSeen_ = false;

    cs::HResult lastCode_ = 0;
    std::string errorText_;
};

}  // namespace rigwell
