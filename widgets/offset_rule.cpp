#include "widgets/offset_rule.h"

#include <cmath>
#include <string>

#include "platform/format.h"

namespace game {

bool ShownByOffsetRule(platform::Log& log, int i, int index, int offset) {
  const int d = i - index;
  // A float remainder: with offset 0 it is NaN, so only the item at index itself is shown.
  const float remainder = std::fmod(static_cast<float>(d), static_cast<float>(offset));
  const bool viable = d == 0 || (d > 0 && remainder == 0.0f);
  const float ratio = static_cast<float>(d) / static_cast<float>(offset);
  log.Info("Viable i: " + std::to_string(i) + ", index:" + std::to_string(index) + ", viable?: " +
           platform::FormatBool(viable) + ", o: " + std::to_string(d) + ", o/off: " + platform::FormatFloat(ratio));
  return viable;
}

}  // namespace game
