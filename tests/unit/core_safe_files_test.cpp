// Files in the data and cache folders: what lies there is read only when it is a regular file of a
// sane size, never through a link and never by waiting on a FIFO; a file is replaced whole through
// a temporary of its own that nothing planted beside it can redirect or block.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/read_file.h"

namespace {

namespace fs = std::filesystem;
using platform::ReadResult;

// Gives each test a new, empty folder under /tmp, so that tests can't meet each other's files, and
// removes it with whatever the test planted there. Write and Read go through plain streams rather
// than the functions under test, and both follow links.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/np_safe_files_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // The error code keeps a failed clean-up from throwing. Links are removed as links, so what
    // they point to outside the folder stays untouched.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string File(const std::string& name) const { return (dir / name).string(); }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the caller's next line.
  static void Write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order; sorting lets tests compare the names with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(Folder, ARegularFileIsReadWholeUpToItsLimitAndAMissingOneIsToldApart) {
  Write(File("settings.txt"), std::string(100, 'a'));
  // Old text in the string shows that a read replaces it rather than adding to it.
  std::string text = "old";
  EXPECT_EQ(platform::ReadFileSafely(File("settings.txt"), 100, text), ReadResult::Ok);
  EXPECT_EQ(text, std::string(100, 'a'));
  std::string why;
  EXPECT_EQ(platform::ReadFileSafely(File("nothing.txt"), 100, text, &why), ReadResult::Missing);
  // The limit itself is allowed: 100 bytes pass with a limit of 100 and are refused with 99.
  EXPECT_EQ(platform::ReadFileSafely(File("settings.txt"), 99, text, &why), ReadResult::Unreadable);
  EXPECT_NE(why.find("larger than the 99 bytes allowed"), std::string::npos) << why;
  EXPECT_EQ(text, std::string(100, 'a')) << "a refused read must leave the text alone";
}

struct Planted {
  const char* name;
  std::function<void(const std::string& at, const std::string& folder)> plant;
  const char* why;  // what the refusal names
};

// GoogleTest finds this by the argument's type, so it must stay in Planted's namespace; without it
// a case would be printed as raw bytes.
void PrintTo(const Planted& planted, std::ostream* os) { *os << planted.name; }

class PlantedInTheFolder : public Folder, public ::testing::WithParamInterface<Planted> {};

// None of these may hang the game, read another file, or fill its memory: each is refused at once.
TEST_P(PlantedInTheFolder, IsRefusedAtOnceWithItsKindNamed) {
  const std::string at = File("settings.txt");
  GetParam().plant(at, dir.string());
  std::string text, why;
  EXPECT_EQ(platform::ReadFileSafely(at, platform::kSettingsFileLimit, text, &why), ReadResult::Unreadable);
  EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
  EXPECT_TRUE(text.empty());
  // The stream opener must refuse the same things for the same reason, so its message is compared
  // with the one from ReadFileSafely.
  std::string streamWhy;
  std::FILE* stream = platform::OpenStreamSafely(at, platform::kSettingsFileLimit, &streamWhy);
  EXPECT_EQ(stream, nullptr);
  // Reached with a stream only when the expectation above has failed; it keeps that failure from
  // leaking the file as well.
  if (stream) std::fclose(stream);
  EXPECT_EQ(streamWhy, why);
}

// A link to a good file is refused just as one to /dev/zero is: being a link is enough, whatever
// it points to. An ASSERT inside one of these lambdas leaves the lambda only, and the test body
// still goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedInTheFolder,
    ::testing::Values(
        Planted{"Fifo", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
                "a FIFO"},
        Planted{"LinkToEndlessZeros", [](const std::string& at, const std::string&) { fs::create_symlink("/dev/zero", at); },
                "a link"},
        Planted{"LinkToAGoodFile",
                [](const std::string& at, const std::string& folder) {
                  std::ofstream(folder + "/elsewhere.txt") << "Music=0\n";
                  fs::create_symlink(folder + "/elsewhere.txt", at);
                },
                "a link"},
        Planted{"Folder", [](const std::string& at, const std::string&) { fs::create_directory(at); }, "a folder"},
        Planted{"TooLarge",
                [](const std::string& at, const std::string&) {
                  // Sparse: a huge file costs no disk.
                  const int fd = ::open(at.c_str(), O_CREAT | O_WRONLY, 0600);
                  // The LL makes the product 64 bits wide: 2 GiB is 2147483648, one more than a
                  // 32-bit int can hold.
                  ASSERT_EQ(::ftruncate(fd, 2LL * 1024 * 1024 * 1024), 0);
                  ::close(fd);
                },
                "larger than the 65536 bytes allowed"}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

TEST_F(Folder, ADeviceIsRefusedEvenWhenNamedStraight) {
  std::string text, why;
  EXPECT_EQ(platform::ReadFileSafely("/dev/zero", platform::kSettingsFileLimit, text, &why), ReadResult::Unreadable);
  EXPECT_EQ(why, "a device");
  // An asset may be a link, but still only to a regular file.
  fs::create_symlink("/dev/zero", File("picture.svg"));
  // ReadWholeFile follows links, unlike ReadFileSafely, so what it judges is the target: the
  // device is refused here, and the regular file behind linked.svg is read below.
  EXPECT_EQ(platform::ReadWholeFile(File("picture.svg"), text), ReadResult::Unreadable);
  Write(File("real.svg"), "<svg/>");
  fs::create_symlink(File("real.svg"), File("linked.svg"));
  EXPECT_EQ(platform::ReadWholeFile(File("linked.svg"), text), ReadResult::Ok);
  EXPECT_EQ(text, "<svg/>");
}

TEST_F(Folder, AStreamReadsARegularFileFromItsStart) {
  Write(File("picture.runs"), "RUNS and more");
  std::FILE* stream = platform::OpenStreamSafely(File("picture.runs"), 1024);
  ASSERT_NE(stream, nullptr);
  // One byte more than is read, all zero, so the four letters end in a null for the string
  // comparison.
  char head[5] = {};
  EXPECT_EQ(std::fread(head, 1, 4, stream), 4u);
  std::fclose(stream);
  EXPECT_STREQ(head, "RUNS");
}

TEST_F(Folder, AnAtomicWriteReplacesTheFileWholeAndLeavesNothingBeside) {
  const std::string path = File("settings.txt");
  std::string why;
  ASSERT_TRUE(platform::WriteFileAtomically(path, "Music=1\n", &why)) << why;
  // The first write creates the file and this one replaces it; the list of names then shows that
  // neither left a temporary.
  ASSERT_TRUE(platform::WriteFileAtomically(path, "Music=0\nSound=1\n", &why)) << why;
  EXPECT_EQ(Read(path), "Music=0\nSound=1\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"settings.txt"});
}

TEST_F(Folder, AnAtomicWriteGoesRoundWhatIsPlantedAtItsTemporariesAndNeverThroughALink) {
  const std::string path = File("settings.txt");
  // Leftovers at every name a temporary could have had before, and a link at the file itself.
  fs::create_directory(path + ".tmp");
  // A name of the same shape as a real temporary, so the writer has to cope with finding such
  // names taken.
  Write(path + ".tmp.AAAAAA", "a leftover");
  Write(File("victim.txt"), "the user's own file");
  fs::create_symlink(File("victim.txt"), path);
  std::string why;
  ASSERT_TRUE(platform::WriteFileAtomically(path, "Music=1\n", &why)) << why;
  EXPECT_EQ(Read(File("victim.txt")), "the user's own file");
  // Read follows links, so the text alone would not tell; this shows that the link itself was
  // replaced by a regular file, while its target kept its text.
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(Read(path), "Music=1\n");
}

TEST_F(Folder, AnAtomicWriteThatCannotFinishSaysWhyAndLeavesTheOldFileAndNoTemporary) {
  // A folder where the file should be: the rename fails, for root as for anyone.
  const std::string path = File("settings.txt");
  fs::create_directory(path);
  Write(path + "/inside", "kept");
  std::string why;
  EXPECT_FALSE(platform::WriteFileAtomically(path, "Music=1\n", &why));
  EXPECT_NE(why.find("cannot rename"), std::string::npos) << why;
  EXPECT_EQ(Read(path + "/inside"), "kept");
  // The temporary had been made by the time the rename failed, so the writer must have removed it
  // again.
  EXPECT_EQ(Names(), std::vector<std::string>{"settings.txt"});
  // A folder that is really a file: not even a temporary can be made.
  Write(File("data"), "a file");
  EXPECT_FALSE(platform::WriteFileAtomically(File("data") + "/settings.txt", "Music=1\n", &why));
  EXPECT_NE(why.find("cannot make a temporary"), std::string::npos) << why;
}

TEST_F(Folder, OnlyTemporariesThatNoWriterHoldsAreSweptAndNothingElse) {
  const std::string path = File("settings.txt");
  Write(path + ".tmp.abc123", "killed half-way");
  Write(path + ".tmp.held01", "still being written");
  // "Folder", "held01" and "linked" have six letters or digits, just as "abc123" has, so their
  // names alone would pass for temporaries. They must be spared for what they are: a folder, a
  // file under lock, a link.
  fs::create_directory(path + ".tmp.Folder");
  Write(path + ".tmp.notes.txt", "not ours: another name");
  Write(File("settings.txt.bak"), "the copy");
  Write(File("other.txt.tmp.abc123"), "another file's");
  fs::create_symlink(File("settings.txt.bak"), path + ".tmp.linked");
  // An flock lock belongs to the opened file and not to the process, so a second open of the same
  // file meets it even from within this test. That lets the test play the part of another writer,
  // and the lock must be held until the sweep is over.
  const int held = ::open((path + ".tmp.held01").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  // Just the abc123 leftover of settings.txt goes. The settings file itself doesn't exist here,
  // and the sweep works without it.
  EXPECT_EQ(platform::RemoveAbandonedTemporaries(path), 1);
  ::close(held);
  EXPECT_EQ(Names(), (std::vector<std::string>{"other.txt.tmp.abc123", "settings.txt.bak", "settings.txt.tmp.Folder",
                                               "settings.txt.tmp.held01", "settings.txt.tmp.linked",
                                               "settings.txt.tmp.notes.txt"}));
  EXPECT_EQ(Read(File("settings.txt.bak")), "the copy");
  EXPECT_TRUE(platform::IsTemporaryOf("settings.txt.tmp.Ab3xZ9", "settings.txt"));
  EXPECT_FALSE(platform::IsTemporaryOf("settings.txt.tmp", "settings.txt"));
  // Six characters are not enough: a hyphen or an underscore among them rules the name out.
  EXPECT_FALSE(platform::IsTemporaryOf("settings.txt.tmp.a-b_cd", "settings.txt"));
}

}  // namespace
