/*
 * Turns numbers and strings into text for diagnostics and reads integers back. FormatFloat finds
 * its digits by printing and reading back, then places the point or exponent itself. The functions
 * share no state.
 */
#include "platform/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string FormatFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0.0f) return std::signbit(v) ? "-0" : "0";
  // The fewest significant digits that read back as the same float, in the form d.ddde±x.
  char buffer[48];
  // Precision 8 means nine significant digits, enough for every finite float to read back exactly,
  // so the last pass is bound to match.
  for (int precision = 0; precision <= 8; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(v));
    if (std::strtof(buffer, nullptr) == v) break;
  }
  const std::string sci(buffer);
  const size_t ePos = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  std::string digits;
  // Keeping digits alone drops the sign and whatever decimal separator the locale printed.
  for (size_t i = 0; i < ePos; ++i)
    if (sci[i] >= '0' && sci[i] <= '9') digits += sci[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text = v < 0 ? "-" : "";
  // 1500000 has exponent 6 and is written in full; 15000000 has exponent 7 and becomes "1.5E+07".
  if (exponent < -5 || exponent >= 7) {
    // Very small or large numbers read "1E-06", "1.5E+07", as the game's number texts are written.
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return text + exp;
  }
  // 0.025 has exponent -2 and digits "25", so one zero goes after the point.
  if (exponent < 0) return text + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  // 532.5 has exponent 2 and digits "5325": three go before the point. 1500 has digits "15" and is
  // padded to four.
  const size_t whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) return text + digits + std::string(whole - digits.size(), '0');
  return text + digits.substr(0, whole) + "." + digits.substr(whole);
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
  // Without the second test "+-5" would parse, since from_chars accepts the minus.
  if (begin == end || (plus && *begin == '-')) return false;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return false;
  // Written on success only; a failed parse leaves the caller's value alone.
  out = value;
  return true;
}

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not count as below 0x20 where char is signed.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace platform
