/*
 * Writes a picture as a standalone SVG text. pictureSvg lays the picture out with estimated text
 * widths, cuts the height to what is used, and then appends the elements from back to front:
 * background, grid lines, shapes, frame, tick texts, heat bar and legend. Positions come from the
 * PictureLayout, while shapeSvg also stores the original values in data attributes. Texts taken
 * from the picture pass through escaped before they enter the markup.
 */
#include "controls/PictureSvg.h"

#include "base/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace rigwell {

namespace {

// Line height and average character width in pixels for the 12 pixel font set on the svg element.
// The layout is measured with them, so a change of font size needs new values here and in the
// label size in shapeSvg.
constexpr double kLine = 15.0;
constexpr double kCharacter = 7.0;

// Serves element text and attribute values alike. An apostrophe can stay because attributes here
// are written in double quotes. Bytes of multi-byte UTF-8 characters are above 0x20 and pass
// unchanged.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control bytes have no place in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n')
                out += c;
        }
    }
    return out;
}

// Six significant digits, so 123.45678 is written as 123.457; values next to zero become 0, which
// avoids "-0".
std::string number(double v)
{
    return formatText("%.6g", std::abs(v) < 1e-12 ? 0.0 : v);
}

// Expects parts from 0 to 255, two hex digits each: 49, 54, 149 gives #313695. A larger part would
// add a digit and spoil the colour.
std::string colour(Rgb c)
{
    return formatText("#%02x%02x%02x", c[0], c[1], c[2]);
}

// Ink colours on the light background.
std::string inkColour(Ink ink)
{
    // There is no default case, so a compiler can warn when a new Ink lacks a colour; the return
    // below covers values outside the enumeration.
    switch (ink) {
    case Ink::Grid: return "#c4c4c4";
    case Ink::First: return "#1f5fbf";
    case Ink::Second: return "#c0392b";
    case Ink::Area: return "#2e8b57";
    case Ink::Reference: return "#8e44ad";
    case Ink::Site: return "#111111";
    case Ink::Nodes: return "#202020";
    case Ink::Worst: return "#d35400";
    }
    return "#000000";
}

// The name goes into the class attribute of the shape's group, where a style sheet or a test can
// select by it; keep the names stable.
const char* inkName(Ink ink)
{
    switch (ink) {
    case Ink::Grid: return "grid";
    case Ink::First: return "first";
    case Ink::Second: return "second";
    case Ink::Area: return "area";
    case Ink::Reference: return "reference";
    case Ink::Site: return "site";
    case Ink::Nodes: return "nodes";
    case Ink::Worst: return "worst";
    }
    return "";
}

// Builds a points attribute in canvas pixels, with y already turned to grow downward.
std::string pixels(const PictureLayout& layout, const std::vector<PicturePoint>& points)
{
    std::string out;
    for (const auto& p : points)
        out += (out.empty() ? "" : " ") + number(layout.px(p.x)) + "," + number(layout.py(p.y));
    return out;
}

// The same list form in the picture's own units, so that a reader of the file gets the data
// without undoing the layout: (0, 0) and (10, 5) give "0,0 10,5".
std::string values(const std::vector<PicturePoint>& points)
{
    std::string out;
    for (const auto& p : points)
        out += (out.empty() ? "" : " ") + number(p.x) + "," + number(p.y);
    return out;
}

