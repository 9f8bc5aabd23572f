/*
 * Applies a site's scale and translations about an origin point, either to one grid point or by
 * rewriting a zone's scale factor and false origin so that its projection alone gives the same
 * result. Both work on unreversed axes, so reversed coordinates change sign first. A separate
 * conversion turns a two-parallel Lambert zone into a one-parallel zone, which has a scale factor
 * for the folding to multiply.
 */
#include "coordsys/GroundScaleAdjustment.h"

#include "cscomponents/KindCodes.h"

#include <cmath>

namespace rigwell {

namespace {

// One axis of the adjustment, in projected (unreversed) coordinates.
double adjustAxis(double scale, double translation, double origin, double value)
{
    return origin + scale * (value - origin) - translation;
}

}  // namespace

std::array<double, 2> applyHorizontalAdjustment(const cs::HorizontalAdjustment& adjustment,
                                                std::array<double, 2> originGrid, bool northReversed,
                                                bool eastReversed, std::array<double, 2> point)
{
    // The same sign undoes the reversal on the way in and restores it on the way out. With north
    // reversed, scale 1.0002 and translation 2, origin -1000 and point -6000 become 1000 and 6000,
    // adjust to 5999 and return as -5999.
    const double n = northReversed ? -1.0 : 1.0;
    const double e = eastReversed ? -1.0 : 1.0;
    return {n * adjustAxis(adjustment.scale, adjustment.northTranslation, n * originGrid[0], n * point[0]),
            e * adjustAxis(adjustment.scale, adjustment.eastTranslation, e * originGrid[1], e * point[1])};
}

bool foldHorizontalAdjustment(AdjustableZone& zone, const cs::HorizontalAdjustment& adjustment,
                              std::array<double, 2> originGrid, bool northReversed, bool eastReversed)
{
    const double s = adjustment.scale;
    if (s == 1.0 && adjustment.northTranslation == 0.0 && adjustment.eastTranslation == 0.0)
        return false;
    // The negated comparison also refuses NaN. The zone is still untouched at this point.
    if (!(s > 0.0) || !std::isfinite(s))
        return false;
    // The zone scales about its false origin; moving that origin makes the scale act about p0.
    const double northOrigin = northReversed ? -originGrid[0] : originGrid[0];
    const double eastOrigin = eastReversed ? -originGrid[1] : originGrid[1];
    // Uses the false northing before it is moved. With false northing 0, origin 5000, s = 1.0002
    // and translation 2, a is 1 and the new false northing -3, so the origin lands on 5001 - 3 =
    // 4998.
    const double a = (s - 1.0) * (northOrigin - zone.falseNorthing);
    const double b = (s - 1.0) * (eastOrigin - zone.falseEasting);
    zone.scaleFactor *= s;
    zone.falseNorthing = zone.falseNorthing - adjustment.northTranslation - a;
    zone.falseEasting = zone.falseEasting - adjustment.eastTranslation - b;
    return true;
}

std::optional<AdjustableZone> lambertTwoToOneParallel(const AdjustableZone& zone, double semiMajorAxis,
                                                      double semiMinorAxis)
{
    const double a = semiMajorAxis;
    const double f = (a - semiMinorAxis) / a;
    const double e = std::sqrt(2 * f - f * f);
    auto w = [e](double phi) { return std::sqrt(1 - e * e * std::sin(phi) * std::sin(phi)); };
    auto psi = [e](double phi) {
        double s = std::sin(phi);
        return 0.5 * (std::log((1 + s) / (1 - s)) - e * std::log((1 + e * s) / (1 - e * s)));
    };
    const double phi1 = zone.northernParallel;
    const double phi2 = zone.southernParallel;
    const double denominator = psi(phi1) - psi(phi2);
    // Equal parallels make the denominator zero, and a parallel at a pole makes psi infinite.
    if (!(a > 0.0) || !std::isfinite(e) || denominator == 0.0 || !std::isfinite(denominator))
        return std::nullopt;
    const double n = std::log(w(phi1) * std::cos(phi2) / (w(phi2) * std::cos(phi1))) / denominator;
    // Opposite parallels give n = 0, by which k would be divided.
    if (!std::isfinite(n) || n == 0.0 || std::abs(n) >= 1.0)
        return std::nullopt;
    const double phi0 = std::asin(n);
    const double k = a * std::cos(phi2) * std::exp(n * psi(phi2)) / (w(phi2) * n);
    auto rho = [&](double phi) { return k / std::exp(n * psi(phi)); };
    AdjustableZone out = zone;
    out.projectionKind = cs::kLambertOneParallel;
    out.centralLatitude = phi0;
    out.scaleFactor = w(phi0) * std::tan(phi0) * rho(phi0) / a;
    // The origin latitude moves to phi0, so the false northing takes up the difference of the two
    // radii and points keep their northings.
    out.falseNorthing = zone.falseNorthing + rho(zone.centralLatitude) - rho(phi0);
    out.northernParallel = 0.0;
    out.southernParallel = 0.0;
    if (!std::isfinite(out.scaleFactor) || !std::isfinite(out.falseNorthing))
        return std::nullopt;
    return out;
}

}  // namespace rigwell
