/*
 * Turns a picture in its own units into pixel positions, tick values, tick texts and heat colours.
 * layoutPicture measures the margins with the caller's textWidth, fits the plot between them, and
 * fills a PictureLayout whose px and py then map points onto the canvas. The layout keeps a
 * pointer to the picture, so the picture must outlive it and stay in place. The tick and label
 * methods also call the stored textWidth.
 */
#include "controls/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rigwell {

// Returns the first shape of that name, or null; the pointer goes stale when the shapes vector is
// changed.
const PictureShape* Picture::find(const std::string& name) const
{
    for (const auto& shape : shapes)
        if (shape.name == name)
            return &shape;
    return nullptr;
}

// count is the number of intervals aimed at, not of ticks: 0 to 10 with count 4 gives a raw step
// of 2.5, which is kept, and five ticks 0, 2.5, 5, 7.5, 10.
std::vector<double> niceTicks(double low, double high, int count)
{
    if (low > high)
        std::swap(low, high);
    // NaN passes the swap above untouched and is turned away here, before it can reach the
    // logarithm.
    if (!std::isfinite(low) || !std::isfinite(high) || count < 1)
        return {};
    // A range without extent would give a step of zero, so it gets a single tick.
    if (high - low < 1e-12)
        return {low};
    const double raw = (high - low) / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    // Takes the smallest round factor that is not below the raw step, so there are about count
    // intervals or fewer. A raw step of 30 has magnitude 10 and becomes 50.
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * magnitude >= raw) {
            step = factor * magnitude;
            break;
        }
    std::vector<double> ticks;
    // The small tolerances keep a tick that rounding puts just outside either end, and a value
    // that should be zero is stored as exactly 0. The ticks lie within the range, so 1 to 9 in
    // steps of 2 starts at 2.
    for (double t = std::ceil(low / step - 1e-9) * step; t <= high + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    return ticks;
}

std::string tickText(const PictureAxis& axis, double value)
{
    if (axis.wrapsAround) {
        // fmod leaves a value between -360 and 360, and one turn more or less brings it above -180
        // and up to 180: 190 reads as -170, and -180 as 180.
        value = std::fmod(value, 360.0);
        if (value > 180.0)
            value -= 360.0;
        else if (value <= -180.0)
            value += 360.0;
    }
    char text[32];
    // Tiny values are printed as 0 so that rounding noise does not show as "-0" or an exponent.
    std::snprintf(text, sizeof text, "%g", std::abs(value) < 1e-9 ? 0.0 : value);
    return text + axis.tickSuffix;
}

Rgb heatColour(double value, double low, double high)
{
    // A scale without extent and a value that is not finite both get the middle colour; values
    // beyond the ends get the end colours.
    double t = high > low ? (value - low) / (high - low) : 0.5;
    t = std::clamp(std::isfinite(t) ? t : 0.5, 0.0, 1.0);
    // Blue, cyan, green, yellow, red at even steps.
    static constexpr Rgb stops[] = {{49, 54, 149}, {69, 160, 200}, {90, 180, 90}, {240, 210, 60}, {200, 50, 40}};
    const double at = t * 4.0;
    // The cap at 3 keeps i + 1 inside the five stops: at the high end at is 4, so i is 3 and f is
    // 1, which gives the last stop. For 3 on a scale of 0 to 8, at is 1.5, halfway between the
    // second and third stops.
    const auto i = static_cast<std::size_t>(std::min(3.0, std::floor(at)));
    const double f = at - static_cast<double>(i);
    Rgb out{};
    for (std::size_t c = 0; c < 3; ++c)
        out[c] = static_cast<int>(std::lround(stops[i][c] + (stops[i + 1][c] - stops[i][c]) * f));
    return out;
}

// A reversed axis works as it is, because numerator and span change sign together. An axis without
// extent puts everything in the middle.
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

namespace {

// Every n-th tick, the smallest n that leaves `room` pixels between neighbours.
std::vector<double> thinned(const std::vector<double>& ticks, double spacing, double room)
{
    if (ticks.size() < 2 || spacing <= 0.0)
        return ticks;
    // With ticks 10 pixels apart and 25 needed, every third one stays. The first tick is always
    // kept.
    const auto every = static_cast<std::size_t>(std::max(1.0, std::ceil(room / spacing)));
    std::vector<double> out;
    for (std::size_t i = 0; i < ticks.size(); i += every)
        out.push_back(ticks[i]);
    return out;
}

}  // namespace

std::vector<double> PictureLayout::xTicks() const
{
    const auto& ticks = picture->x.ticks;
    double widest = 0.0;
    for (double t : ticks)
        widest = std::max(widest, textWidth(tickText(picture->x, t)));
    // The distance between the first two ticks stands for all, so ticks are expected to be evenly
    // spaced.
    const double spacing = ticks.size() < 2 ? 0.0 : std::abs(px(ticks[1]) - px(ticks[0]));
    return thinned(ticks, spacing, widest + lineHeight * 0.6);
}

