#include "platform/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/format.h"
#include "platform/log.h"
#include "platform/read_file.h"

namespace platform {

namespace fs = std::filesystem;

// --- memory store ---

int MemorySettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = _values.find(key);
  return it == _values.end() ? defaultValue : it->second;
}

void MemorySettingsStore::SetInt(const std::string& key, int value) { _values[key] = value; }

bool MemorySettingsStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

// --- text form ---

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

}  // namespace

bool ParseSettingsText(const std::string& text, std::map<std::string, int>& out, int& badLines) {
  badLines = 0;
  size_t start = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a byte-order mark from an editor
  for (size_t i = start; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0 || (c < 0x20 && c != '\n' && c != '\r' && c != '\t')) return false;  // not text
  }
  std::map<std::string, int> values;
  int contentLines = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    ++contentLines;
    const size_t eq = line.find('=');
    int value = 0;
    if (eq == std::string::npos || eq == 0) {
      ++badLines;
      continue;
    }
    const std::string key = Trim(line.substr(0, eq));
    if (key.empty() || !ParseInt(Trim(line.substr(eq + 1)), value)) {
      ++badLines;
      continue;
    }
    values[key] = value;
  }
  if (contentLines > 0 && values.empty()) return false;
  out = std::move(values);
  return true;
}

std::string FormatSettingsText(const std::map<std::string, int>& values) {
  std::string text;
  for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
  return text;
}

// --- file store ---

namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Replaces `target` so that a crash at any point leaves either the old or the new contents:
// a temporary file beside it is written and synced, renamed over it, and the folder synced.
bool WriteAtomically(const std::string& target, const std::string& text) {
  const std::string tmp = target + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  std::string folder = fs::path(target).parent_path().string();
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// Moves a bad file out of the way under a name that is not taken; "" when it cannot be moved.
std::string MoveAside(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    const std::string aside = path + (i == 0 ? ".bad" : ".bad." + std::to_string(i));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    return {};
  }
  return {};
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::string path, Log& log, std::function<void()> afterDiskChange)
    : _path(std::move(path)), _log(log), _afterDiskChange(std::move(afterDiskChange)) {
  LoadFromDisk();
}

void FileSettingsStore::LoadFromDisk() {
  // A temporary file is only ever a write that did not reach its rename: the real file still
  // holds the last good values, so the leftover is dropped.
  ::unlink((_path + ".tmp").c_str());
  ::unlink((_path + ".bak.tmp").c_str());

  std::string text;
  const ReadResult result = ReadWholeFile(_path, text);
  std::map<std::string, int> values;
  int bad = 0;
  const bool parsed = result == ReadResult::Ok && ParseSettingsText(text, values, bad);
  if (parsed && !values.empty()) {
    _values = values;
    _diskValues = values;
    _hasDiskFile = true;
    if (bad > 0) {
      _log.Warning("Settings file '" + _path + "': skipped " + std::to_string(bad) +
                   (bad == 1 ? " line that does not read as key=value" : " lines that do not read as key=value"));
    }
    return;
  }

  std::string backupText;
  std::map<std::string, int> backup;
  int backupBad = 0;
  const bool haveBackup = ReadWholeFile(_path + ".bak", backupText) == ReadResult::Ok &&
                          ParseSettingsText(backupText, backup, backupBad);
  if (result == ReadResult::Missing) {
    // First run, or the file was lost after a backup was made.
    if (haveBackup) {
      _values = backup;
      _log.Warning("Settings file '" + _path + "' is missing; used the backup copy");
    }
    return;
  }

  _values = haveBackup ? backup : std::map<std::string, int>{};
  if (parsed) {
    // Text that holds no value at all (empty, blank or only comments): the game never writes
    // such a file, so it is a damaged one; an empty file with no copy beside it is a first run.
    if (text.empty() && !haveBackup) return;
    std::string line = "Settings file '" + _path + "' holds no values; ";
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
      const std::string aside = MoveAside(_path);
      if (aside.empty()) _blocked = true;
      else if (_afterDiskChange) _afterDiskChange();
      line += aside.empty() ? "left it in place and will not save over it" : "moved it to '" + aside + "'";
      line += haveBackup ? " and used the backup copy" : " and used the defaults";
    } else {
      line += haveBackup ? "used the backup copy" : "used the defaults";
    }
    _log.Warning(line);
    return;
  }
  const std::string aside = MoveAside(_path);
  if (aside.empty()) _blocked = true;  // never write over a file that could not be moved away
  else if (_afterDiskChange) _afterDiskChange();
  std::string line = "Settings file '" + _path + "' could not be " +
                     (result == ReadResult::Unreadable ? "read" : "parsed") + "; ";
  line += aside.empty() ? "left it in place and will not save over it" : "moved it to '" + aside + "'";
  line += haveBackup ? " and used the backup copy" : " and used the defaults";
  _log.Warning(line);
}

bool FileSettingsStore::WriteToDisk() {
  if (_blocked) return false;
  // The file on disk now is the last good one: it becomes the backup before it is replaced.
  if (_hasDiskFile) {
    // A second name for the current file is the cheapest copy: its bytes are already synced.
    const std::string bak = _path + ".bak";
    const std::string bakTmp = bak + ".tmp";
    ::unlink(bakTmp.c_str());
    if (::link(_path.c_str(), bakTmp.c_str()) == 0) {
      if (std::rename(bakTmp.c_str(), bak.c_str()) != 0) ::unlink(bakTmp.c_str());
    } else {
      WriteAtomically(bak, FormatSettingsText(_diskValues));
    }
  }
  const bool written = WriteAtomically(_path, FormatSettingsText(_values));
  if (written) {
    _diskValues = _values;
    _hasDiskFile = true;
  }
  // Even a failed write may have changed the backup copy.
  if (_afterDiskChange) _afterDiskChange();
  return written;
}

int FileSettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = _values.find(key);
  return it == _values.end() ? defaultValue : it->second;
}

void FileSettingsStore::SetInt(const std::string& key, int value) {
  _values[key] = value;
  if (_hasDiskFile && _diskValues == _values) return;  // already on disk
  if (!WriteToDisk() && !_writeWarned) {
    _writeWarned = true;
    _log.Warning("Settings could not be saved to '" + _path + "'; the values are kept for this run only");
  }
}

bool FileSettingsStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

}  // namespace platform
