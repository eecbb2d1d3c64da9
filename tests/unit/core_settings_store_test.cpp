// The settings file: atomic replacement, a backup of the last good file, and bad files survived.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace {

namespace fs = std::filesystem;
using platform::FileSettingsStore;
using platform::Log;
using platform::LogLevel;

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
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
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
  int Warnings() const {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.level == LogLevel::Warning;
    return n;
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
  EXPECT_EQ(again.GetInt("Music", 1), 0);
  EXPECT_EQ(again.GetInt("SelectedIcon", 0), 3);
  EXPECT_EQ(Read(path), "Music=0\nSelectedIcon=3\n");
  EXPECT_EQ(Warnings(), 0);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SettingsFile, EachWriteKeepsThePreviousGoodFileAsTheBackup) {
  FileSettingsStore store(path, log);
  store.SetInt("Sound", 1);
  store.SetInt("Sound", 0);
  EXPECT_EQ(Read(path + ".bak"), "Sound=1\n");
  EXPECT_EQ(Read(path), "Sound=0\n");
}

TEST_F(SettingsFile, AHalfWrittenTemporaryFileFromACrashBeforeTheRenameKeepsTheOldValues) {
  Write(path, "Music=0\naddTutorial=1\n");
  Write(path + ".tmp", "Music=1\naddTu");  // the crash came in the middle of the new file
  FileSettingsStore store(path, log);
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(store.GetInt("addTutorial", 0), 1);
  EXPECT_EQ(Warnings(), 0);
  // The next write goes through as usual.
  store.SetInt("Music", 1);
  FileSettingsStore again(path, log);
  EXPECT_EQ(again.GetInt("Music", 0), 1);
  EXPECT_EQ(again.GetInt("addTutorial", 0), 1);
}

TEST_F(SettingsFile, AGarbageLineIsSkippedWithOneWarningAndTheOtherLinesAreKept) {
  Write(path, "Music=0\n%%garbage%%\nSound=1\n");
  FileSettingsStore store(path, log);
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(store.GetInt("Sound", 0), 1);
  EXPECT_EQ(store.All().size(), 2u);
  EXPECT_EQ(Warnings(), 1);
}

struct BadFileCase {
  const char* name;
  bool unreadable;     // a directory where the file should be: cannot be read even by root
  const char* text;    // otherwise the file's contents
  bool withBackup;
};

class BadSettingsFile : public SettingsFile, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSettingsFile, IsMovedAsideNeverOverwrittenAndTheBackupOrTheDefaultsAreUsedWithOneWarning) {
  const BadFileCase c = GetParam();
  if (c.unreadable) {
    fs::create_directory(path);
    Write(path + "/marker", "mine");
  } else {
    Write(path, c.text);
  }
  if (c.withBackup) Write(path + ".bak", "Music=0\nSelectedIcon=4\n");

  FileSettingsStore store(path, log);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(store.GetInt("Music", 1), c.withBackup ? 0 : 1);
  EXPECT_EQ(store.GetInt("SelectedIcon", 0), c.withBackup ? 4 : 0);

  // The bad file lies aside, untouched, and a write does not go over it.
  ASSERT_TRUE(fs::exists(path + ".bad"));
  if (c.unreadable)
    EXPECT_EQ(Read(path + ".bad/marker"), "mine");
  else
    EXPECT_EQ(Read(path + ".bad"), c.text);
  store.SetInt("Sound", 0);
  EXPECT_EQ(Warnings(), 1);
  if (c.unreadable)
    EXPECT_EQ(Read(path + ".bad/marker"), "mine");
  else
    EXPECT_EQ(Read(path + ".bad"), c.text);
  FileSettingsStore again(path, log);
  EXPECT_EQ(again.GetInt("Sound", 1), 0);
  EXPECT_EQ(again.GetInt("Music", 1), c.withBackup ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsFile,
    ::testing::Values(BadFileCase{"UnreadableWithBackup", true, "", true},
                      BadFileCase{"UnreadableWithoutBackup", true, "", false},
                      BadFileCase{"BinaryWithBackup", false, "\x01\x02\x00\xff\xfe", true},
                      BadFileCase{"NoLineParsesWithoutBackup", false, "<<<<<<<\n>>>>>>>\n", false}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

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
  ASSERT_EQ(seen.size(), 1u) << "the bad file moved aside is a change to keep";
  EXPECT_EQ(seen[0], "(no file)");
  EXPECT_TRUE(fs::exists(path + ".bad"));
}

struct FailedWriteCase {
  const char* name;
  void (*block)(const fs::path& dir, const std::string& path);
};

class FailedWrite : public SettingsFile, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWrite, KeepsTheValueInMemoryAndWarnsOnce) {
  Write(path, "Music=1\n");
  FileSettingsStore store(path, log);
  GetParam().block(dir, path);
  if (::access(dir.c_str(), W_OK) == 0 && std::string(GetParam().name) == "ReadOnlyFolder")
    GTEST_SKIP() << "running as a user who may write into read-only folders";
  store.SetInt("Music", 0);
  store.SetInt("Sound", 0);
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(store.GetInt("Sound", 1), 0);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(Read(path), "Music=1\n");  // the old file is whole
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWrite,
    ::testing::Values(
        FailedWriteCase{"ReadOnlyFolder",
                        [](const fs::path& d, const std::string&) {
                          fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
                        }},
        // Something in the way of the temporary file: fails for every user, root included.
        FailedWriteCase{"TemporaryFileBlocked",
                        [](const fs::path&, const std::string& p) { fs::create_directory(p + ".tmp"); }}),
    [](const ::testing::TestParamInfo<FailedWriteCase>& info) { return info.param.name; });

TEST(SettingsText, ParsesKeyValueLinesAndCountsTheBadOnes) {
  std::map<std::string, int> out;
  int bad = 0;
  EXPECT_TRUE(platform::ParseSettingsText("a=1\r\n b = -2 \n\nnot a line\nc=x\n", out, bad));
  EXPECT_EQ(out, (std::map<std::string, int>{{"a", 1}, {"b", -2}}));
  EXPECT_EQ(bad, 2);
  EXPECT_TRUE(platform::ParseSettingsText("", out, bad));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(platform::ParseSettingsText("junk\nmore junk\n", out, bad));
  EXPECT_EQ(platform::FormatSettingsText({{"b", 2}, {"a", 1}}), "a=1\nb=2\n");
}

}  // namespace
