// The settings file under fire: a writer killed with SIGKILL at random moments, 1,000 times.
// After every kill the bytes on disk are read as they lie: the file and its copy must each be
// whole (never torn), the file must be there (never lost), and it must hold the values of the
// last save that finished or of the one under way (never neither); the store must then load
// those values, and temporaries of killed writers must not pile up.
//   NUMBERPATH_FIRE_KILLS  kills (default 1,000)
//   NUMBERPATH_FIRE_SEED   seed of the kill moments (default 20261223)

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

// What the writer has reached, shared with the parent across fork (see fire::ValuesAfterWrite).
struct WriterProgress {
  std::atomic<long long> started;   // the write the writer has begun (SetInt called)
  std::atomic<long long> finished;  // the last write that SetInt returned from
};

// The writer child: opens the store as the game does and writes until it is killed.
[[noreturn]] void RunWriter(const std::string& path, long long firstWrite, WriterProgress* progress) {
  platform::Log log;
  log.SetKeep(false);
  platform::FileSettingsStore store(path, log);
  for (long long s = firstWrite; s < firstWrite + 1000000; ++s) {
    progress->started.store(s);
    const Values target = fire::ValuesAfterWrite(s);
    const std::string& key = fire::kKeys[static_cast<size_t>(s % 9)];
    store.SetInt(key, target.at(key));
    progress->finished.store(s);
  }
  _exit(0);
}

struct KillTally {
  int torn = 0;       // settings.txt or its copy not whole
  int lost = 0;       // settings.txt missing
  int neither = 0;    // whole, but neither the last finished save's values nor the new ones
  int duringSave = 0;  // the kill came between SetInt's start and its return
  int mostTemporaries = 0;
};

TEST(SettingsUnderFire, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValuesWhole) {
  const int kills = fire::EnvInt("NUMBERPATH_FIRE_KILLS", 1000);
  const uint32_t seed = static_cast<uint32_t>(fire::EnvInt("NUMBERPATH_FIRE_SEED", 20261223));
  std::mt19937 rng(seed);
  // On the real disk: the syncs take their real time, so kills land inside them too.
  fire::TempFolder folder(false);
  const std::string path = folder.File("settings.txt");

  // A first good file with every key at 0, and a measure of how long one save takes here, so
  // that the kills fall inside saves rather than between them.
  double saveMicros = 0;
  {
    platform::Log log;
    platform::FileSettingsStore store(path, log);
    for (auto& key : fire::kKeys) store.SetInt(key, 0);
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) store.SetInt(fire::kKeys[0], (i + 1) % 2);
    store.SetInt(fire::kKeys[0], 0);
    saveMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() / 21;
  }

  auto* progress = static_cast<WriterProgress*>(
      mmap(nullptr, sizeof(WriterProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(progress, MAP_FAILED);
  new (progress) WriterProgress{};

  long long nextWrite = 0;
  KillTally tally;
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  for (int kill = 0; kill < kills; ++kill) {
    progress->started.store(nextWrite - 1);
    progress->finished.store(nextWrite - 1);
    std::fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunWriter(path, nextWrite, progress);
    // One kill in ten lands while the store is still opening the file; the rest in the first saves.
    const bool whileOpening = rng() % 10 == 0;
    if (!whileOpening) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (progress->started.load() < nextWrite && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    }
    const double delay = fraction(rng) * (whileOpening ? 2000.0 : 3.0 * saveMicros);
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(delay)));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself at kill " << kill;

    const long long started = progress->started.load();
    const long long finished = progress->finished.load();
    tally.duringSave += started != finished;
    const Values oldValues = fire::ValuesAfterWrite(finished);
    const Values newValues = fire::ValuesAfterWrite(started);

    // The bytes as they lie, before anything opens them.
    Values onDisk, inCopy;
    const FileState main = fire::StateOf(path, onDisk);
    const FileState copy = fire::StateOf(path + ".bak", inCopy);
    tally.lost += main == FileState::Missing;
    tally.torn += (main == FileState::Torn) + (copy == FileState::Torn);
    const bool known = onDisk == oldValues || onDisk == newValues;
    tally.neither += main == FileState::Whole && !known;
    int temporaries = 0;
    for (auto& name : folder.Names())
      temporaries += platform::IsTemporaryOf(name, "settings.txt") || platform::IsTemporaryOf(name, "settings.txt.bak");
    tally.mostTemporaries = std::max(tally.mostTemporaries, temporaries);
    ASSERT_TRUE(main == FileState::Whole && copy != FileState::Torn && known)
        << "kill " << kill << " (seed " << seed << "): settings.txt held \"" << fire::Printable(fire::ReadBytes(path))
        << "\"\nold " << fire::Describe(oldValues) << "\nnew " << fire::Describe(newValues);

    platform::Log log;
    platform::FileSettingsStore store(path, log);
    ASSERT_EQ(store.All(), onDisk) << "kill " << kill;
    ASSERT_EQ(fire::WarningCount(log), 0) << "kill " << kill;
    nextWrite = (onDisk == newValues ? started : finished) + 1;
    // A killed writer leaves at most the temporaries of its one save (the copy's and the file's).
    ASSERT_LE(temporaries, 2) << "kill " << kill;
  }
  munmap(progress, sizeof(WriterProgress));
  std::printf("settings under fire: %d kills at random moments (seed %u), %d of them while a save was under way, "
              "%lld saves: %d torn files, %d lost, %d neither old nor new; at most %d temporaries left; %.0f us a "
              "save\n",
              kills, seed, tally.duringSave, nextWrite, tally.torn, tally.lost, tally.neither, tally.mostTemporaries,
              saveMicros);
  EXPECT_EQ(tally.torn + tally.lost + tally.neither, 0);
}

}  // namespace
