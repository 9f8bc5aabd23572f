#include "coordsys/ZoneAreaPicture.h"
#include "controls/PictureSvg.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>

namespace rigwell::test {
namespace {

ZoneArea area(std::array<double, 4> extents)
{
    ZoneArea a;
    a.name = "Zone";
    a.region = {extents, true};
    return a;
}

std::vector<PicturePoint> box(double west, double east, double south, double north)
{
    return {{west, south}, {east, south}, {east, north}, {west, north}};
}

TEST(ZoneAreaPictureTest, AreasAcrossTheAntimeridianAreSplitThere)
{
    struct Case {
        const char* what;
        std::array<double, 4> extents;  // south, north, west, east
        std::vector<PicturePoint> first;
        std::vector<PicturePoint> second;  // empty: one polygon
        const char* reads;
    };
    const Case cases[] = {
        {"one side", {49.75, 61.01, -9.0, 2.01}, box(-9.0, 2.01, 49.75, 61.01), {}, "from 9° W to 2.01° E"},
        // The two ways a bounding box crosses: west above east, or east past 180 degrees.
        {"west above east", {-20.81, -12.42, 176.81, -178.15}, box(176.81, 180.0, -20.81, -12.42),
         box(180.0, 181.85, -20.81, -12.42), "from 176.81° E to 178.15° W across the antimeridian"},
        {"east past 180", {-20.81, -12.42, 176.81, 181.85}, box(176.81, 180.0, -20.81, -12.42),
         box(180.0, 181.85, -20.81, -12.42), "from 176.81° E to 178.15° W across the antimeridian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = zoneAreaPicture(area(c.extents));
        ASSERT_NE(picture.find("area"), nullptr);
        EXPECT_EQ(picture.find("area")->points, c.first);
        const PictureShape* across = picture.find("area across the antimeridian");
        EXPECT_EQ(across != nullptr ? across->points : std::vector<PicturePoint>{}, c.second);
        EXPECT_NE(picture.description.find(c.reads), std::string::npos) << picture.description;
        // The view holds the whole area.
        for (const auto& p : c.first)
            EXPECT_TRUE(p.x >= picture.x.from && p.x <= picture.x.to && p.y >= picture.y.from && p.y <= picture.y.to);
    }
}

TEST(ZoneAreaPictureTest, ProjectionLinesAndTheSite)
{
    ZoneArea a = area({-20.81, -12.42, 176.81, -178.15});
    a.centralMeridian = -179.0;       // drawn where the view shows it, past 180
    a.standardParallels = {-15.0, -18.0};
    a.site = std::make_pair(-16.0, -179.5);
    const Picture picture = zoneAreaPicture(a);
    ASSERT_NE(picture.find("central meridian"), nullptr);
    EXPECT_DOUBLE_EQ(picture.find("central meridian")->points[0].x, 181.0);
    EXPECT_DOUBLE_EQ(picture.find("standard parallel")->points[0].y, -15.0);
    ASSERT_NE(picture.find("site"), nullptr);
    EXPECT_EQ(picture.find("site")->points, (std::vector<PicturePoint>{{180.5, -16.0}}));
    EXPECT_NE(picture.description.find("central meridian 179° W"), std::string::npos) << picture.description;
    EXPECT_NE(picture.description.find("site at 16° S 179.5° W"), std::string::npos) << picture.description;

    // Without a region, a site's surroundings: the site and the projection's lines, no area.
    ZoneArea siteOnly{"Lyon", {}, 3.0, {44.0, 49.0}, std::make_pair(45.75, 4.85)};
    const Picture around = zoneAreaPicture(siteOnly);
    EXPECT_EQ(around.find("area"), nullptr);
    ASSERT_NE(around.find("site"), nullptr);
    EXPECT_EQ(around.find("site")->points, (std::vector<PicturePoint>{{4.85, 45.75}}));
    EXPECT_TRUE(around.x.from < 3.0 && around.x.to > 4.85);  // the central meridian in view
    EXPECT_EQ(around.description.rfind("The area of use of Lyon is not known, central meridian 3° E", 0), 0u)
        << around.description;

    // Without a region the picture says so and draws no area.
    const Picture unknown = zoneAreaPicture(ZoneArea{"Local", {}, {}, {}, {}});
    EXPECT_EQ(unknown.find("area"), nullptr);
    ASSERT_NE(unknown.find("not known"), nullptr);
    EXPECT_EQ(unknown.description, "The area of use of Local is not known.");
}

// The small map of the Coordinate System page (no titles, no legend) has room for its note: the
// SVG's text ends within the plot's frame, and the layout both renderers share keeps it there.
TEST(ZoneAreaPictureTest, TheNoteOfAnUnknownAreaFitsTheSmallMap)
{
    Picture picture = zoneAreaPicture({});
    picture.compact = true;
    picture.legend.clear();
    const PictureShape* note = picture.find("not known");
    ASSERT_NE(note, nullptr);
    for (const auto& [width, height] : {std::pair{100, 110}, {80, 90}, {300, 200}}) {
        const std::string svg = pictureSvg(picture, width, height);
        std::smatch frame, text;
        ASSERT_TRUE(std::regex_search(svg, frame, std::regex("<rect x=\"([0-9.]+)\" y=\"[0-9.]+\" width=\"([0-9.]+)\"")));
        ASSERT_TRUE(std::regex_search(svg, text, std::regex("<g id=\"not known\"[^>]*><text x=\"([0-9.]+)\" y=\"[0-9.]+\"( font-size=\"([0-9.]+)\")?")));
        const double right = std::stod(frame[1]) + std::stod(frame[2]);
        const double size = text[3].matched ? std::stod(text[3]) : 12.0;
        // The SVG's texts are laid out at 7 pixels a character of its 12-pixel font.
        EXPECT_LE(std::stod(text[1]) + 7.0 * size / 12.0 * 9, right + 0.01) << width << " x " << height << ": " << text[0];
        EXPECT_GE(std::stod(text[1]), std::stod(frame[1])) << width;
    }
}

}  // namespace
}  // namespace rigwell::test
