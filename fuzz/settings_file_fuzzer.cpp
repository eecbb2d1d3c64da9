// Any bytes as the settings file on disk (and, split off by a marker, as its .bak copy): opening
// the store never crashes and says at most one warning; a good file's values are used as they
// are; any other file's readable values are kept, with the keys they lack from a whole copy, its
// bytes are kept aside (blank files aside), and the copy is not replaced by it; a write after the
// load reads back as what is in memory.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, removed when the fuzzer ends; on tmpfs the store's syncs are
// free, so the fuzzer spends its time in the code.
struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / ("numberpath-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& Folder() {
  static const ScratchFolder folder;
  return folder.path;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

int Warnings(const platform::Log& log) {
  int n = 0;
  for (auto& line : log.Lines()) n += line.level == platform::LogLevel::Warning;
  return n;
}

bool Good(const platform::SettingsText& text) { return !text.Damaged() && !text.values.empty(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // "\x00BAK\x00" separates the file from its copy; without it there is no copy.
  const std::string marker("\0BAK\0", 5);
  const size_t cut = input.find(marker);
  const std::string mainBytes = input.substr(0, cut);
  const bool hasBackup = cut != std::string::npos;
  const std::string backupBytes = hasBackup ? input.substr(cut + marker.size()) : std::string();

  for (auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
  const fs::path path = Folder() / "settings.txt";
  Write(path, mainBytes);
  if (hasBackup) Write(Folder() / "settings.txt.bak", backupBytes);

  const platform::SettingsText main = platform::ReadSettingsText(mainBytes);
  const platform::SettingsText backup = platform::ReadSettingsText(backupBytes);
  std::map<std::string, int> expected = main.values;
  if (!Good(main) && hasBackup && Good(backup))
    for (auto& [key, value] : backup.values) expected.try_emplace(key, value);

  platform::Log log;
  platform::FileSettingsStore store(path.string(), log);
  if (Warnings(log) > 1) std::abort();
  if (store.All() != expected) std::abort();
  if (!Good(main) && !main.blank) {
    // The bytes lie in some file other than the settings file and its copy.
    bool keptAside = false;
    for (auto& entry : fs::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("settings.txt.bad", 0) == 0 && Read(entry.path()) == mainBytes) keptAside = true;
    }
    if (!keptAside) std::abort();
  }
  if (!Good(main) && hasBackup && Read(Folder() / "settings.txt.bak") != backupBytes) std::abort();

  // A write after the load reads back as what is in memory (a key that begins with a byte-order
  // mark is the one thing the text form cannot carry, see settings_text_fuzzer.cpp).
  for (auto& entry : store.All())
    if (entry.first.rfind("\xEF\xBB\xBF", 0) == 0) return 0;
  store.SetInt("Music", 7);
  platform::Log reloadLog;
  platform::FileSettingsStore reloaded(path.string(), reloadLog);
  if (reloaded.All() != store.All() || Warnings(reloadLog) != 0) std::abort();
  return 0;
}
