// The picture cache on disk: pictures come back from the user's cache folder the same as they
// were made; anything wrong with a file or the folder (damaged, cut short, of another size, not a
// file, a link planted in the way, a folder that cannot be written) makes the picture again in
// memory with one warning, writes nothing where a link points, and never removes a file that is
// not the cache's own.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/cache_folder.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sprite.h"

namespace {

namespace fs = std::filesystem;
using platform::sdl::CacheFolder;
using platform::sdl::PictureCache;

struct Cache : testing::Test {
  fs::path root;
  platform::Sprite sprite;
  platform::Log log;

  void SetUp() override {
    root = fs::path(testing::TempDir()) / ("picture-cache-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "base");
    const fs::path svg = root / "picture.svg";
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 30\"><rect width=\"20\" height=\"30\" "
                          "fill=\"#3366ff\"/><circle cx=\"28\" cy=\"15\" r=\"9\" fill=\"#e63946\" opacity=\"0.5\"/></svg>";
    sprite = platform::Sprite{"picture", svg.string(), {40, 30}, {}};
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path Pictures() const { return root / "base" / "numberpath" / "pictures"; }
  std::unique_ptr<CacheFolder> Folder(size_t budget = 1u << 20) {
    std::string why;
    auto folder = CacheFolder::Open((root / "base").string(), {"numberpath", "pictures"}, budget, why);
    EXPECT_TRUE(folder) << why;
    return folder;
  }
  // The picture at 80 × 60 as a cache with that folder (may be null) makes it, and how many
  // warnings that took.
  std::vector<uint32_t> Make(std::unique_ptr<CacheFolder> folder, size_t& warnings) {
    const size_t before = log.Lines().size();
    PictureCache cache(&log);
    cache.UseFolder(std::move(folder));
    const platform::sdl::Picture* p = cache.Find(sprite, 80, 60);
    warnings = log.Lines().size() - before;
    if (!p) return {};
    return std::vector<uint32_t>(p->pixels, p->pixels + 80 * 60);
  }
  std::vector<fs::path> OwnFiles() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(Pictures()))
      if (CacheFolder::IsOwnFile(e.path().filename().string())) files.push_back(e.path());
    return files;
  }
};

TEST_F(Cache, APictureComesBackFromTheFolderAsItWasMade) {
  size_t warnings = 0;
  const std::vector<uint32_t> made = Make(Folder(), warnings);
  ASSERT_EQ(made.size(), 80u * 60u);
  EXPECT_EQ(made[30 * 80 + 10], 0xFF3366FFu);  // premultiplied, opaque blue
  EXPECT_EQ(warnings, 0u);
  ASSERT_EQ(OwnFiles().size(), 1u);
  EXPECT_EQ(fs::file_size(OwnFiles()[0]), 32u + 80u * 60u * 4u);
  const auto written = fs::last_write_time(OwnFiles()[0]);
  EXPECT_EQ(Make(Folder(), warnings), made);
  EXPECT_EQ(warnings, 0u);
  EXPECT_EQ(OwnFiles().size(), 1u) << "read back, not made again under another name";
  EXPECT_GE(fs::last_write_time(OwnFiles()[0]), written);
}

// Whether a picture is at full alpha everywhere decides how it is drawn (copied, or blended over
// what lies below): a picture read back says the same as when it was made.
TEST_F(Cache, APictureReadBackIsOpaqueExactlyWhenItWasMadeSo) {
  const fs::path full = root / "full.svg";
  std::ofstream(full) << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 30\"><rect width=\"40\" height=\"30\" "
                         "fill=\"#3366ff\"/></svg>";
  const platform::Sprite opaque{"full", full.string(), {40, 30}, {}};
  struct Case {
    const platform::Sprite* sprite;
    int width, height;
    bool opaque;
  };
  // Sizes with a pixel count that is not a multiple of eight too.
  for (const Case& c : {Case{&opaque, 80, 60, true}, Case{&opaque, 13, 7, true}, Case{&sprite, 80, 60, false},
                        Case{&sprite, 13, 7, false}}) {
    SCOPED_TRACE(c.sprite->name + " at " + std::to_string(c.width) + " x " + std::to_string(c.height));
    for (const char* run : {"made", "read back"}) {
      SCOPED_TRACE(run);
      PictureCache cache(&log);
      cache.UseFolder(Folder());
      const platform::sdl::Picture* p = cache.Find(*c.sprite, c.width, c.height);
      ASSERT_TRUE(p);
      EXPECT_EQ(p->opaque, c.opaque);
      EXPECT_EQ(cache.ReadBackCount(), std::string(run) == "made" ? 0u : 1u);
    }
  }
}

// Every way a kept file can go bad: the picture is made again, exactly as before, with one
// warning, and the file is replaced by a good one.
TEST_F(Cache, ADamagedFileIsMadeAgainWithOneWarning) {
  size_t warnings = 0;
  const std::vector<uint32_t> made = Make(Folder(), warnings);
  ASSERT_FALSE(made.empty());
  const fs::path file = OwnFiles().at(0);
  struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
  };
  const Damage damages[] = {
      {"a bit flipped past the header", [](const fs::path& f) {
         std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
         s.seekp(32 + 4 * 1234 + 1);
         s.put(static_cast<char>(0x40));
       }},
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
      {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "more"; }},
      {"another size in the header", [](const fs::path& f) {
         std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
         s.seekp(8);
         s.put(81);
       }},
      {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
      {"a folder", [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       }},
      {"a fifo", [](const fs::path& f) {
         fs::remove(f);
         mkfifo(f.c_str(), 0600);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    d.apply(file);
    EXPECT_EQ(Make(Folder(), warnings), made);
    EXPECT_EQ(warnings, 1u);
    if (fs::is_directory(file)) fs::remove(file);  // a folder in the way is not the cache's to remove
    EXPECT_EQ(Make(Folder(), warnings), made);
    EXPECT_EQ(warnings, 0u) << "the file was made good again";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  }
}

// A cache or pictures folder that is a link is not used: nothing is written where it points, and
// the pictures are made in memory with one warning.
TEST_F(Cache, APicturesFolderLinkedElsewhereIsNotUsed) {
  for (const char* linked : {"numberpath", "pictures"}) {
    SCOPED_TRACE(linked);
    fs::remove_all(root / "base");
    fs::remove_all(root / "elsewhere");
    fs::create_directories(root / "elsewhere");
    fs::create_directories(root / "base" / "numberpath");
    const fs::path link = std::string(linked) == "pictures" ? Pictures() : root / "base" / "numberpath";
    if (fs::exists(link)) fs::remove(link);
    fs::create_directory_symlink(root / "elsewhere", link);
    std::string why;
    EXPECT_EQ(CacheFolder::Open((root / "base").string(), {"numberpath", "pictures"}, 1u << 20, why), nullptr);
    EXPECT_FALSE(why.empty());
    size_t warnings = 0;
    EXPECT_FALSE(Make(nullptr, warnings).empty());
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
  }
}

// A link planted at a picture's name is replaced by the picture, never written through; the
// temporary it was written to has a name no one could plant a link at beforehand.
TEST_F(Cache, ALinkPlantedAtAFileNameIsNeverWrittenThrough) {
  size_t warnings = 0;
  const std::vector<uint32_t> made = Make(Folder(), warnings);
  const fs::path file = OwnFiles().at(0);
  const fs::path victim = root / "victim.txt";
  std::ofstream(victim) << "a user's file";
  fs::remove(file);
  fs::create_symlink(victim, file);
  EXPECT_EQ(Make(Folder(), warnings), made);
  EXPECT_EQ(warnings, 1u);
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "a user's file");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  for (const auto& e : fs::directory_iterator(Pictures()))
    EXPECT_EQ(e.path().filename().string().rfind(".pic-", 0), std::string::npos) << "a temporary was left behind";
}

// Over its budget the folder gives up its least recently used pictures, by their exact names:
// a user's file that merely looks like one stays, however large.
TEST_F(Cache, TheBudgetRemovesOnlyTheCachesOwnFiles) {
  fs::create_directories(Pictures());
  const char* strangers[] = {"holiday.pic.mp4", "0123456789abcdef-80x60.pic.bak", "notes-80x60.pic", ".pic-", "X123456789abcdef-1x1.pic"};
  for (const char* name : strangers) std::ofstream(Pictures() / name) << std::string(200000, 'x');
  std::ofstream(Pictures() / "0123456789abcdef-10x10.pic") << std::string(100000, 'o');  // an old one of ours
  size_t warnings = 0;
  EXPECT_FALSE(Make(Folder(30000), warnings).empty());
  for (const char* name : strangers) EXPECT_TRUE(fs::exists(Pictures() / name)) << name;
  EXPECT_FALSE(fs::exists(Pictures() / "0123456789abcdef-10x10.pic"));
  EXPECT_EQ(OwnFiles().size(), 1u) << "the picture just made is kept";
}

TEST_F(Cache, AFolderThatCannotBeWrittenKeepsThePicturesInMemoryWithOneWarning) {
  auto folder = Folder();
  fs::remove_all(Pictures());  // gone under the open folder: nothing can be written to it
  PictureCache cache(&log);
  cache.UseFolder(std::move(folder));
  platform::Sprite other = sprite;
  other.name = "other";
  EXPECT_NE(cache.Find(sprite, 80, 60), nullptr);
  EXPECT_NE(cache.Find(other, 81, 60), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
}

// The pictures an older version kept beside the settings go, by their exact names; a user's
// file there stays, and a pictures folder that is a link is left alone with what it points at.
TEST_F(Cache, TheOldPicturesFolderGoesWithOnlyTheGamesOwnFiles) {
  const fs::path old = root / "prefs" / "pictures";
  fs::create_directories(old);
  for (const char* name : {"0123456789abcdef-1920x1080.band", "0123456789abcdef-64x64.spans", "0123456789abcdef-48r.glyphs",
                           "0123456789abcdef-64x64.runs.tmp140", "fedcba9876543210-300x80.text"})
    std::ofstream(old / name) << "old";
  EXPECT_TRUE(platform::sdl::RemoveOldPictureFolder(old.string()));
  EXPECT_FALSE(fs::exists(old));
  fs::create_directories(old);
  std::ofstream(old / "0123456789abcdef-64x64.spans") << "old";
  std::ofstream(old / "my drawing.band.png") << "mine";
  EXPECT_FALSE(platform::sdl::RemoveOldPictureFolder(old.string()));
  EXPECT_TRUE(fs::exists(old / "my drawing.band.png"));
  EXPECT_FALSE(fs::exists(old / "0123456789abcdef-64x64.spans"));
  fs::remove_all(old);
  fs::create_directories(root / "elsewhere");
  std::ofstream(root / "elsewhere" / "0123456789abcdef-64x64.spans") << "not ours";
  fs::create_directory_symlink(root / "elsewhere", old);
  EXPECT_FALSE(platform::sdl::RemoveOldPictureFolder(old.string()));
  EXPECT_TRUE(fs::exists(root / "elsewhere" / "0123456789abcdef-64x64.spans"));
}

}  // namespace
