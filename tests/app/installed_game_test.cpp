// The real numberpath binary installed as a family's desktop has it: its version, an installed
// tree's pictures and the system's font, and a tree without its pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/run_binary.h"

namespace {

namespace fs = std::filesystem;
using numberpath_test::LineCount;
using numberpath_test::RunGame;
using numberpath_test::RunResult;
using numberpath_test::TempFolder;

// An installed tree under `root` (whose name has spaces): bin/numberpath with the pictures in
// share/numberpath, and no font of its own.
std::string InstallInto(const fs::path& root) {
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share" / "numberpath");
  fs::copy_file(NUMBERPATH_BINARY, root / "bin" / "numberpath");
  for (const auto& entry : fs::directory_iterator(fs::path(NUMBERPATH_ASSETS_DIR)))
    if (entry.path().extension() == ".svg") fs::copy_file(entry.path(), root / "share" / "numberpath" / entry.path().filename());
  return (root / "bin" / "numberpath").string();
}

TEST(InstalledGame, VersionIsTheBuildsAndPrintedAlone) {
  RunResult r = RunGame({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("numberpath ") + NUMBERPATH_VERSION + "\n");
  EXPECT_EQ(r.err, "");
}

TEST(InstalledGame, FindsItsPicturesInShareAndTheFontAmongTheSystemsDataFolders) {
  fs::path root = TempFolder("installed") / "a prefix with spaces";
  const std::string binary = InstallInto(root);
  // The font package's folder under the second of two data folders; the first has no fonts.
  fs::path data = root.parent_path() / "system data";
  fs::create_directories(data / "fonts" / "truetype" / "andika");
  fs::create_directories(root.parent_path() / "empty data");
  for (const char* face : {"Andika-Regular.ttf", "Andika-Bold.ttf"})
    fs::copy_file(fs::path(NUMBERPATH_ASSETS_DIR) / face, data / "fonts" / "truetype" / "andika" / face);
  const std::string dataDirs = (root.parent_path() / "empty data").string() + ":" + data.string();
  fs::path png = root.parent_path() / "menu shot.png";
  RunResult r = RunGame({"--screenshot", png.string(), "--data-dir", (root.parent_path() / "home").string()}, "dummy",
                        binary.c_str(), {{"XDG_DATA_DIRS", dataDirs}});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "") << "every picture and the font were found";
  EXPECT_TRUE(fs::exists(png));
}

TEST(InstalledGame, WithoutItsPicturesStopsWithOneLineNamingWhereItLooked) {
  fs::path root = TempFolder("lone") / "lone game";
  fs::create_directories(root / "bin");
  fs::copy_file(NUMBERPATH_BINARY, root / "bin" / "numberpath");
  const std::string binary = (root / "bin" / "numberpath").string();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--screenshot", (root / "x.png").string()}, std::vector<std::string>{"--quit-after", "2"}}) {
    RunResult r = RunGame(args, "dummy", binary.c_str());
    EXPECT_EQ(r.exitCode, 1) << args[0];
    EXPECT_EQ(LineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find((root / "share" / "numberpath").string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((root / "assets").string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(root / "x.png"));
  }
}

}  // namespace
