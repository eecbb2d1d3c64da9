#include "platform/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/log.h"
#include "platform/atomic_write.h"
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

// --- file store ---

namespace {

// How long a save waits for another copy of the game to finish its own (a save takes milliseconds).
constexpr int kLockPatienceMs = 1000;

struct OnDisk {
  ReadResult read = ReadResult::Missing;
  std::string why;  // why it could not be read
  SettingsText text;
  size_t size = 0;  // bytes read
  // Whole, as the game wrote it, and holding values.
  bool Good() const { return read == ReadResult::Ok && !text.Damaged() && !text.values.empty(); }
};

OnDisk ReadOnDisk(const std::string& path) {
  OnDisk disk;
  std::string bytes;
  disk.read = ReadFileSafely(path, kSettingsFileLimit, bytes, &disk.why);
  if (disk.read == ReadResult::Ok) disk.text = ReadSettingsText(bytes);
  disk.size = bytes.size();
  return disk;
}

// What was wrong with a main file that is not good, for the warning.
std::string Trouble(const OnDisk& disk) {
  if (disk.read != ReadResult::Ok) return "could not be read (" + disk.why + ")";
  if (disk.text.badLines > 0)
    return "is damaged (" + std::to_string(disk.text.badLines) +
           (disk.text.badLines == 1 ? " line does" : " lines do") + " not read as key=value)";
  if (disk.text.checkFailed) return "is damaged (cut short or changed: its check line does not match)";
  return "holds no values";
}

// Moves a bad file out of the way under a name that is not taken; "" when it cannot be moved.
std::string MoveAside(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    const std::string aside = path + (i == 0 ? ".bad" : ".bad." + std::to_string(i));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
  }
  return {};
}

// What an earlier version of the game left half-written under its one temporary name.
int RemoveOldTemporary(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0 ? 1 : 0;
}

}  // namespace

struct FileSettingsStore::Base {
  std::map<std::string, int> values;
  bool mainGood = false;   // the main file is whole: it becomes the backup when it is replaced
  bool recovered = false;  // the main file was not good: the values found are to be written anew
};

FileSettingsStore::FileSettingsStore(std::string path, Log& log, std::function<void()> afterDiskChange)
    : _path(std::move(path)), _log(log), _afterDiskChange(std::move(afterDiskChange)), _lock(_path + ".lock") {
  Load();
}

void FileSettingsStore::DiskChanged() const {
  if (_afterDiskChange) _afterDiskChange();
}

FileSettingsStore::~FileSettingsStore() {
  if (!_pending.empty()) Save();
}

void FileSettingsStore::Warn(const std::string& line) { _log.Warning("Settings file '" + _path + "' " + line); }

// Reads what the files on disk hold. A main file that is not good is set aside (when
// `mayMoveAside`; else it is left for a save that holds the lock), and its readable values are
// completed from a whole backup copy.
FileSettingsStore::Base FileSettingsStore::ReadBase(bool mayMoveAside) {
  Base base;
  const OnDisk main = ReadOnDisk(_path);
  if (main.Good()) {
    base.values = main.text.values;
    base.mainGood = true;
    return base;
  }
  const OnDisk backup = ReadOnDisk(_path + ".bak");
  const bool haveCopy = backup.Good();
  if (main.read == ReadResult::Missing) {
    // The file was lost after a copy was made: the copy comes back as the file.
    if (haveCopy) base.values = backup.text.values;
    if (haveCopy && _loading && mayMoveAside) Warn("is missing; used the backup copy");
    base.recovered = haveCopy;
    return base;
  }
  base.values = main.text.values;
  const size_t readable = base.values.size();
  if (haveCopy)
    for (const auto& [key, value] : backup.text.values) base.values.try_emplace(key, value);
  if (!mayMoveAside) return base;
  std::string used = readable == 0 ? (haveCopy ? " used the backup copy" : " used the defaults")
                                   : " kept the values of its readable lines";
  if (readable > 0 && base.values.size() > readable) used += " and took the others from the backup copy";
  if (main.read == ReadResult::Ok && main.text.blank) {
    // Blanks hold nothing worth keeping aside, and are written over; an empty file beside no
    // copy is a first run. Said once, when the game starts.
    if (_loading && (haveCopy || main.size > 0)) Warn("holds no values;" + used);
    base.recovered = true;
    return base;
  }
  const std::string aside = MoveAside(_path);
  _blocked = aside.empty();
  base.recovered = !_blocked;
  if (!_blocked) DiskChanged();
  Warn(Trouble(main) + (_blocked ? "; left it in place and will not save over it;" : "; moved it to '" + aside + "' and") +
       used);
  return base;
}

void FileSettingsStore::Load() {
  // Without the lock (another copy of the game is saving) nothing on disk is changed now: a
  // damaged file is dealt with by the first save, which holds the lock.
  const FileLock::Outcome lock = _lock.Acquire(kLockPatienceMs);
  const bool mayChange = lock != FileLock::Outcome::Busy;
  if (mayChange) {
    const int swept = RemoveAbandonedTemporaries(_path) + RemoveAbandonedTemporaries(_path + ".bak") +
                      RemoveOldTemporary(_path + ".tmp") + RemoveOldTemporary(_path + ".bak.tmp");
    if (swept > 0) DiskChanged();
  }
  _loading = true;
  Base base = ReadBase(mayChange);
  _loading = false;
  _values = base.values;
  // What was found beside a file that was not good is written at once: the next start must find it.
  if (mayChange && base.recovered && !_values.empty()) {
    std::string why;
    if (!WriteFileAtomically(_path, FormatSettingsText(_values), &why)) {
      for (const auto& [key, value] : _values) _pending.insert(key);
    }
    DiskChanged();
  }
  _lock.Release();
}

bool FileSettingsStore::Save() {
  if (_blocked) return false;
  if (_lock.Acquire(kLockPatienceMs) == FileLock::Outcome::Busy) {
    if (!_saveWarned) Warn("is being saved by another copy of the game; this change is kept in memory and saved with the next one");
    _saveWarned = true;
    return false;
  }
  Base base = ReadBase(true);
  std::map<std::string, int> merged = base.values;
  for (const std::string& key : _pending) merged[key] = _values[key];
  bool ok = !_blocked;
  std::string why;
  if (ok && !(base.mainGood && merged == base.values)) {
    // The file being replaced is the last good one: it becomes the copy, written whole like it.
    if (base.mainGood) WriteFileAtomically(_path + ".bak", FormatSettingsText(base.values));
    ok = WriteFileAtomically(_path, FormatSettingsText(merged), &why);
    // Even a failed write may have changed the backup copy.
    DiskChanged();
  }
  _lock.Release();
  if (!ok) {
    if (!_saveWarned && !_blocked) Warn("could not be saved (" + why + "); the values are kept for this run");
    _saveWarned = true;
    return false;
  }
  _values = std::move(merged);
  _pending.clear();
  return true;
}

int FileSettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = _values.find(key);
  return it == _values.end() ? defaultValue : it->second;
}

void FileSettingsStore::SetInt(const std::string& key, int value) {
  auto it = _values.find(key);
  if (it != _values.end() && it->second == value && !_pending.count(key)) return;  // already on disk
  _values[key] = value;
  _pending.insert(key);
  Save();
}

bool FileSettingsStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

}  // namespace platform
