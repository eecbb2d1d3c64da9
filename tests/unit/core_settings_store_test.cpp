// The settings file: atomic replacement, a backup copy of the last good file, a check line that
// tells a damaged file, damaged files set aside without losing a readable value, and two copies
// of the game that take turns at the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {

namespace fs = std::filesystem;
using platform::FileSettingsStore;
using platform::Log;
using platform::LogLevel;
using Values = std::map<std::string, int>;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/np_settings_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    path = (dir / "settings.txt").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::remove(dir, ec);
  }
  static void Write(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  int Warnings() const {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.level == LogLevel::Warning;
    return n;
  }
  Values Reload() {
    Log quiet;
    return FileSettingsStore(path, quiet).All();
  }
  fs::path dir;
  std::string path;
  Log log;
};

TEST_F(SettingsFile, ValuesWrittenAreReadBackByTheNextRunWithoutWarnings) {
  {
    FileSettingsStore store(path, log);
    EXPECT_EQ(store.GetInt("Music", 1), 1);
    store.SetInt("Music", 0);
    store.SetInt("SelectedIcon", 3);
  }
  FileSettingsStore again(path, log);
  EXPECT_EQ(again.All(), (Values{{"Music", 0}, {"SelectedIcon", 3}}));
  EXPECT_EQ(Read(path), platform::FormatSettingsText({{"Music", 0}, {"SelectedIcon", 3}}));
  EXPECT_EQ(Warnings(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"settings.txt", "settings.txt.bak", "settings.txt.lock"}));
}

TEST_F(SettingsFile, EachWriteKeepsThePreviousGoodFileAsACopyOfItsOwn) {
  FileSettingsStore store(path, log);
  store.SetInt("Sound", 1);
  store.SetInt("Sound", 0);
  EXPECT_EQ(Read(path + ".bak"), platform::FormatSettingsText({{"Sound", 1}}));
  EXPECT_EQ(Read(path), platform::FormatSettingsText({{"Sound", 0}}));
  // A copy, not a second name for the file: a writer of the one never changes the other.
  struct stat mainStat {}, copyStat {};
  ASSERT_EQ(::stat(path.c_str(), &mainStat), 0);
  ASSERT_EQ(::stat((path + ".bak").c_str(), &copyStat), 0);
  EXPECT_NE(mainStat.st_ino, copyStat.st_ino);
  EXPECT_EQ(mainStat.st_nlink, 1u);
}

TEST_F(SettingsFile, AFileWrittenBeforeFilesWereCheckedLoadsAsBefore) {
  Write(path, "Music=0\naddTutorial=1\n");
  FileSettingsStore store(path, log);
  EXPECT_EQ(store.All(), (Values{{"Music", 0}, {"addTutorial", 1}}));
  EXPECT_EQ(Warnings(), 0);
  store.SetInt("Sound", 1);
  EXPECT_EQ(Reload(), (Values{{"Music", 0}, {"Sound", 1}, {"addTutorial", 1}}));
  EXPECT_EQ(Read(path + ".bak"), platform::FormatSettingsText({{"Music", 0}, {"addTutorial", 1}}));
}

TEST_F(SettingsFile, TemporariesLeftByACrashAreSweptAndAnythingElseAtTheirNamesIsSteppedAround) {
  Write(path, platform::FormatSettingsText({{"Music", 0}, {"addTutorial", 1}}));
  Write(path + ".tmp.Xy12ab", "Music=1\naddTu");  // the crash came in the middle of the new file
  Write(path + ".tmp", "Music=1\n");             // as an earlier version named its temporary
  fs::create_directory(path + ".bak.tmp");       // a folder where an earlier version's went
  fs::create_directory(path + ".tmp.Folder");
  FileSettingsStore store(path, log);
  EXPECT_EQ(store.All(), (Values{{"Music", 0}, {"addTutorial", 1}}));
  store.SetInt("Music", 1);
  store.SetInt("Sound", 0);
  EXPECT_EQ(Warnings(), 0);
  EXPECT_EQ(Reload(), (Values{{"Music", 1}, {"Sound", 0}, {"addTutorial", 1}}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"settings.txt", "settings.txt.bak", "settings.txt.bak.tmp",
                                               "settings.txt.lock", "settings.txt.tmp.Folder"}));
}

// --- damaged files ---

