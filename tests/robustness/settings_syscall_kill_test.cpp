// The settings store killed inside its file operations: the store runs as a process of its own
// (tests/fire_tools/settings_writer) with a preloaded library that kills it with SIGKILL just
// before, or just after, one chosen open, read, write, fsync, rename, unlink, close or flock. A
// first run counts the calls of its saves; then every call of every save is killed at, both
// ways, each from the same files on disk. After each kill the bytes on disk are read as they lie.
//
// Why a preloaded library and not a seam in the store: the store and the file primitives stay
// exactly the code the game runs, and the kill lands inside the real C library calls, as a
// crash or a power cut would.
//   NUMBERPATH_FIRE_SYSCALL_SAVES  saves killed at every call of (default 10; the full run is 30)

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/atomic_write.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "tests/robustness/settings_fire.h"

namespace {

using fire::FileState;
using fire::Values;

// Runs the writer for `saves` saves from write 0 with the shim preloaded; returns how it ended
// (the signal, or 0 when it ran to its end).
int RunWriter(const std::string& path, int saves, long killAt, bool after, const std::string& countFile) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("LD_PRELOAD", NUMBERPATH_KILL_SHIM, 1);
    // An instrumented writer wants its sanitizer runtime first; the shim is not instrumented.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    if (killAt > 0) setenv("NUMBERPATH_KILL_AT", std::to_string(killAt).c_str(), 1);
    if (after) setenv("NUMBERPATH_KILL_AFTER", "1", 1);
    if (!countFile.empty()) setenv("NUMBERPATH_KILL_COUNT", countFile.c_str(), 1);
    const std::string count = std::to_string(saves);
    execl(NUMBERPATH_SETTINGS_WRITER, NUMBERPATH_SETTINGS_WRITER, path.c_str(), "0", count.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

TEST(SettingsUnderFire, AKillInsideAnyFileOperationOfASaveLeavesTheOldOrTheNewValuesWhole) {
  const int saves = fire::EnvInt("NUMBERPATH_FIRE_SYSCALL_SAVES", 10);
  fire::TempFolder folder;
  fire::TempFolder scratch;
  const std::string path = folder.File("settings.txt");
  // The files every run starts from: every key at 0, and a copy.
  auto reset = [&] {
    folder.Clear();
    platform::Log log;
    platform::FileSettingsStore store(path, log);
    for (auto& key : fire::kKeys) store.SetInt(key, 1);
    for (auto& key : fire::kKeys) store.SetInt(key, 0);
  };

  reset();
  const std::string countFile = scratch.File("count");
  ASSERT_EQ(RunWriter(path, saves, -1, false, countFile), 0) << "the writer did not run through";
  std::ifstream counted(countFile);
  long calls = 0;
  counted >> calls;
  std::vector<long> saveStarts;  // calls counted before each save began
  for (long mark = 0; counted >> mark;) saveStarts.push_back(mark);
  ASSERT_EQ(saveStarts.size(), static_cast<size_t>(saves));
  ASSERT_GT(calls, saves * 4) << "the shim counted too few calls to be in the file operations";
  ASSERT_EQ(fire::ValuesAfterWrite(saves - 1), [&] { platform::Log log; return platform::FileSettingsStore(path, log).All(); }());

  int kills = 0, torn = 0, lost = 0, neither = 0, mostTemporaries = 0;
  for (long at = 1; at <= calls; ++at) {
    for (bool after : {false, true}) {
      reset();
      const int how = RunWriter(path, saves, at, after, {});
      ASSERT_EQ(how, SIGKILL) << "call " << at << (after ? " (after)" : " (before)") << ": the writer was not killed";
      ++kills;
      // The save under way: the last one that began at or before this call.
      long save = -1;
      for (size_t s = 0; s < saveStarts.size(); ++s)
        if (saveStarts[s] < at) save = static_cast<long>(s);
      const Values oldValues = fire::ValuesAfterWrite(save - 1);
      const Values newValues = fire::ValuesAfterWrite(save);
      Values onDisk, inCopy;
      const FileState main = fire::StateOf(path, onDisk);
      const FileState copy = fire::StateOf(path + ".bak", inCopy);
      lost += main == FileState::Missing;
      torn += (main == FileState::Torn) + (copy == FileState::Torn);
      const bool known = onDisk == oldValues || onDisk == newValues;
      neither += main == FileState::Whole && !known;
      int temporaries = 0;
      for (auto& name : folder.Names())
        temporaries += platform::IsTemporaryOf(name, "settings.txt") || platform::IsTemporaryOf(name, "settings.txt.bak");
      mostTemporaries = std::max(mostTemporaries, temporaries);
      EXPECT_TRUE(main == FileState::Whole && copy != FileState::Torn && known)
          << "killed " << (after ? "after" : "before") << " call " << at << " of " << calls << " (save " << save
          << "): settings.txt held \"" << fire::Printable(fire::ReadBytes(path)) << "\"";
      platform::Log log;
      platform::FileSettingsStore store(path, log);
      EXPECT_EQ(store.All(), onDisk) << "call " << at;
      EXPECT_EQ(fire::WarningCount(log), 0) << "call " << at;
      if (testing::Test::HasFailure()) return;
    }
  }
  std::printf("settings under fire: %d saves of %ld file operations, killed before and after each: %d kills, "
              "%d torn files, %d lost, %d neither old nor new; at most %d temporaries left\n",
              saves, calls, kills, torn, lost, neither, mostTemporaries);
  EXPECT_EQ(torn + lost + neither, 0);
}

}  // namespace