// x and y are the mark's centre in pixels, so legend samples can use it as well as shapes.
std::string markAt(Mark mark, double x, double y, const std::string& ink)
{
    const double r = 3.5;
    switch (mark) {
    case Mark::Dot: return formatText("<circle cx=\"%s\" cy=\"%s\" r=\"%g\" fill=\"%s\"/>", number(x), number(y), r, ink);
    case Mark::Ring:
        // Filled with the background's white, so lines under the ring do not show through its
        // middle.
        return formatText("<circle cx=\"%s\" cy=\"%s\" r=\"%g\" fill=\"#ffffff\" stroke=\"%s\" stroke-width=\"1.5\"/>",
                          number(x), number(y), r, ink);
    case Mark::Cross:
        // The path starts 5 left of and above the centre, draws one diagonal, jumps up to the
        // other corner and draws the second. It is drawn twice: a wide white one first, as a halo
        // that sets the cross off from what lies under it.
        return formatText("<path d=\"M%s %sl10 10m0 -10l-10 10\" stroke=\"#ffffff\" stroke-width=\"6\" "
                          "stroke-linecap=\"round\"/><path d=\"M%s %sl10 10m0 -10l-10 10\" stroke=\"%s\" "
                          "stroke-width=\"2.5\"/>",
                          number(x - 5), number(y - 5), number(x - 5), number(y - 5), ink);
    case Mark::Square:
        // The square is 3 wide, so its corner lies 1.5 before the centre.
        return formatText("<rect x=\"%s\" y=\"%s\" width=\"3\" height=\"3\" fill=\"%s\"/>", number(x - 1.5),
                          number(y - 1.5), ink);
    }
    return {};
}

std::string shapeSvg(const PictureLayout& layout, const Picture& picture, const PictureShape& shape)
{
    const std::string ink = inkColour(shape.ink);
    // The group's opening tag is left without its ">", which each case adds itself; this lets a
    // cell put in one more attribute.
    std::string head = "<g id=\"" + escaped(shape.name) + "\" class=\"" + inkName(shape.ink) + "\" data-values=\"" +
                       values(shape.points) + "\"";
    const std::string dash = shape.dashed ? " stroke-dasharray=\"6 4\"" : "";
    switch (shape.kind) {
    case PictureShape::Kind::Line:
        return head + "><polyline points=\"" + pixels(layout, shape.points) + "\" fill=\"none\" stroke=\"" + ink +
               "\" stroke-width=\"" + (shape.ink == Ink::Grid ? "0.8" : "2") + "\"" + dash + "/></g>\n";
    case PictureShape::Kind::Polygon:
        return head + "><polygon points=\"" + pixels(layout, shape.points) + "\" fill=\"" + ink +
               "\" fill-opacity=\"0.25\" stroke=\"" + ink + "\" stroke-width=\"2\"" + dash + "/></g>\n";
    // The marks share one group, so the shape stays a single element with one id.
    case PictureShape::Kind::Marks: {
        std::string out = head + ">";
        for (const auto& p : shape.points)
            out += markAt(shape.mark, layout.px(p.x), layout.py(p.y), ink);
        return out + "</g>\n";
    }
    case PictureShape::Kind::Cell: {
        // A cell needs two opposite corners; with fewer it writes nothing, not even the group.
        if (shape.points.size() < 2)
            return {};
        const double x0 = layout.px(shape.points[0].x), x1 = layout.px(shape.points[1].x);
        const double y0 = layout.py(shape.points[0].y), y1 = layout.py(shape.points[1].y);
        // Without a heat scale the cell is coloured on the default one, 0 to 1.
        const auto heat = picture.heat.value_or(Picture::HeatScale{});
        // The corners may come in either order, and y is turned over on the canvas, so the smaller
        // pixel value is the corner and the difference is taken without sign. The extra half pixel
        // makes neighbouring cells overlap and hides the seam between them.
        return head + formatText(" data-value=\"%s\"><rect x=\"%s\" y=\"%s\" width=\"%s\" height=\"%s\" fill=\"%s\"/></g>\n",
                                 number(shape.value), number(std::min(x0, x1)), number(std::min(y0, y1)),
                                 number(std::abs(x1 - x0) + 0.5), number(std::abs(y1 - y0) + 0.5),
                                 colour(heatColour(shape.value, heat.low, heat.high)));
    }
    case PictureShape::Kind::Label:
        if (shape.points.empty())
            return {};
    {
        const auto place = layout.labelPlace(shape);
        // The size is written just for a shrunken label: scale 0.5 gives 6. Others inherit the 12
        // of the svg element, which the 12.0 here must match. The white stroke is painted under
        // the letters and keeps them readable on top of lines and cells.
        const std::string size = place.scale < 1.0 ? " font-size=\"" + number(12.0 * place.scale) + "\"" : "";
        return head + "><text x=\"" + number(place.x) + "\" y=\"" + number(place.y) + "\"" + size +
               " fill=\"#222222\" stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\">" + escaped(shape.text) +
               "</text></g>\n";
    }
    }
    return {};
}

}  // namespace

