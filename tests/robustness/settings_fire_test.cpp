// The settings file under fire: a writer killed at random moments, and damaged files on disk.
// Whatever happens to the process or the file, the game must start with a set of values it once
// wrote (never a mix of two writes, never the defaults while a good copy lies beside it), must
// keep a damaged file aside for a grown-up to look at, and must say so once in the log.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace {

namespace fs = std::filesystem;

// The nine keys the game keeps, in the order the main menu writes them.
const std::array<std::string, 9> kKeys = {"Music",       "Sound",       "SelectedIcon",
                                          "addTutorial", "subTutorial", "multTutorial",
                                          "divTutorial", "compTutorial", "rythmTutorial"};

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  return (end && *end == '\0' && v > 0) ? static_cast<int>(v) : fallback;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "numberpath-fire-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    _path = made;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  const fs::path& Path() const { return _path; }
  std::string File(const std::string& name) const { return (_path / name).string(); }
  // Every file in the folder, by name.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(_path)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Clear() const {
    for (auto& entry : fs::directory_iterator(_path)) fs::remove_all(entry.path());
  }

 private:
  fs::path _path;
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

int WarningCount(const platform::Log& log) {
  int n = 0;
  for (auto& line : log.Lines()) n += line.level == platform::LogLevel::Warning ? 1 : 0;
  return n;
}

std::string Describe(const std::map<std::string, int>& values) {
  std::string text = "{";
  for (auto& [key, value] : values) text += " " + key + "=" + std::to_string(value);
  return text + " }";
}

std::string Printable(const std::string& bytes) {
  std::string out;
  char hex[8];
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n";
    } else if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// --- the killed writer ---------------------------------------------------------------------------

// What the writer has reached, shared with the parent across fork. Write number s sets key
// s % 9 to s / 9 + 1, so that after write s the keys before and at s % 9 hold one generation and
// the keys after it the one before.
struct WriterProgress {
  std::atomic<long long> started;   // the write the writer has begun (SetInt called)
  std::atomic<long long> finished;  // the last write that SetInt returned from
};

std::map<std::string, int> ValuesAfterWrite(long long write) {
  std::map<std::string, int> values;
  if (write < 0) {
    for (auto& key : kKeys) values[key] = 0;
    return values;
  }
  long long generation = write / 9 + 1;
  int lastKey = static_cast<int>(write % 9);
  for (int k = 0; k < 9; ++k)
    values[kKeys[k]] = static_cast<int>(k <= lastKey ? generation : generation - 1);
  return values;
}

// The writer child: opens the store as the game does and writes until it is killed.
[[noreturn]] void RunWriter(const std::string& path, long long firstWrite, WriterProgress* progress) {
  platform::Log log;
  log.SetKeep(false);
  platform::FileSettingsStore store(path, log);
  for (long long s = firstWrite; s < firstWrite + 1000000; ++s) {
    progress->started.store(s);
    std::map<std::string, int> target = ValuesAfterWrite(s);
    const std::string& key = kKeys[static_cast<size_t>(s % 9)];
    store.SetInt(key, target[key]);
    progress->finished.store(s);
  }
  _exit(0);
}

