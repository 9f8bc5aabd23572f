#include "controls/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rigwell {

const PictureShape* Picture::find(const std::string& name) const
{
    for (const auto& shape : shapes)
        if (shape.name == name)
            return &shape;
    return nullptr;
}

std::vector<double> niceTicks(double low, double high, int count)
{
    if (low > high)
        std::swap(low, high);
    if (!std::isfinite(low) || !std::isfinite(high) || count < 1)
        return {};
    if (high - low < 1e-12)
        return {low};
    const double raw = (high - low) / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * magnitude >= raw) {
            step = factor * magnitude;
            break;
        }
    std::vector<double> ticks;
    for (double t = std::ceil(low / step - 1e-9) * step; t <= high + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    return ticks;
}

std::string tickText(const PictureAxis& axis, double value)
{
    if (axis.wrapsAround) {
        value = std::fmod(value, 360.0);
        if (value > 180.0)
            value -= 360.0;
        else if (value <= -180.0)
            value += 360.0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::abs(value) < 1e-9 ? 0.0 : value);
    return text + axis.tickSuffix;
}

Rgb heatColour(double value, double low, double high)
{
    double t = high > low ? (value - low) / (high - low) : 0.5;
    t = std::clamp(std::isfinite(t) ? t : 0.5, 0.0, 1.0);
    // Blue, cyan, green, yellow, red at even steps.
    static constexpr Rgb stops[] = {{49, 54, 149}, {69, 160, 200}, {90, 180, 90}, {240, 210, 60}, {200, 50, 40}};
    const double at = t * 4.0;
    const auto i = static_cast<std::size_t>(std::min(3.0, std::floor(at)));
    const double f = at - static_cast<double>(i);
    Rgb out{};
    for (std::size_t c = 0; c < 3; ++c)
        out[c] = static_cast<int>(std::lround(stops[i][c] + (stops[i + 1][c] - stops[i][c]) * f));
    return out;
}

double PictureLayout::px(double x) const
{
    const PictureAxis& a = picture->x;
    const double span = a.to - a.from;
    return left + (span == 0.0 ? 0.5 : (x - a.from) / span) * width;
}

double PictureLayout::py(double y) const
{
    const PictureAxis& a = picture->y;
    const double span = a.to - a.from;
    return top + height - (span == 0.0 ? 0.5 : (y - a.from) / span) * height;
}

PictureLayout layoutPicture(const Picture& picture, double canvasWidth, double canvasHeight, double lineHeight,
                            double characterWidth)
{
    PictureLayout layout;
    layout.picture = &picture;
    layout.lineHeight = lineHeight;
    std::size_t widest = 0;
    for (double t : picture.y.ticks)
        widest = std::max(widest, tickText(picture.y, t).size());
    const double gap = lineHeight * 0.4;
    const double left = (picture.y.title.empty() || picture.compact ? 0.0 : lineHeight + gap) + static_cast<double>(widest) * characterWidth + gap * 2;
    double right = gap * 2 + characterWidth;
    if (picture.heat) {
        std::size_t heatWidest = 0;
        for (double t : niceTicks(picture.heat->low, picture.heat->high, 4))
            heatWidest = std::max(heatWidest, tickText(PictureAxis{}, t).size());
        right += lineHeight + gap + static_cast<double>(heatWidest) * characterWidth;
    }
    const double top = (picture.title.empty() || picture.compact ? 0.0 : lineHeight) + gap * 2;
    const double bottom = lineHeight * (1.0 + (picture.x.title.empty() || picture.compact ? 0.0 : 1.0) +
                                        (picture.legend.empty() ? 0.0 : 1.0)) +
                          gap * 3;
    layout.left = left;
    layout.top = top;
    layout.width = std::max(1.0, canvasWidth - left - right);
    layout.height = std::max(1.0, canvasHeight - top - bottom);
    if (picture.equalScale) {
        const double xs = std::abs(picture.x.to - picture.x.from);
        const double ys = std::abs(picture.y.to - picture.y.from);
        if (xs > 0.0 && ys > 0.0) {
            const double scale = std::min(layout.width / xs, layout.height / ys);
            // Centred across; at the top, so that the tick texts and the legend stay under it.
            layout.left += (layout.width - xs * scale) / 2.0;
            layout.width = xs * scale;
            layout.height = ys * scale;
        }
    }
    layout.legendTop = layout.top + layout.height + bottom - gap - lineHeight;
    layout.heatLeft = layout.left + layout.width + gap * 2;
    return layout;
}

}  // namespace rigwell
