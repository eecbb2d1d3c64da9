#pragma once
// RTUtils: small helpers on interface rectangles.

#include "platform/math.h"
#include "platform/node.h"

namespace game {

struct RTUtils {
  // (x, y, width, height) with y measured down from the top of the screen: width and height are
  // the rectangle's size times its world scale, x = world x + anchored x, y = screen height −
  // world y − anchored y.
  static platform::Rect ScreenSpaceRect(const platform::Node& rect);
};

}  // namespace game