const Values kSaved = {{"Music", 0}, {"SelectedIcon", 4}, {"Sound", 1}, {"addTutorial", 1}};
const Values kCopy = {{"Music", 1}, {"SelectedIcon", 2}, {"Sound", 0}, {"addTutorial", 0}, {"divTutorial", 1}};

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> make;  // lays the damaged file at `path`
  Values expected;                                      // what the store must load, beside kCopy
  bool keptAside = true;                                // the damaged bytes lie in a .bad file
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::string Saved() { return platform::FormatSettingsText(kSaved); }

class DamagedFile : public SettingsFile, public ::testing::WithParamInterface<Damage> {};

// Whatever happened to the file, every value a readable line holds is kept, every other key
// comes from the whole copy, the damaged bytes are kept aside for a grown-up, the copy is never
// replaced by them, and the game says so once.
TEST_P(DamagedFile, IsSetAsideWholeAndNoReadableValueIsLost) {
  const std::string copyBytes = platform::FormatSettingsText(kCopy);
  Write(path + ".bak", copyBytes);
  GetParam().make(path);
  std::string damaged;
  // The bytes to find aside again (not those of a file far too large to be read).
  if (fs::is_regular_file(fs::symlink_status(path)) && fs::file_size(path) < 1024 * 1024) damaged = Read(path);

  FileSettingsStore store(path, log);
  EXPECT_EQ(store.All(), GetParam().expected);
  EXPECT_EQ(Warnings(), 1);
  if (GetParam().keptAside) {
    ASSERT_TRUE(fs::exists(fs::symlink_status(path + ".bad")));
    if (!damaged.empty()) {
      EXPECT_EQ(Read(path + ".bad"), damaged);
    }
  }
  // The values came back into a good file at once, and the copy is still the good one.
  EXPECT_EQ(Reload(), GetParam().expected);
  EXPECT_EQ(Read(path + ".bak"), copyBytes);

  store.SetInt("compTutorial", 1);
  store.SetInt("compTutorial", 0);
  Values after = GetParam().expected;
  after["compTutorial"] = 0;
  EXPECT_EQ(Reload(), after);
  EXPECT_EQ(Warnings(), 1);
  if (GetParam().keptAside && !damaged.empty()) {
    EXPECT_EQ(Read(path + ".bad"), damaged);
  }
}

