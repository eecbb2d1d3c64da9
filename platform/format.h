#pragma once
// Text for diagnostic lines and labels, as the game writes its numbers.

#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {

// The shortest decimal text that reads back as the same float ("0.3", "532.5", "1", "-0.25").
std::string FormatFloat(float v);
// "(x, y)" with two decimals each: "(532.50, 120.00)".
std::string FormatVec2(Vec2 v);
// "True" / "False".
inline std::string FormatBool(bool b) { return b ? "True" : "False"; }
// `text` on one line for the log or an error: control bytes and backslashes written as escapes
// ("\n", "\t", "\x1b", "\\"), everything else as it is.
std::string OneLine(std::string_view text);
// Parses a whole decimal integer (optional sign, digits only, no spaces); false otherwise.
bool ParseInt(const std::string& text, int& out);

}  // namespace platform
