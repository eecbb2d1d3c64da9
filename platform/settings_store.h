#pragma once
// Settings storage: integers under string keys.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/file_lock.h"
#include "platform/settings_text.h"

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

// The file store: one `key=value` line per setting, checked by a last line (see settings_text.h).
// Every save takes the lock file beside it, reads what is on disk, puts this store's changes on
// top (another copy of the game may have saved in between: nothing of its values is lost), keeps
// the file it replaces as `<file>.bak` and replaces the file atomically. A damaged file is set
// aside whole as `<file>.bad` (never written over) with one warning; the values of its readable
// lines are kept, and a key they lack comes from the `.bak` copy when that reads whole. A save
// that cannot be made (no lock within a second, a failed write) keeps the value in memory, says
// so once, and is made with the next one or when the store closes.
// `afterDiskChange`, when given, runs after every change the store makes on disk (a value written,
// a bad file moved aside): where files live in memory until copied out (the browser), it copies.
class FileSettingsStore final : public SettingsStore {
 public:
  FileSettingsStore(std::string path, Log& log, std::function<void()> afterDiskChange = {});
  ~FileSettingsStore() override;
  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int> All() const override { return _values; }
  const std::string& Path() const { return _path; }
  // Whether every value set so far is in the file.
  bool Saved() const { return _pending.empty(); }

 private:
  struct Base;
  Base ReadBase(bool mayMoveAside);
  void Load();
  bool Save();
  void Warn(const std::string& line);
  void DiskChanged() const;
  std::string _path;
  Log& _log;
  std::function<void()> _afterDiskChange;
  FileLock _lock;
  std::map<std::string, int> _values;
  std::set<std::string> _pending;  // keys set here that the file does not hold yet
  bool _blocked = false;           // a bad file could not be moved aside: it is never written over
  bool _saveWarned = false;
  bool _loading = false;
};

}  // namespace platform
