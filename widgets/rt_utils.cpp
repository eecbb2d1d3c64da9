/*
 * Flips world y into a distance from the top of the screen: at height 1080, world y 200 and
 * anchored y 30 give 1080 − 200 − 30 = 850.
 */
#include "widgets/rt_utils.h"

#include "platform/world.h"

namespace game {

platform::Rect RTUtils::ScreenSpaceRect(const platform::Node& rect) {
  const platform::Vec2 size = rect.RectSize();
  const platform::Vec2 scale = rect.WorldScale();
  const platform::Vec2 world = rect.WorldPosition();
  const platform::Vec2 anchored = rect.AnchoredPosition();
  const float screenHeight = rect.GetWorld().ScreenSize().y;
  return {world.x + anchored.x, screenHeight - world.y - anchored.y, size.x * scale.x, size.y * scale.y};
}

}  // namespace game
