/*
 * Turns a map of integer settings into text that carries its own CRC, and reads such text back
 * while noting what does not fit. Reading goes through the text once, line by line: a matching
 * first line switches on the stricter rules, the first check line is compared with the CRC of the
 * bytes before it, and lines that are neither blank nor comments go to the value map. Bad input is
 * reported in the result and does not stop the reading.
 */
#include "platform/settings_text.h"

#include <cstdio>

#include "platform/crc32.h"
#include "platform/format.h"

namespace platform {

namespace {

constexpr std::string_view kNamingLine = "# Number Path settings (the last line checks the lines above it)";
constexpr std::string_view kCheckPrefix = "# check ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The CRC named by a check line, or false when the line is not one.
bool ReadCheckLine(std::string_view line, uint32_t& crc) {
  // The length must match exactly, 8 characters of prefix and 8 digits, so a check line that was
  // cut short is treated as an ordinary comment.
  if (line.size() != kCheckPrefix.size() + 8 || line.substr(0, kCheckPrefix.size()) != kCheckPrefix) return false;
  crc = 0;
  for (char c : line.substr(kCheckPrefix.size())) {
    if (!IsHex(c)) return false;
    // Each digit shifts the earlier ones up by four bits: "1f" gives 1, then 1 * 16 + 15 = 31.
    crc = crc * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return true;
}

bool HasControlBytes(std::string_view line) {
  for (char ch : line) {
    // Where char is signed, bytes of UTF-8 text are negative and would pass for control bytes
    // without this cast.
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  }
  return false;
}

// One `key=value` line into `values`; false when it does not read as one.
bool ReadValueLine(std::string_view line, std::map<std::string, int>& values) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos || HasControlBytes(line)) return false;
  const std::string_view key = Trim(line.substr(0, eq));
  int value = 0;
  if (key.empty() || !ParseInt(std::string(Trim(line.substr(eq + 1))), value)) return false;
  // When a key occurs twice, the later line wins.
  values[std::string(key)] = value;
  return true;
}

}  // namespace

SettingsText ReadSettingsText(std::string_view text) {
  SettingsText out;
  const size_t begin = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  out.blank = text.find_first_not_of(" \t\r\n", begin) == std::string_view::npos;
  bool named = false;
  bool checked = false;
  for (size_t start = begin; start < text.size();) {
    size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const size_t lineStart = start;
    start = end + 1;
    // Only the '\r' of a CRLF line end goes, so the naming and check lines still have to match
    // exactly.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineStart == begin && line == kNamingLine) {
      named = true;
      continue;
    }
    uint32_t crc = 0;
    // Only the first check line counts. A second one falls through and is text after the check,
    // which fails it.
    if (!checked && ReadCheckLine(line, crc)) {
      checked = true;
      // The CRC runs from byte 0 over the raw bytes, so a byte order mark or an added '\r' changes
      // it even though the line reading skips both.
      out.checkFailed = out.checkFailed || Crc32(text.substr(0, lineStart)) != crc;
      continue;
    }
    line = Trim(line);
    if (line.empty()) continue;
    // Anything after the check line is not covered by it.
    if (checked) out.checkFailed = true;
    if (line.front() == '#') continue;
    // A last line without its line end was cut short in a file the game checks: its value may be too.
    if ((named && !ended) || !ReadValueLine(line, out.values)) ++out.badLines;
  }
  if (named && !checked) out.checkFailed = true;
  return out;
}

std::string FormatSettingsText(const std::map<std::string, int>& values) {
  std::string text(kNamingLine);
  text += '\n';
  for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
  char check[24];
  // The CRC covers the text up to and including the line end before the check line, the same range
  // the reader takes. Both sides must change together, as must the eight lower-case digits.
  std::snprintf(check, sizeof check, "%08x", static_cast<unsigned>(Crc32(text)));
  return text + std::string(kCheckPrefix) + check + "\n";
}

}  // namespace platform