// width and height are the canvas in pixels. The width is kept as given, while the height is an
// upper limit for the result.
std::string pictureSvg(const Picture& picture, int width, int height)
{
    // Text widths estimated from the number of characters (UTF-8 continuation bytes do not count).
    const PictureLayout layout = layoutPicture(picture, width, height, kLine, [](const std::string& text) {
        // For "60°", four bytes in UTF-8, this counts three characters and gives 21 pixels.
        return kCharacter * static_cast<double>(std::count_if(text.begin(), text.end(), [](char c) {
                   return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
               }));
    });
    // Cut after the layout is made, so the positions stay valid; a wide map on a tall canvas loses
    // the empty strip below its legend.
    height = std::min(height, static_cast<int>(std::ceil(layout.usedHeight())));
    std::string out = formatText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                                 "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\" "
                                 "role=\"img\" aria-labelledby=\"title desc\">\n",
                                 width, height, width, height);
    // The two ids are the ones aria-labelledby names above. Both elements are written for a
    // compact picture too, whose title is not drawn.
    out += "<title id=\"title\">" + escaped(picture.title) + "</title>\n";
    out += "<desc id=\"desc\">" + escaped(picture.description) + "</desc>\n";
    out += formatText("<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", width, height);
    if (!picture.compact)
        out += "<text x=\"" + number(layout.left) + "\" y=\"" + number(kLine) + "\" font-weight=\"bold\" fill=\"#222222\">" +
               escaped(picture.title) + "</text>\n";

    // The plot's frame, ticks and tick texts.
    const double bottom = layout.top + layout.height;
    // Later elements cover earlier ones in SVG, so the grid lines come before the shapes.
    out += "<g id=\"axes\" stroke=\"#c4c4c4\" stroke-width=\"0.8\">\n";
    for (double t : layout.xTicks())
        out += "<line x1=\"" + number(layout.px(t)) + "\" y1=\"" + number(layout.top) + "\" x2=\"" +
               number(layout.px(t)) + "\" y2=\"" + number(bottom) + "\"/>\n";
    for (double t : layout.yTicks())
        out += "<line x1=\"" + number(layout.left) + "\" y1=\"" + number(layout.py(t)) + "\" x2=\"" +
               number(layout.left + layout.width) + "\" y2=\"" + number(layout.py(t)) + "\"/>\n";
    out += "</g>\n";

    for (const auto& shape : picture.shapes)
        out += shapeSvg(layout, picture, shape);

    // Drawn after the shapes, so that filled areas and cells do not cover the frame; without a
    // fill it leaves them visible.
    out += "<rect x=\"" + number(layout.left) + "\" y=\"" + number(layout.top) + "\" width=\"" + number(layout.width) +
           "\" height=\"" + number(layout.height) + "\" fill=\"none\" stroke=\"#555555\"/>\n";
    out += "<g id=\"ticks\" fill=\"#222222\">\n";
    // Asks for the same thinned ticks as the grid lines, so each text has its line. The baseline
    // is one text line below the plot, within the bottom margin that layoutPicture reserves.
    for (double t : layout.xTicks())
        out += "<text x=\"" + number(layout.px(t)) + "\" y=\"" + number(bottom + kLine) + "\" text-anchor=\"middle\">" +
               escaped(tickText(picture.x, t)) + "</text>\n";
    // Right-aligned 5 pixels before the plot; the 4 pixels down bring the middle of the digits,
    // not their baseline, level with the tick.
    for (double t : layout.yTicks())
        out += "<text x=\"" + number(layout.left - 5) + "\" y=\"" + number(layout.py(t) + 4) +
               "\" text-anchor=\"end\">" + escaped(tickText(picture.y, t)) + "</text>\n";
    // One line below the tick texts. layoutPicture reserves this line under the same condition, so
    // the two tests must stay alike.
    if (!picture.x.title.empty() && !picture.compact)
        out += "<text x=\"" + number(layout.left + layout.width / 2) + "\" y=\"" + number(bottom + 2 * kLine + 2) +
               "\" text-anchor=\"middle\">" + escaped(picture.x.title) + "</text>\n";
    if (!picture.y.title.empty() && !picture.compact)
        out += "<text transform=\"translate(" + number(layout.yTitleX + kLine * 0.35) + " " + number(layout.top + layout.height / 2) +
               ") rotate(-90)\" text-anchor=\"middle\">" + escaped(picture.y.title) + "</text>\n";
    out += "</g>\n";

    if (picture.heat) {
        const auto& heat = *picture.heat;
        out += "<g id=\"heat scale\" data-values=\"" + number(heat.low) + "," + number(heat.high) + "\">\n";
        const int steps = 32;
        for (int i = 0; i < steps; ++i) {
            // Strips are stacked from the bottom: strip 0 starts at 31/32 of the height and strip
            // 31 at the top, so high values are above. Each takes the colour of its middle value
            // and is half a pixel too tall, to close the seams.
            const double y = layout.top + layout.height * (1.0 - (i + 1.0) / steps);
            out += "<rect x=\"" + number(layout.heatLeft) + "\" y=\"" + number(y) + "\" width=\"" + number(kLine) +
                   "\" height=\"" + number(layout.height / steps + 0.5) + "\" fill=\"" +
                   colour(heatColour(heat.low + (heat.high - heat.low) * (i + 0.5) / steps, heat.low, heat.high)) +
                   "\"/>\n";
        }
        // Must ask for the same count as layoutPicture, which measured these texts to reserve the
        // right margin.
        for (double t : niceTicks(heat.low, heat.high, 4)) {
            // Places the tick by its share of the scale, counted from the bottom: 5 on a scale of
            // 0 to 20 lies three quarters of the way down. A scale without extent has one tick,
            // set at the middle.
            const double y = layout.top + layout.height * (1.0 - (heat.high > heat.low ? (t - heat.low) / (heat.high - heat.low) : 0.5));
            out += "<text x=\"" + number(layout.heatLeft + kLine + 3) + "\" y=\"" + number(y + 4) +
                   "\" fill=\"#222222\">" + escaped(tickText(PictureAxis{}, t)) + "</text>\n";
        }
        out += "<text x=\"" + number(layout.heatLeft) + "\" y=\"" + number(layout.top - 4) + "\" fill=\"#222222\">" +
               escaped(heat.title) + "</text>\n</g>\n";
    }

    for (std::size_t i = 0; i < picture.legend.size(); ++i) {
        const LegendEntry& entry = picture.legend[i];
        // layoutPicture adds one place per legend entry in the same order, so the index fits both
        // lists.
        const double x = layout.legend[i].x;
        // Turns the top of the entry's line into a text baseline; the samples are placed upward
        // from it.
        const double y = layout.legend[i].y + kLine * 0.7;
        const std::string ink = inkColour(entry.ink);
        // Samples are 20 pixels wide, with a mark at their centre. Kinds other than marks and
        // polygons are shown as a line.
        if (entry.kind == PictureShape::Kind::Marks)
            out += markAt(entry.mark, x + 10, y - 4, ink);
        else if (entry.kind == PictureShape::Kind::Polygon)
            out += "<rect x=\"" + number(x) + "\" y=\"" + number(y - 10) + "\" width=\"20\" height=\"10\" fill=\"" + ink +
                   "\" fill-opacity=\"0.25\" stroke=\"" + ink + "\"/>";
        else
            out += "<line x1=\"" + number(x) + "\" y1=\"" + number(y - 4) + "\" x2=\"" + number(x + 20) + "\" y2=\"" +
                   number(y - 4) + "\" stroke=\"" + ink + "\" stroke-width=\"2\"" +
                   (entry.dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>";
        // The swatch width plus 0.4 of a line is the offset layoutPicture counts for an entry,
        // here 22.5 + 6 = 28.5 pixels; a different offset would make the texts run beyond their
        // measured places.
        out += "<text x=\"" + number(x + layout.legendSwatch() + kLine * 0.4) + "\" y=\"" + number(y) +
               "\" fill=\"#222222\">" + escaped(entry.text) + "</text>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace rigwell
