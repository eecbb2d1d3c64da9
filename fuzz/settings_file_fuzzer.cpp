// Any bytes as the settings file on disk (and, split off by a marker, as its .bak copy): opening
// the store never crashes, says at most one warning, uses the file's values — or, when the file
// is unusable or holds no value, the copy's or none — and never loses the bytes of a file it could
// not use (blank files aside).

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

  std::map<std::string, int> fromMain, fromBackup;
  int bad = 0;
  const bool mainUsable = platform::ParseSettingsText(mainBytes, fromMain, bad);
  const bool backupUsable = hasBackup && platform::ParseSettingsText(backupBytes, fromBackup, bad);

  platform::Log log;
  platform::FileSettingsStore store(path.string(), log);
  if (Warnings(log) > 1) std::abort();
  const std::map<std::string, int> loaded = store.All();
  if (loaded != fromMain && loaded != fromBackup && !loaded.empty()) std::abort();
  // A file that yields no value at all is as good as lost: the copy stands in for it.
  const bool lost = !mainUsable || fromMain.empty();
  if (!lost && loaded != fromMain) std::abort();
  if (lost) {
    if (loaded != (backupUsable ? fromBackup : std::map<std::string, int>{})) std::abort();
  }
  if (lost && mainBytes.find_first_not_of(" \t\r\n") != std::string::npos) {
    // The unusable bytes lie in some file other than the settings file and its copy.
    bool keptAside = false;
    for (auto& entry : fs::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      if (name != "settings.txt" && name != "settings.txt.bak" && Read(entry.path()) == mainBytes)
        keptAside = true;
    }
    if (!keptAside) std::abort();
  }

  // A write after the load reads back as what is in memory (a key that begins with a byte-order
  // mark is the one thing the text form cannot carry, see settings_text_fuzzer.cpp).
  for (auto& entry : store.All())
    if (entry.first.rfind("\xEF\xBB\xBF", 0) == 0) return 0;
  store.SetInt("Music", 7);
  platform::Log reloadLog;
  platform::FileSettingsStore reloaded(path.string(), reloadLog);
  if (reloaded.All() != store.All()) std::abort();
  return 0;
}
