#pragma once
// What the settings-under-fire tests share: scratch folders, the bytes on disk, and the values a
// numbered run of writes leaves.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/settings_text.h"

namespace fire {

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

// The nine keys the game keeps, in the order the main menu writes them.
inline const std::array<std::string, 9> kKeys = {"Music",       "Sound",       "SelectedIcon",
                                                 "addTutorial", "subTutorial", "multTutorial",
                                                 "divTutorial", "compTutorial", "rythmTutorial"};

inline int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  return (end && *end == '\0' && v > 0) ? static_cast<int>(v) : fallback;
}

// A fresh folder, removed with everything in it; on tmpfs when there is one, where syncs are free
// and thousands of saves take seconds (what a kill leaves does not depend on the disk).
class TempFolder {
 public:
  explicit TempFolder(bool onTmpfs = true) {
    const fs::path base = onTmpfs && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "numberpath-fire-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    _path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return _path; }
  std::string File(const std::string& name) const { return (_path / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(_path)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Clear() const {
    for (auto& entry : fs::directory_iterator(_path)) fs::remove_all(entry.path());
  }

 private:
  fs::path _path;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline int WarningCount(const platform::Log& log) {
  int n = 0;
  for (auto& line : log.Lines()) n += line.level == platform::LogLevel::Warning ? 1 : 0;
  return n;
}

inline std::string Describe(const Values& values) {
  std::string text = "{";
  for (auto& [key, value] : values) text += " " + key + "=" + std::to_string(value);
  return text + " }";
}

inline std::string Printable(const std::string& bytes) {
  std::string out;
  char hex[8];
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n";
    } else if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// Write number s (from 0) sets key s % 9 to s / 9 + 1: after write s the keys up to s % 9 hold
// one generation and the keys after it the one before. Before any write every key is 0.
inline Values ValuesAfterWrite(long long write) {
  Values values;
  for (int k = 0; k < 9; ++k) {
    const long long generation = write < 0 ? 0 : write / 9 + (k <= write % 9 ? 1 : 0);
    values[kKeys[k]] = static_cast<int>(generation);
  }
  return values;
}

// How a file on disk reads, as the kill tests count it.
enum class FileState { Missing, Torn, Whole };

inline FileState StateOf(const std::string& path, Values& values) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return FileState::Missing;
  const platform::SettingsText text = platform::ReadSettingsText(ReadBytes(path));
  values = text.values;
  return text.Damaged() || text.values.empty() ? FileState::Torn : FileState::Whole;
}

}  // namespace fire
