#include "platform/input.h"

#include <algorithm>

namespace platform {

bool InputState::KeyWentDown(Key key) const {
  return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

}  // namespace platform