Values WithCopyFor(Values values) {
  for (const auto& [key, value] : kCopy) values.try_emplace(key, value);
  return values;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        Damage{"CutShortAtALineEnd",
               [](const std::string& p) {
                 const std::string s = Saved();
                 std::ofstream(p, std::ios::binary) << s.substr(0, s.find("Sound="));
               },
               WithCopyFor({{"Music", 0}, {"SelectedIcon", 4}})},
        Damage{"CutShortInTheMiddleOfAValue",
               [](const std::string& p) {
                 const std::string s = platform::FormatSettingsText({{"Music", 0}, {"SelectedIcon", 14}});
                 std::ofstream(p, std::ios::binary) << s.substr(0, s.find("SelectedIcon=1") + 14);
               },
               WithCopyFor({{"Music", 0}})},
        Damage{"AFlippedBitInAKey",
               [](const std::string& p) {
                 std::string s = Saved();
                 s[s.find("Sound")] ^= 0x20;  // "sound": a key the game does not know
                 std::ofstream(p, std::ios::binary) << s;
               },
               WithCopyFor({{"Music", 0}, {"SelectedIcon", 4}, {"sound", 1}, {"addTutorial", 1}})},
        Damage{"AFlippedBitThatSpoilsALine",
               [](const std::string& p) {
                 std::string s = Saved();
                 s[s.find("=4")] ^= 0x01;  // "SelectedIcon<4"
                 std::ofstream(p, std::ios::binary) << s;
               },
               WithCopyFor({{"Music", 0}, {"Sound", 1}, {"addTutorial", 1}})},
        Damage{"AControlByteInALine",
               [](const std::string& p) {
                 std::string s = Saved();
                 s[s.find("Music") + 1] = '\x15';
                 std::ofstream(p, std::ios::binary) << s;
               },
               WithCopyFor({{"SelectedIcon", 4}, {"Sound", 1}, {"addTutorial", 1}})},
        Damage{"AGarbageLineInAnOldFile",
               [](const std::string& p) { std::ofstream(p, std::ios::binary) << "Music=0\n%%garbage%%\nSound=1\n"; },
               WithCopyFor({{"Music", 0}, {"Sound", 1}})},
        Damage{"NoLineReads", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "<<<<<<<\n>>>>>>>\n"; },
               kCopy},
        Damage{"Binary", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string("\x01\x02\x00\xff\xfe", 5); },
               kCopy},
        Damage{"AFolderInItsPlace",
               [](const std::string& p) {
                 fs::create_directory(p);
                 std::ofstream(p + "/marker") << "mine";
               },
               kCopy},
        Damage{"AFifoInItsPlace", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, kCopy},
        Damage{"ALinkToEndlessZeros", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, kCopy},
        Damage{"FarTooLarge",
               [](const std::string& p) {
                 const int fd = ::open(p.c_str(), O_CREAT | O_WRONLY, 0600);
                 ASSERT_EQ(::ftruncate(fd, 2LL * 1024 * 1024 * 1024), 0);  // sparse: costs no disk
                 ::close(fd);
               },
               kCopy},
        Damage{"BlankBesideACopy", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "\n\n"; }, kCopy,
               false}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, ADamagedFileBesideNoCopyKeepsItsReadableValuesAndAnEmptyOneIsAFirstRun) {
  std::string s = Saved();
  s[s.find("=4")] ^= 0x01;
  Write(path, s);
  {
    FileSettingsStore store(path, log);
    EXPECT_EQ(store.All(), (Values{{"Music", 0}, {"Sound", 1}, {"addTutorial", 1}}));
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(Read(path + ".bad"), s);
  }
  fs::remove_all(dir);
  fs::create_directory(dir);
  Write(path, "");
  log.Clear();
  FileSettingsStore fresh(path, log);
  EXPECT_TRUE(fresh.All().empty());
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(SettingsFile, ASecondBadFileIsMovedAsideWithoutReplacingTheFirst) {
  Write(path + ".bad", "the first bad file");
  Write(path, "\x01\x02\x03");
  FileSettingsStore store(path, log);
  EXPECT_EQ(Read(path + ".bad"), "the first bad file");
  EXPECT_EQ(Read(path + ".bad.1"), "\x01\x02\x03");
}

// Where files live in memory until copied out (the browser build), every change on disk is copied:
// the hook sees the file as it now is, and runs for nothing else.
TEST_F(SettingsFile, TheDiskChangeHookRunsAfterEachChangeOnDiskWithTheNewFileInPlace) {
  std::vector<std::string> seen;
  auto hook = [&] { seen.push_back(fs::exists(path) ? Read(path) : std::string("(no file)")); };
  {
    FileSettingsStore store(path, log, hook);
    EXPECT_TRUE(seen.empty()) << "reading a missing file changes nothing";
    store.SetInt("Music", 0);
    store.SetInt("Music", 0);  // already on disk
    store.SetInt("Sound", 1);
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find("Music=0"), std::string::npos);
  EXPECT_NE(seen[1].find("Sound=1"), std::string::npos);

  seen.clear();
  Write(path, "\x01\x02\x03");
  FileSettingsStore damaged(path, log, hook);
  // The bad file moved aside is a change to keep, and so is the copy's values written back.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "(no file)");
  EXPECT_NE(seen[1].find("Music=0"), std::string::npos) << seen[1];
  EXPECT_TRUE(fs::exists(path + ".bad"));
}

// Every name aside is taken, so the bad file cannot be moved: for root as for anyone, it is
// never written over, and the game says so once however often it tries to save.
TEST_F(SettingsFile, ABadFileThatCannotBeMovedAsideIsNeverWrittenOverAndWarnsOnce) {
  Write(path + ".bad", "taken");
  for (int i = 1; i < 1000; ++i) Write(path + ".bad." + std::to_string(i), "taken");
  Write(path, "Music=0\n%%garbage%%\n");
  FileSettingsStore store(path, log);
  store.SetInt("Music", 1);
  store.SetInt("Sound", 0);
  EXPECT_EQ(store.GetInt("Music", 0), 1);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(Read(path), "Music=0\n%%garbage%%\n");
}

// --- writes that cannot be made ---

TEST_F(SettingsFile, AFolderThatBecomesAFileKeepsTheValuesInMemoryAndWarnsOnce) {
  Write(path, platform::FormatSettingsText({{"Music", 1}}));
  FileSettingsStore store(path, log);
  // A file in place of the folder: no write can land, for root as for anyone.
  fs::remove_all(dir);
  Write(dir.string(), "not a folder");
  store.SetInt("Music", 0);
  store.SetInt("Sound", 0);
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(store.GetInt("Sound", 1), 0);
  EXPECT_FALSE(store.Saved());
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(Read(dir.string()), "not a folder");
}

// --- two copies of the game ---

TEST_F(SettingsFile, TwoCopiesOfTheGameSavingInTurnKeepEachOthersValues) {
  FileSettingsStore first(path, log);
  FileSettingsStore second(path, log);
  first.SetInt("Music", 0);
  second.SetInt("SelectedIcon", 3);  // the second copy still holds Music as it found it
  first.SetInt("addTutorial", 1);
  EXPECT_EQ(Reload(), (Values{{"Music", 0}, {"SelectedIcon", 3}, {"addTutorial", 1}}));
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(SettingsFile, ACopyThatCannotGetTheLockKeepsItsChangeInMemoryAndSavesItLater) {
  FileSettingsStore store(path, log);
  store.SetInt("Music", 0);
  {
    platform::FileLock other(path + ".lock");
    ASSERT_EQ(other.Acquire(0), platform::FileLock::Outcome::Held);
    store.SetInt("Sound", 0);
    EXPECT_FALSE(store.Saved());
    EXPECT_EQ(store.GetInt("Sound", 1), 0);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(Reload(), (Values{{"Music", 0}})) << "nothing written while another holds the lock";
  }
  store.SetInt("SelectedIcon", 2);
  EXPECT_TRUE(store.Saved());
  EXPECT_EQ(Reload(), (Values{{"Music", 0}, {"SelectedIcon", 2}, {"Sound", 0}}));
}

TEST_F(SettingsFile, AChangeStillWaitingIsSavedWhenTheStoreCloses) {
  {
    FileSettingsStore store(path, log);
    platform::FileLock other(path + ".lock");
    ASSERT_EQ(other.Acquire(0), platform::FileLock::Outcome::Held);
    store.SetInt("Music", 0);
    EXPECT_FALSE(store.Saved());
  }
  EXPECT_EQ(Reload(), (Values{{"Music", 0}}));
}

// --- the text ---

struct TextCase {
  const char* name;
  std::string text;
  Values values;
  int badLines;
  bool checkFailed;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class SettingsTextReads : public ::testing::TestWithParam<TextCase> {};

TEST_P(SettingsTextReads, TheValuesAndWhatIsWrong) {
  const platform::SettingsText read = platform::ReadSettingsText(GetParam().text);
  EXPECT_EQ(read.values, GetParam().values);
  EXPECT_EQ(read.badLines, GetParam().badLines);
  EXPECT_EQ(read.checkFailed, GetParam().checkFailed);
}

std::string Checked() { return platform::FormatSettingsText({{"a", 1}, {"b", -2}}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTextReads,
    ::testing::Values(
        TextCase{"AsWritten", Checked(), {{"a", 1}, {"b", -2}}, 0, false},
        TextCase{"OldKeyValueLines", "a=1\r\n b = -2 \n\n# a note\nnot a line\nc=x\n", {{"a", 1}, {"b", -2}}, 2, false},
        TextCase{"Empty", "", {}, 0, false},
        TextCase{"CutBeforeTheCheck", Checked().substr(0, Checked().find("# check")), {{"a", 1}, {"b", -2}}, 0, true},
        TextCase{"CutInTheLastValue", Checked().substr(0, Checked().find("-2") + 1), {{"a", 1}}, 1, true},
        TextCase{"AValueChanged", [] { std::string s = Checked(); s[s.find("=1") + 1] = '7'; return s; }(),
                 {{"a", 7}, {"b", -2}}, 0, true},
        TextCase{"ALineAddedAfterTheCheck", Checked() + "c=3\n", {{"a", 1}, {"b", -2}, {"c", 3}}, 0, true},
        TextCase{"TheCheckWithoutItsLineEnd", Checked().substr(0, Checked().size() - 1), {{"a", 1}, {"b", -2}}, 0,
                 false}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
