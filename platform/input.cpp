/*
 * Answers key queries by a linear search of two lists, one for presses and one for held keys.
 */
#include "platform/input.h"

#include <algorithm>

namespace platform {

bool InputState::KeyWentDown(Key key) const {
  return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

bool InputState::KeyHeld(Key key) const {
  return std::find(_keysHeld.begin(), _keysHeld.end(), key) != _keysHeld.end();
}

}  // namespace platform
