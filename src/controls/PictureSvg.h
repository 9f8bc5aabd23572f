#pragma once

#include "controls/Picture.h"

#include <string>

namespace rigwell {

// The picture as an SVG document of the size in pixels, on a light background. Each shape is an
// element whose id is the shape's name and whose data-values attribute lists its points in the
// picture's units ("x,y x,y ..."), so that a script can read back what is drawn; the title and the
// description are the document's <title> and <desc>.
std::string pictureSvg(const Picture& picture, int width = 640, int height = 400);

}  // namespace rigwell
