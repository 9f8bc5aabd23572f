#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"

#include <string>

namespace rigwell::cs {

// A full geoid model read from a grid file (GTX or GeoTIFF, e.g. egm96_15.gtx), from which
// subgrids are made.
class IGeoidModel : public IComponent {
public:
    // The nodes of the model's grid: every latitude originLatitude + i * latitudeSpacing and every
    // longitude originLongitude + j * longitudeSpacing (degrees). Between them heights are bilinear.
    struct Lattice {
        double originLatitude = 0.0;
        double originLongitude = 0.0;
        double latitudeSpacing = 0.0;  // 0 when unknown
        double longitudeSpacing = 0.0;
    };

    // A path, or a grid name found in the geoid library's data folders. kFileNotFound,
    // kInvalidGridFile for a file that holds no vertical grid, kBadFileFormat for a file whose header
    // claims more heights than its size holds (checked before the library reads it), kInvalidArgument
    // for a path with blanks or quotes (the library cannot be given one).
    virtual HResult open(const std::string& pathOrName) = 0;
    // Why the last open refused a file as kBadFileFormat (a header that claims more heights than
    // the file holds); empty otherwise.
    virtual std::string refusal() const { return {}; }
    virtual std::string name() const = 0;  // the file name without folder and extension
    virtual Lattice lattice() const = 0;

    // Geoid height above the ellipsoid (m) at a point in degrees; kGridNotInRange outside the model.
    virtual CsResult<double> geoidHeight(double latitudeDegrees, double longitudeDegrees) const = 0;
};

}  // namespace rigwell::cs
