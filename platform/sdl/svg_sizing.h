#pragma once
// The SVG text as the rasteriser is given it: the root's width and height set to the pixel size
// (the pictures stretch to whatever size they are asked for), and, for a large picture
// rasterised in bands of rows on several threads, the root's view box cut to one band's rows.

#include <string>

namespace platform::sdl {

// The SVG with its root's width and height set to width × height; "" when there is no root
// element or a tag is malformed.
std::string SizedSvgText(const std::string& svg, int width, int height);
// The same for the rows [top, bottom) of the picture rasterised at width × height: the root's
// view box cut to those rows. "" when the root has no usable view box.
std::string BandSvgText(const std::string& svg, int width, int height, int top, int bottom);

}  // namespace platform::sdl
