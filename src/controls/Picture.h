#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rigwell {

// A point in the picture's own units (degrees, millimetres), not in pixels.
struct PicturePoint {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const PicturePoint&) const = default;
};

// What a shape stands for; each renderer gives it a colour that reads on its background, so a
// picture keeps its meaning in a dark theme.
enum class Ink { Grid, First, Second, Area, Reference, Site, Nodes, Worst };

// How the points of a Marks shape are drawn: a filled dot, a hollow ring (a value that was not
// measured), a cross, a small square.
enum class Mark { Dot, Ring, Cross, Square };

struct PictureShape {
    enum class Kind {
        Line,     // a polyline through the points
        Polygon,  // a closed, lightly filled outline
        Marks,    // one mark per point
        Cell,     // the rectangle between points[0] and points[1], coloured by value on the heat scale
        Label,    // text at points[0]
    };

    Kind kind = Kind::Line;
    Ink ink = Ink::First;
    std::string name;  // what the shape is ("L1", "area", "nodes"): the SVG's id, and for tests
    std::vector<PicturePoint> points;
    Mark mark = Mark::Dot;
    bool dashed = false;
    double value = 0.0;  // a cell's value
    std::string text;    // a label's text

    static PictureShape of(Kind kind, Ink ink, std::string name, std::vector<PicturePoint> points = {})
    {
        PictureShape shape;
        shape.kind = kind;
        shape.ink = ink;
        shape.name = std::move(name);
        shape.points = std::move(points);
        return shape;
    }
};

struct PictureAxis {
    std::string title;
    // The axis runs from `from` at the left (bottom) to `to` at the right (top); from may be the larger.
    double from = 0.0;
    double to = 1.0;
    std::vector<double> ticks;
    std::string tickSuffix;  // after each tick's number ("°")
    // Longitudes: the axis may run past 180 degrees, and its ticks read as -180 to 180.
    bool wrapsAround = false;
};

struct LegendEntry {
    Ink ink = Ink::First;
    PictureShape::Kind kind = PictureShape::Kind::Line;
    Mark mark = Mark::Dot;
    bool dashed = false;
    std::string text;
};

// The display-free model of a chart or map: axes, shapes in axis units, a legend, and the sentence
// that says what it shows (its accessible description). Views and the SVG writer draw it alike.
struct Picture {
    std::string title;
    std::string description;
    PictureAxis x;
    PictureAxis y;
    // A map: one unit of x is as long as one unit of y.
    bool equalScale = false;
    // For a small place on a page: the title and the axis titles are not drawn (they still name the
    // picture for screen readers).
    bool compact = false;
    std::vector<PictureShape> shapes;
    std::vector<LegendEntry> legend;
    // Cells are coloured from the low to the high end of the heat scale, shown as a bar with its title.
    struct HeatScale {
        double low = 0.0;
        double high = 1.0;
        std::string title;
    };
    std::optional<HeatScale> heat;

    const PictureShape* find(const std::string& name) const;
    bool empty() const { return shapes.empty(); }
};

// Evenly spaced round tick values covering [low, high], about `count` of them.
std::vector<double> niceTicks(double low, double high, int count);

// A tick's text: the number as short as it reads, with the axis's suffix.
std::string tickText(const PictureAxis& axis, double value);

// A colour as red, green and blue, 0 to 255.
using Rgb = std::array<int, 3>;

// The heat scale's colour for a value: blue at the low end through green and yellow to red.
Rgb heatColour(double value, double low, double high);

// Where a picture goes on a canvas of a size in pixels: the plot's rectangle and the map from
// picture units to pixels (y grows downward), shared by every renderer.
struct PictureLayout {
    double left = 0.0, top = 0.0, width = 0.0, height = 0.0;  // the plot area
    double legendTop = 0.0;                                   // the legend's first line
    double heatLeft = 0.0;                                    // the heat bar's left edge
    double lineHeight = 0.0;
    const Picture* picture = nullptr;

    double px(double x) const;
    double py(double y) const;
    // The ticks of an axis that have room for their texts: every second or third one where the plot
    // is small.
    std::vector<double> xTicks() const;
    std::vector<double> yTicks() const;
    std::function<double(const std::string&)> textWidth;
    // Where each legend entry starts (the top of its line) and the width of its swatch.
    std::vector<PicturePoint> legend;
    double legendSwatch() const;
    // Where the rotated title of the y axis goes: the middle of its line, left of the tick texts.
    double yTitleX = 0.0;
    // Where a label's text goes: the start of its baseline, and its size against the picture's text
    // (below 1 for a text wider than the plot). A label starts right of and above its point, and is
    // moved left or down, or shrunk, as far as it takes to stay within the plot.
    struct LabelPlace {
        double x = 0.0, y = 0.0;
        double scale = 1.0;
        double width = 0.0;  // the text's width at that size
    };
    LabelPlace labelPlace(const PictureShape& label) const;
    // The height the picture uses, from the top to below the legend: a map narrower than the canvas
    // leaves room below that a file need not keep.
    double usedHeight() const { return (legend.empty() ? legendTop : legend.back().y) + lineHeight * 1.4; }
};

// lineHeight: the text's line height in pixels; textWidth: how wide a text is drawn, in pixels.
PictureLayout layoutPicture(const Picture& picture, double canvasWidth, double canvasHeight, double lineHeight,
                            std::function<double(const std::string&)> textWidth);

}  // namespace rigwell
