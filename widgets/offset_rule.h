#pragma once
// The rule that the number line and the stack share for showing every offset-th item.

#include "platform/log.h"

namespace game {

// Whether item i stays shown by HideAllExceptOffset(index, offset): d = i − index is 0, or d > 0
// and the float remainder of d by offset is 0 (with offset 0 only the item at index). Writes the
// item's diagnostic line.
bool ShownByOffsetRule(platform::Log& log, int i, int index, int offset);

}  // namespace game
