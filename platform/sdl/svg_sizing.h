#pragma once
// The SVG text as the rasteriser is given it: the root element asks for the exact pixel size and
// stretches to it, and, for a large picture rasterised in bands on several threads, shows only
// the rows of one band.

#include <string>

namespace platform::sdl {

// The root element gets the exact pixel size and stretches to it (its width, height and
// preserveAspectRatio replaced), and gradient coordinates given as fractions of the shape's box
// are written as percentages. "" when there is no root element or a tag is malformed.
std::string SizedSvgText(const std::string& svg, int width, int height);
// The same for the rows [top, bottom) of the picture rasterised at width × height: the root's
// view box is cut to those rows. "" when the root has no usable view box.
std::string BandSvgText(const std::string& svg, int width, int height, int top, int bottom);

}  // namespace platform::sdl
