#include "platform/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string FormatFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buffer[48];
  // The fewest significant digits that read back as the same float.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(buffer, nullptr) == v) break;
  }
  std::string text(buffer);
  // Exponents read "1E-05", "1E+10", as the game's number texts are written.
  if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text;
}

std::string FormatVec2(Vec2 v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
  return buffer;
}

bool ParseInt(const std::string& text, int& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  bool plus = false;
  if (begin != end && *begin == '+') {  // from_chars takes '-' but not '+'
    ++begin;
    plus = true;
  }
  if (begin == end || (plus && *begin == '-')) return false;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

}  // namespace platform
