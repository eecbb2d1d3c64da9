#pragma once
// The text of a settings file: `key=value` lines between a first line that names the file and a
// last line that checks the lines before it (their CRC-32), so that a file cut short or with one
// flipped bit is known for what it is. A file without them (written before the game checked its
// files) reads as plain `key=value` lines. Lines starting with '#' are comments.

#include <map>
#include <string>
#include <string_view>

namespace platform {

// What the text of a settings file holds.
struct SettingsText {
  std::map<std::string, int> values;  // from the lines that read as key=value
  int badLines = 0;                   // lines that do not (a line cut short among them)
  bool checkFailed = false;           // named as a checked file but its check is missing, or does not match
  bool blank = true;                  // nothing but spaces, tabs and line ends: nothing worth keeping

  // Whether anything in the file was not as the game wrote it.
  bool Damaged() const { return badLines > 0 || checkFailed; }
};

// Reads any bytes as a settings file.
SettingsText ReadSettingsText(std::string_view text);

// What the game writes: the naming line, one line per value in key order, the check line.
std::string FormatSettingsText(const std::map<std::string, int>& values);

}  // namespace platform
