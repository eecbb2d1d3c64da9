// A copy of the game's settings store as a process of its own, for the tests that kill it:
//   settings_writer PATH FIRST COUNT [KEY_OFFSET KEY_COUNT]
// opens the store at PATH and makes COUNT saves, write numbers FIRST on: write s sets key
// KEY_OFFSET + s % KEY_COUNT of the game's nine to s / KEY_COUNT + 1 (the whole nine by default).
// When preloaded with the kill shim, the store's file operations are counted from its opening
// to the end of the last save, and each save is marked.

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace {

const std::array<const char*, 9> kKeys = {"Music",       "Sound",        "SelectedIcon",
                                          "addTutorial", "subTutorial",  "multTutorial",
                                          "divTutorial", "compTutorial", "rythmTutorial"};

template <class F>
F Shim(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) return 2;
  const std::string path = argv[1];
  const long long first = std::atoll(argv[2]);
  const long long count = std::atoll(argv[3]);
  const int offset = argc == 6 ? std::atoi(argv[4]) : 0;
  const int keys = argc == 6 ? std::atoi(argv[5]) : 9;
  if (offset < 0 || keys < 1 || offset + keys > 9) return 2;
  auto arm = Shim<void (*)(int)>("numberpath_kill_shim_arm");
  auto mark = Shim<void (*)()>("numberpath_kill_shim_mark");
  platform::Log log;
  log.SetKeep(false);
  if (arm) arm(1);
  {
    platform::FileSettingsStore store(path, log);
    for (long long s = first; s < first + count; ++s) {
      if (mark) mark();
      store.SetInt(kKeys[static_cast<size_t>(offset + s % keys)], static_cast<int>(s / keys + 1));
    }
  }
  if (arm) arm(0);
  return 0;
}