std::vector<double> PictureLayout::yTicks() const
{
    const auto& ticks = picture->y.ticks;
    const double spacing = ticks.size() < 2 ? 0.0 : std::abs(py(ticks[1]) - py(ticks[0]));
    return thinned(ticks, spacing, lineHeight * 1.1);
}

double PictureLayout::legendSwatch() const { return lineHeight * 1.5; }

PictureLayout::LabelPlace PictureLayout::labelPlace(const PictureShape& label) const
{
    LabelPlace place;
    if (label.points.empty())
        return place;
    // A line's text: its ascent above the baseline, its descent below, with a little room inside
    // the plot's frame.
    const double inset = lineHeight * 0.2;
    const double fullWidth = textWidth(label.text);
    const double room = width - 2 * inset;
    // A text of 388 pixels in a room of 194 gets scale 0.5; a text that fits keeps 1.
    place.scale = fullWidth > room && fullWidth > 0.0 ? std::max(0.0, room) / fullWidth : 1.0;
    place.width = fullWidth * place.scale;
    const double ascent = lineHeight * 0.8 * place.scale;
    const double descent = lineHeight * 0.2 * place.scale;
    // The left limit is applied last, so it wins if rounding makes the two limits cross.
    place.x = std::max(left + inset, std::min(px(label.points[0].x) + lineHeight * 0.55, left + width - inset - place.width));
    place.y = std::min(top + height - inset - descent, std::max(py(label.points[0].y) - lineHeight * 0.4, top + inset + ascent));
    return place;
}

PictureLayout layoutPicture(const Picture& picture, double canvasWidth, double canvasHeight, double lineHeight,
                            std::function<double(const std::string&)> textWidth)
{
    PictureLayout layout;
    layout.picture = &picture;
    layout.lineHeight = lineHeight;
    layout.textWidth = std::move(textWidth);
    // Refers to the layout's own copy, because the parameter has just been moved from.
    const auto& width = layout.textWidth;
    double widest = 0.0;
    for (double t : picture.y.ticks)
        widest = std::max(widest, width(tickText(picture.y, t)));
    const double gap = lineHeight * 0.4;
    const bool yTitle = !picture.y.title.empty() && !picture.compact;
    const double left = (yTitle ? lineHeight + gap : 0.0) + widest + gap * 2;
    double right = gap * 2 + width("0") ;
    if (picture.heat) {
        double heatWidest = 0.0;
        // Measures the same ticks that the SVG writer draws beside the bar; a different count
        // there would no longer match this margin.
        for (double t : niceTicks(picture.heat->low, picture.heat->high, 4))
            heatWidest = std::max(heatWidest, width(tickText(PictureAxis{}, t)));
        right += lineHeight + gap + heatWidest;
    }

    // The legend's entries side by side, on as many lines as they need.
    double x = left;
    int legendLines = picture.legend.empty() ? 0 : 1;
    for (const auto& entry : picture.legend) {
        const double entryWidth = layout.legendSwatch() + gap + width(entry.text);
        // The first entry of a line is never wrapped, so one wider than the canvas still gets a
        // line and no empty line arises.
        if (x > left && x + entryWidth > canvasWidth - gap) {
            x = left;
            ++legendLines;
        }
        // For now y holds the line's index; it becomes pixels below, once the plot's height is
        // known.
        layout.legend.push_back({x, static_cast<double>(legendLines - 1)});
        x += entryWidth + lineHeight;
    }

    const double top = (picture.title.empty() || picture.compact ? 0.0 : lineHeight) + gap * 2;
    const double bottom =
        lineHeight * (1.0 + (picture.x.title.empty() || picture.compact ? 0.0 : 1.0) + legendLines) + gap * 3;
    layout.left = left;
    layout.top = top;
    // At least one pixel, so a canvas smaller than its margins does not give a negative size.
    layout.width = std::max(1.0, canvasWidth - left - right);
    layout.height = std::max(1.0, canvasHeight - top - bottom);
    if (picture.equalScale) {
        const double xs = std::abs(picture.x.to - picture.x.from);
        const double ys = std::abs(picture.y.to - picture.y.from);
        if (xs > 0.0 && ys > 0.0) {
            // The tighter direction decides, so the plot can only shrink: 300 by 200 pixels for 60
            // by 20 units gives scale 5 and a plot of 300 by 100.
            const double scale = std::min(layout.width / xs, layout.height / ys);
            // Centred across; at the top, so that the tick texts and the legend stay under it.
            layout.left += (layout.width - xs * scale) / 2.0;
            layout.width = xs * scale;
            layout.height = ys * scale;
        }
    }
    layout.yTitleX = layout.left - widest - gap * 2 - lineHeight * 0.3;
    // Worked out from the final height, so the legend moves up with a plot that equalScale made
    // lower.
    layout.legendTop = layout.top + layout.height + bottom - gap - lineHeight * legendLines;
    for (auto& place : layout.legend)
        place.y = layout.legendTop + place.y * lineHeight;
    layout.heatLeft = layout.left + layout.width + gap * 2;
    return layout;
}

}  // namespace rigwell
