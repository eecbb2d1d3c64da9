#pragma once
// Settings storage: integers under string keys.

#include <functional>
#include <map>
#include <string>

namespace platform {

class Log;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual int GetInt(const std::string& key, int defaultValue) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual std::map<std::string, int> All() const = 0;
};

class MemorySettingsStore final : public SettingsStore {
 public:
  MemorySettingsStore() = default;
  explicit MemorySettingsStore(std::map<std::string, int> values) : _values(std::move(values)) {}
  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int> All() const override { return _values; }

 private:
  std::map<std::string, int> _values;
};

// The file store: one `key=value` line per setting. Every write replaces the file atomically
// (temporary file beside it, flushed and synced, renamed over it, folder synced) and keeps the
// previous good file as `<file>.bak`. A line that does not parse is skipped with a warning; a file
// that cannot be read or parsed is moved aside (never overwritten) and the `.bak` copy, or else
// the defaults, are used, with one warning. A failed write keeps the value in memory and warns once.
// `afterDiskChange`, when given, runs after every change the store makes on disk (a value written,
// a bad file moved aside): where files live in memory until copied out (the browser), it copies.
class FileSettingsStore final : public SettingsStore {
 public:
  FileSettingsStore(std::string path, Log& log, std::function<void()> afterDiskChange = {});
  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int> All() const override { return _values; }
  const std::string& Path() const { return _path; }

 private:
  void LoadFromDisk();
  bool WriteToDisk();
  std::string _path;
  Log& _log;
  std::function<void()> _afterDiskChange;
  std::map<std::string, int> _values;
  std::map<std::string, int> _diskValues;  // what the file on disk holds
  bool _hasDiskFile = false;
  bool _blocked = false;  // a bad file could not be moved aside: it is never written over
  bool _writeWarned = false;
};

// Parses the text of a settings file. Returns false when the text as a whole is unusable (not
// text, or no line parses while some are present); bad lines are counted in `badLines`.
bool ParseSettingsText(const std::string& text, std::map<std::string, int>& out, int& badLines);
std::string FormatSettingsText(const std::map<std::string, int>& values);

}  // namespace platform
