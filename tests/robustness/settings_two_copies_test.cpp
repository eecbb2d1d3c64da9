// Two copies of the game saving into one settings file: each copy changes keys of its own (the
// first five keys, the last four). However their saves interleave, and wherever both are killed,
// the file on disk is whole and holds, for every key, what its copy last saved (or the save it had
// under way): no value is lost. A reader meanwhile never finds the file empty or torn.
//   NUMBERPATH_FIRE_DOUBLE_KILLS   rounds in which both copies are killed (default 1,000)
//   NUMBERPATH_FIRE_RACE_ROUNDS    rounds of both copies saving side by side (default 20)
//   NUMBERPATH_FIRE_RACE_SAVES     saves of each copy in a round (default 300)
//   NUMBERPATH_FIRE_SEED           seed of the kill moments (default 20261223)

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/atomic_write.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "tests/robustness/settings_fire.h"

namespace {

using fire::FileState;
using fire::Values;

// A copy of the game and the keys it changes: write s sets key offset + s % count to s / count + 1.
struct Copy {
  int offset;
  int count;
};
constexpr Copy kCopies[2] = {{0, 5}, {5, 4}};

struct Progress {
  std::atomic<long long> started[2];
  std::atomic<long long> finished[2];
};

// The value of key k after write `write` of the copy that owns it (0 before its first).
int ValueOf(const Copy& copy, int k, long long write) {
  const long long index = k - copy.offset;
  if (write < index) return 0;
  return static_cast<int>((write - index) / copy.count + 1);
}

[[noreturn]] void RunCopy(const std::string& path, int which, long long saves, Progress* progress) {
  platform::Log log;
  log.SetKeep(false);
  platform::FileSettingsStore store(path, log);
  const Copy& copy = kCopies[which];
  for (long long s = 0; s < saves; ++s) {
    progress->started[which].store(s);
    store.SetInt(fire::kKeys[static_cast<size_t>(copy.offset + s % copy.count)], static_cast<int>(s / copy.count + 1));
    progress->finished[which].store(s);
  }
  _exit(0);
}

// Keys whose value on disk is older than the last save its copy finished (or newer than the
// one it began): the values lost.
int LostValues(const Values& onDisk, const Progress& progress) {
  int lost = 0;
  for (int which = 0; which < 2; ++which) {
    const Copy& copy = kCopies[which];
    for (int k = copy.offset; k < copy.offset + copy.count; ++k) {
      auto it = onDisk.find(fire::kKeys[static_cast<size_t>(k)]);
      const int low = ValueOf(copy, k, progress.finished[which].load());
      const int high = ValueOf(copy, k, progress.started[which].load());
      if (it == onDisk.end() || it->second < low || it->second > high) ++lost;
    }
  }
  return lost;
}

Progress* SharedProgress() {
  void* memory = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : new (memory) Progress{};
}

// A fresh file with every key at 0, and both copies started on it for `saves` saves each.
void StartRound(const fire::TempFolder& folder, const std::string& path, Progress* progress, long long saves,
                pid_t pids[2]) {
  folder.Clear();
  {
    platform::Log log;
    platform::FileSettingsStore store(path, log);
    for (auto& key : fire::kKeys) store.SetInt(key, 0);
  }
  for (int which = 0; which < 2; ++which) {
    progress->started[which].store(-1);
    progress->finished[which].store(-1);
  }
  std::fflush(stdout);
  for (int which = 0; which < 2; ++which) {
    pids[which] = fork();
    if (pids[which] == 0) RunCopy(path, which, saves, progress);
  }
}

TEST(TwoCopiesOfTheGame, BothKilledAtRandomMomentsLoseNoValue) {
  const int rounds = fire::EnvInt("NUMBERPATH_FIRE_DOUBLE_KILLS", 1000);
  const uint32_t seed = static_cast<uint32_t>(fire::EnvInt("NUMBERPATH_FIRE_SEED", 20261223));
  std::mt19937 rng(seed);
  fire::TempFolder folder;
  const std::string path = folder.File("settings.txt");
  Progress* progress = SharedProgress();
  ASSERT_NE(progress, nullptr);
  int lost = 0, torn = 0, missing = 0, savesMade = 0;
  for (int round = 0; round < rounds; ++round) {
    pid_t pids[2];
    StartRound(folder, path, progress, 1000000, pids);
    ASSERT_TRUE(pids[0] > 0 && pids[1] > 0);
    // Each copy dies at its own moment within its first few dozen saves.
    const auto begin = std::chrono::steady_clock::now();
    const long long killAt[2] = {static_cast<long long>(rng() % 20000), static_cast<long long>(rng() % 20000)};
    for (int order = 0; order < 2; ++order) {
      const int which = killAt[0] <= killAt[1] ? order : 1 - order;
      std::this_thread::sleep_until(begin + std::chrono::microseconds(killAt[which]));
      ::kill(pids[which], SIGKILL);
    }
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    savesMade += static_cast<int>(progress->finished[0].load() + progress->finished[1].load() + 2);

    Values onDisk;
    const FileState main = fire::StateOf(path, onDisk);
    missing += main == FileState::Missing;
    torn += main == FileState::Torn;
    const int lostHere = main == FileState::Whole ? LostValues(onDisk, *progress) : 9;
    lost += lostHere;
    ASSERT_TRUE(main == FileState::Whole && lostHere == 0)
        << "round " << round << " (seed " << seed << "): settings.txt held \"" << fire::Printable(fire::ReadBytes(path))
        << "\"; the copies had finished saves " << progress->finished[0] << " and " << progress->finished[1];
  }
  std::printf("two copies of the game: %d rounds in which both were killed (seed %u), %d saves finished: %d values "
              "lost, %d torn files, %d lost files\n",
              rounds, seed, savesMade, lost, torn, missing);
  munmap(progress, sizeof(Progress));
}

TEST(TwoCopiesOfTheGame, SavingSideBySideLoseNoValueAndAReaderNeverFindsTheFileTorn) {
  const int rounds = fire::EnvInt("NUMBERPATH_FIRE_RACE_ROUNDS", 20);
  const int saves = fire::EnvInt("NUMBERPATH_FIRE_RACE_SAVES", 300);
  fire::TempFolder folder;
  const std::string path = folder.File("settings.txt");
  Progress* progress = SharedProgress();
  ASSERT_NE(progress, nullptr);
  long reads = 0, emptyReads = 0, tornReads = 0;
  int lost = 0, leftovers = 0;
  for (int round = 0; round < rounds; ++round) {
    pid_t pids[2];
    StartRound(folder, path, progress, saves, pids);
    ASSERT_TRUE(pids[0] > 0 && pids[1] > 0);
    int running = 2;
    while (running > 0) {
      const std::string bytes = fire::ReadBytes(path);
      ++reads;
      emptyReads += bytes.empty();
      const platform::SettingsText text = platform::ReadSettingsText(bytes);
      tornReads += !bytes.empty() && (text.Damaged() || text.values.empty());
      for (pid_t& pid : pids) {
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy did not end well";
          pid = 0;
          --running;
        }
      }
    }
    Values onDisk;
    EXPECT_EQ(fire::StateOf(path, onDisk), FileState::Whole);
    const int lostHere = LostValues(onDisk, *progress);
    lost += lostHere;
    EXPECT_EQ(lostHere, 0) << "round " << round << ": " << fire::Describe(onDisk);
    for (auto& name : folder.Names())
      leftovers += platform::IsTemporaryOf(name, "settings.txt") || platform::IsTemporaryOf(name, "settings.txt.bak");
  }
  std::printf("two copies of the game: %d rounds of 2 x %d saves side by side: %d values lost; a reader read the "
              "file %ld times: %ld empty, %ld torn; %d temporaries left\n",
              rounds, saves, lost, reads, emptyReads, tornReads, leftovers);
  EXPECT_EQ(emptyReads + tornReads, 0);
  EXPECT_EQ(leftovers, 0);
  munmap(progress, sizeof(Progress));
}

}  // namespace