TEST(SettingsUnderFire, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValues) {
  const int kills = EnvInt("NUMBERPATH_FIRE_KILLS", 1000);
  const uint32_t seed = static_cast<uint32_t>(EnvInt("NUMBERPATH_FIRE_SEED", 20261223));
  std::printf("settings under fire: %d kills, seed %u (NUMBERPATH_FIRE_KILLS, NUMBERPATH_FIRE_SEED)\n",
              kills, seed);
  std::mt19937 rng(seed);
  TempFolder folder;
  const std::string path = folder.File("settings.txt");

  // A first good file with every key at 0, and a measure of how long one write takes here, so
  // that the kills fall inside writes rather than between them.
  double writeMicros = 0;
  {
    platform::Log log;
    platform::FileSettingsStore store(path, log);
    for (auto& key : kKeys) store.SetInt(key, 0);
    // The store skips a write that changes nothing, so the measure changes a value each time.
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) store.SetInt(kKeys[0], (i + 1) % 2);
    writeMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() / 20;
  }
  const std::string baseName = "settings.txt";

  auto* progress = static_cast<WriterProgress*>(
      mmap(nullptr, sizeof(WriterProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(progress, MAP_FAILED);
  new (progress) WriterProgress{};

  long long nextWrite = 0;
  int killedMidWrite = 0;
  int killedWhileOpening = 0;
  int mostStrayFiles = 0;
  std::uniform_int_distribution<int> mode(0, 9);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  for (int kill = 0; kill < kills; ++kill) {
    progress->started.store(nextWrite - 1);
    progress->finished.store(nextWrite - 1);
    std::fflush(stdout);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunWriter(path, nextWrite, progress);

    // Most kills land somewhere in the first few writes; some land while the store is still
    // opening the file.
    bool whileOpening = mode(rng) == 0;
    if (!whileOpening) {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (progress->started.load() < nextWrite && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    }
    double delay = fraction(rng) * (whileOpening ? 2000.0 : 3.0 * writeMicros);
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(delay)));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself at kill " << kill;

    long long started = progress->started.load();
    long long finished = progress->finished.load();
    if (started != finished) ++killedMidWrite;
    if (started < nextWrite) ++killedWhileOpening;

    std::vector<std::string> before = folder.Names();
    std::string mainBytes = ReadBytes(path);
    platform::Log log;
    platform::FileSettingsStore store(path, log);
    std::map<std::string, int> loaded = store.All();
    std::map<std::string, int> oldValues = ValuesAfterWrite(finished);
    std::map<std::string, int> newValues = ValuesAfterWrite(started);
    ASSERT_TRUE(loaded == oldValues || loaded == newValues)
        << "kill " << kill << " (seed " << seed << "): loaded " << Describe(loaded) << "\nold "
        << Describe(oldValues) << "\nnew " << Describe(newValues) << "\nsettings.txt held \""
        << Printable(mainBytes) << "\"";
    nextWrite = (loaded == newValues ? started : finished) + 1;

    // The folder holds the file, its copy, and at most the temporaries of the one write that was
    // cut short (the new file's and the copy's); temporaries of earlier kills do not pile up.
    int stray = 0;
    std::string strayNames;
    for (auto& name : before)
      if (name != baseName && name != baseName + ".bak") {
        ++stray;
        strayNames += " " + name;
      }
    mostStrayFiles = std::max(mostStrayFiles, stray);
    ASSERT_LE(stray, 2) << "kill " << kill << " (seed " << seed << "): stray files" << strayNames;
  }
  munmap(progress, sizeof(WriterProgress));
  std::printf("settings under fire: %d of %d kills survived, %d mid-write, %d while opening, "
              "%lld writes, torn files 0, at most %d stray file(s), %.0f us a write\n",
              kills, kills, killedMidWrite, killedWhileOpening, nextWrite, mostStrayFiles, writeMicros);
  RecordProperty("kills", kills);
  RecordProperty("killedMidWrite", killedMidWrite);
}

// --- damaged files -------------------------------------------------------------------------------

// The bytes of a good file holding all nine keys, as the store itself writes them.
std::string GoodFileBytes(const std::map<std::string, int>& values) {
  TempFolder folder;
  std::string path = folder.File("settings.txt");
  {
    platform::Log log;
    platform::FileSettingsStore store(path, log);
    for (auto& [key, value] : values) store.SetInt(key, value);
  }
  return ReadBytes(path);
}

std::map<std::string, int> SampleValues(int base) {
  std::map<std::string, int> values;
  for (size_t i = 0; i < kKeys.size(); ++i)
    values[kKeys[i]] = base + (i % 3 == 0 ? static_cast<int>(i + 1) * 7 : 0);
  values["SelectedIcon"] = base + 3;
  return values;
}

// Failed checks so far in the running test (a loop over cases stops after a few failing ones).
int FailedChecks() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}
constexpr int kFailingCasesShown = 3;

struct DamageCase {
  std::string bytes;  // what lies in the settings file
  std::string what;   // how it was made, for the failure message
};

