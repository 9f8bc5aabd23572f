#include "controls/Picture.h"
#include "controls/PictureSvg.h"

#include <gtest/gtest.h>

#include <regex>

namespace rigwell::test {
namespace {

// The data-values attribute of the element whose id is the name.
std::string valuesOf(const std::string& svg, const std::string& id)
{
    std::smatch match;
    const std::regex pattern("<g id=\"" + id + "\"[^>]* data-values=\"([^\"]*)\"");
    return std::regex_search(svg, match, pattern) ? match[1].str() : "(missing)";
}

TEST(PictureSvgTest, EveryShapeCarriesItsPointsInThePicturesUnits)
{
    Picture picture;
    picture.title = "Heights <m> & \"more\"";
    picture.description = "What it shows.\x01";
    picture.x = {"x", 0.0, 10.0, niceTicks(0.0, 10.0, 5), "", false};
    picture.y = {"y", -1.0, 1.0, {}, "", false};
    picture.shapes.push_back(PictureShape::of(PictureShape::Kind::Line, Ink::First, "curve", {{0, -0.5}, {5, 0.25}, {10, 1}}));
    picture.shapes.push_back(PictureShape::of(PictureShape::Kind::Marks, Ink::Second, "dots", {{2.5, 0.125}}));
    picture.shapes.push_back(PictureShape::of(PictureShape::Kind::Polygon, Ink::Area, "box", {{1, 0}, {2, 0}, {2, 1}}));

    const std::string svg = pictureSvg(picture, 400, 300);
    EXPECT_EQ(valuesOf(svg, "curve"), "0,-0.5 5,0.25 10,1");
    EXPECT_EQ(valuesOf(svg, "dots"), "2.5,0.125");
    EXPECT_EQ(valuesOf(svg, "box"), "1,0 2,0 2,1");
    // The line's pixels: one per point, left to right across the plot.
    std::smatch line;
    ASSERT_TRUE(std::regex_search(svg, line, std::regex("<polyline points=\"([^\"]*)\"")));
    EXPECT_EQ(std::count(line[1].first, line[1].second, ','), 3);
    // Texts are escaped; control bytes have no place in the document.
    EXPECT_NE(svg.find("<title id=\"title\">Heights &lt;m&gt; &amp; &quot;more&quot;</title>"), std::string::npos);
    EXPECT_NE(svg.find("<desc id=\"desc\">What it shows.</desc>"), std::string::npos);
    EXPECT_EQ(svg.find('\x01'), std::string::npos);
}

TEST(PictureTest, TicksAndScales)
{
    EXPECT_EQ(niceTicks(0.0, 10.0, 5), (std::vector<double>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(niceTicks(-4.9, 3.4, 5), (std::vector<double>{-4, -2, 0, 2}));
    EXPECT_EQ(niceTicks(2.0, 2.0, 5), (std::vector<double>{2.0}));
    // Longitudes past the antimeridian read as west.
    PictureAxis longitude{"", 170.0, 200.0, {}, "°", true};
    EXPECT_EQ(tickText(longitude, 190.0), "-170°");
    EXPECT_EQ(tickText(longitude, 180.0), "180°");
    EXPECT_EQ(tickText(PictureAxis{}, 0.5), "0.5");
    // The heat scale's ends, clamped beyond them.
    EXPECT_EQ(heatColour(0.0, 0.0, 1.0), (Rgb{49, 54, 149}));
    EXPECT_EQ(heatColour(5.0, 0.0, 1.0), (Rgb{200, 50, 40}));
}

TEST(PictureTest, MapsKeepOneScaleForBothAxes)
{
    Picture map;
    map.equalScale = true;
    map.x = {"", 0.0, 40.0, {}, "", false};
    map.y = {"", 0.0, 10.0, {}, "", false};
    const PictureLayout layout = layoutPicture(map, 600, 600, 15, [](const std::string& t) { return 7.0 * static_cast<double>(t.size()); });
    EXPECT_NEAR(layout.width / 40.0, layout.height / 10.0, 1e-9);
    EXPECT_LT(layout.usedHeight(), 600.0);
}

// A label starts right of and above its point; near an edge it moves inward, and a text wider than
// the plot is drawn smaller, so that it is never cut by the plot's frame.
TEST(PictureTest, LabelsStayWithinThePlot)
{
    Picture picture;
    picture.compact = true;
    picture.x = {"", 0.0, 100.0, {}, "", false};
    picture.y = {"", 0.0, 100.0, {}, "", false};
    const double line = 15.0;
    const PictureLayout layout =
        layoutPicture(picture, 140, 120, line, [](const std::string& t) { return 7.0 * static_cast<double>(t.size()); });
    const double inset = line * 0.2;
    struct Case {
        PicturePoint at;
        const char* text;
        bool moved;   // not where the point alone puts it
        bool shrunk;  // wider than the plot
    } cases[] = {
        {{40, 50}, "ab", false, false},
        {{95, 50}, "abcdef", true, false},
        {{0, 50}, "a text wider than the whole plot", true, true},
        {{40, 100}, "ab", true, false},
        {{40, 0}, "ab", false, false},
    };
    for (const Case& c : cases) {
        auto label = PictureShape::of(PictureShape::Kind::Label, Ink::Site, "label", {c.at});
        label.text = c.text;
        const auto place = layout.labelPlace(label);
        EXPECT_GE(place.x, layout.left + inset - 1e-9) << c.text;
        EXPECT_LE(place.x + place.width, layout.left + layout.width - inset + 1e-9) << c.text;
        EXPECT_GE(place.y - line * 0.8 * place.scale, layout.top + inset - 1e-9) << c.text;
        EXPECT_LE(place.y + line * 0.2 * place.scale, layout.top + layout.height - inset + 1e-9) << c.text;
        EXPECT_NEAR(place.width, 7.0 * static_cast<double>(std::string(c.text).size()) * place.scale, 1e-9) << c.text;
        EXPECT_EQ(place.scale < 1.0, c.shrunk) << c.text;
        const bool atPoint = place.x == layout.px(c.at.x) + line * 0.55 && place.y == layout.py(c.at.y) - line * 0.4;
        EXPECT_EQ(!atPoint, c.moved) << c.text;
    }
}

}  // namespace
}  // namespace rigwell::test