// Opens a store over a damaged settings file (and a good .bak copy when given) and checks what
// the game must make of it; then writes once and checks that the damaged bytes survive.
void CheckDamagedFile(const TempFolder& folder, const DamageCase& damage, const std::string* backup,
                      bool writeAfter) {
  folder.Clear();
  const std::string path = folder.File("settings.txt");
  WriteBytes(path, damage.bytes);
  if (backup) WriteBytes(path + ".bak", *backup);

  std::map<std::string, int> parsed;
  int badLines = 0;
  bool usable = platform::ParseSettingsText(damage.bytes, parsed, badLines);
  // A file that yields no value at all is as good as lost: the copy must stand in for it.
  bool lost = !usable || parsed.empty();

  platform::Log log;
  platform::FileSettingsStore store(path, log);
  std::map<std::string, int> loaded = store.All();
  std::string context = damage.what + (backup ? ", with a .bak copy" : ", no .bak copy") + ": \"" +
                        Printable(damage.bytes) + "\"";

  if (!lost) {
    // Lines that still parse are kept; skipped lines are told in one warning.
    EXPECT_EQ(loaded, parsed) << context;
    EXPECT_EQ(WarningCount(log), badLines > 0 ? 1 : 0) << context;
    return;
  }

  std::map<std::string, int> expected;
  if (backup) {
    int ignored = 0;
    platform::ParseSettingsText(*backup, expected, ignored);
  }
  EXPECT_EQ(loaded, expected) << context << "\nloaded " << Describe(loaded);
  // An empty file beside no copy is a first run in all but name; anything else is worth one line.
  if (!damage.bytes.empty() || backup) {
    EXPECT_EQ(WarningCount(log), 1) << context;
  }

  auto keptAside = [&] {
    // A file of blank lines holds nothing worth keeping.
    if (damage.bytes.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    for (auto& name : folder.Names())
      if (name != "settings.txt" && name != "settings.txt.bak" &&
          ReadBytes(folder.File(name)) == damage.bytes)
        return true;
    return false;
  };
  EXPECT_TRUE(keptAside()) << context << "\nthe damaged file was not kept aside";
  if (!writeAfter) return;

  store.SetInt("Music", 1);
  expected["Music"] = 1;
  EXPECT_TRUE(keptAside()) << context << "\nthe damaged file was overwritten by the next write";
  platform::Log reloadLog;
  platform::FileSettingsStore reloaded(path, reloadLog);
  EXPECT_EQ(reloaded.All(), expected) << context << "\nafter the next write";
}

TEST(SettingsUnderFire, EveryTruncatedFileFallsBackAndKeepsTheDamagedBytes) {
  const std::string good = GoodFileBytes(SampleValues(0));
  const std::string backup = GoodFileBytes(SampleValues(40));
  ASSERT_FALSE(good.empty());
  TempFolder folder;
  int failingCases = 0;
  for (size_t length = 0; length < good.size(); ++length) {
    DamageCase damage{good.substr(0, length), "cut to " + std::to_string(length) + " bytes"};
    int before = FailedChecks();
    CheckDamagedFile(folder, damage, &backup, true);
    CheckDamagedFile(folder, damage, nullptr, true);
    if (FailedChecks() > before && ++failingCases == kFailingCasesShown) return;
  }
}

// A file cut to nothing (or to blank lines) holds no value at all: with a good copy beside it,
// the copy is what the child played with last, not the first-run defaults.
TEST(SettingsUnderFire, AnEmptySettingsFileBesideAGoodCopyLoadsTheCopy) {
  const std::string backup = GoodFileBytes(SampleValues(40));
  TempFolder folder;
  for (const char* bytes : {"", "\n", "\n\n", "  \n\t\n"}) {
    CheckDamagedFile(folder, DamageCase{bytes, "an empty file"}, &backup, true);
  }
}

TEST(SettingsUnderFire, RandomBitFlipsNeverCrashAndKeepTheDamagedBytes) {
  const int cases = EnvInt("NUMBERPATH_FIRE_FLIPS", 10000);
  const uint32_t seed = static_cast<uint32_t>(EnvInt("NUMBERPATH_FIRE_SEED", 20261223));
  const std::string good = GoodFileBytes(SampleValues(0));
  const std::string backup = GoodFileBytes(SampleValues(40));
  ASSERT_FALSE(good.empty());
  std::mt19937 rng(seed);
  std::uniform_int_distribution<size_t> bit(0, good.size() * 8 - 1);
  std::uniform_int_distribution<int> flipsPerCase(1, 3);
  TempFolder folder;
  int lostFiles = 0;
  int failingCases = 0;
  for (int c = 0; c < cases; ++c) {
    DamageCase damage{good, ""};
    int flips = flipsPerCase(rng);
    for (int f = 0; f < flips; ++f) {
      size_t b = bit(rng);
      damage.bytes[b / 8] = static_cast<char>(damage.bytes[b / 8] ^ (1 << (b % 8)));
      damage.what += (f ? "," : "bits ") + std::to_string(b);
    }
    damage.what = "case " + std::to_string(c) + " (seed " + std::to_string(seed) + "), " + damage.what;
    std::map<std::string, int> parsed;
    int badLines = 0;
    if (!platform::ParseSettingsText(damage.bytes, parsed, badLines) || parsed.empty()) ++lostFiles;
    // Writing after the load syncs to disk; every tenth case is enough to show that the next
    // write leaves the damaged bytes alone.
    int before = FailedChecks();
    CheckDamagedFile(folder, damage, (c % 2) ? &backup : nullptr, c % 10 == 0);
    if (FailedChecks() > before && ++failingCases == kFailingCasesShown) return;
  }
  std::printf("bit flips: %d cases, %d whole files set aside, seed %u\n", cases, lostFiles, seed);
}

}  // namespace
