// The real numberpath binary: its command line, its screenshots and its settings file.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/run_binary.h"

namespace {

namespace fs = std::filesystem;

using numberpath_test::kCannotPrepare;
using numberpath_test::LineCount;
using numberpath_test::ReadFile;
using numberpath_test::RunGame;
using numberpath_test::RunResult;
using numberpath_test::TempFolder;

// Runs the built game as a child process through RunGame and judges it from outside: by exit code,
// stdout, stderr and the files left behind. Screenshots come back through LoadPicture as pixel
// arrays, so two runs can be compared exactly and a blank picture recognised. Parameterised suites
// feed tables of bad command lines, screens, window runs and unusable data folders to one test
// body apiece. Several tests count the lines on stderr exactly, so a new warning or a stray print
// in the game breaks them.
struct Picture {
  int width = 0, height = 0;
  int distinctColours = 0;  // counted up to 64
  // Row after row without padding: pixel (x, y) is at y * width + x. Comparing two of these
  // vectors compares the content and the number of pixels, but not the width as such.
  std::vector<uint32_t> pixels;
};

// A file that is missing or cannot be decoded gives the default Picture, 0x0 with no colours,
// which the size and colour expectations then report.
Picture LoadPicture(const fs::path& path) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return p;
  // One fixed 32-bit format makes the uint32_t reads below fit whatever depth or palette the file
  // has, and lets values from two files be compared.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  p.width = s->w;
  p.height = s->h;
  p.pixels.resize(static_cast<size_t>(s->w) * s->h);
  std::vector<uint32_t> seen;
  for (int y = 0; y < s->h; ++y) {
    // The pitch is in bytes and may be larger than width * 4, so the start of a row is found on a
    // byte pointer before the cast to pixels.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      p.pixels[static_cast<size_t>(y) * s->w + x] = row[x];
      // The search through the colours seen is linear, so stopping at 64 bounds the work per
      // pixel; a 1920x1080 picture has 2,073,600 of them.
      if (seen.size() < 64 && std::find(seen.begin(), seen.end(), row[x]) == seen.end()) seen.push_back(row[x]);
    }
  }
  p.distinctColours = static_cast<int>(seen.size());
  SDL_FreeSurface(s);
  return p;
}

TEST(Binary, HelpListsTheOptionsAndExitsZero) {
  RunResult r = RunGame({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--culture", "--data-dir", "--rhythm", "--fullscreen", "--window", "--seed",
                             "--screenshot", "--screen", "--after"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  // Help belongs on stdout, where a pipe can read it; stderr has to stay empty, even of warnings.
  EXPECT_EQ(r.err, "");
}

struct BadRun {
  std::vector<std::string> args;
  // Text the stderr line must contain: the option at fault, or the bad value as the game prints
  // it, escapes included.
  const char* named;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without it
// a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BadRun& bad, std::ostream* os) {
  for (const std::string& a : bad.args) *os << a << ' ';
}

class BinaryRejects : public testing::TestWithParam<BadRun> {};

// Exit code 2 means the command line was refused, as opposed to 1 for a run that started and
// failed, such as a screenshot that cannot be written.
TEST_P(BinaryRejects, WithExitCodeTwoAndOneLineOnStderr) {
  RunResult r = RunGame(GetParam().args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(LineCount(r.err), 1) << r.err;
  EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// The "--after" row carries --screenshot because --after without it is refused anyway, which would
// hide whether -1 itself was checked. The rows with a newline and an escape byte expect the value
// written as visible escapes, so "Bo", newline, "gus" must show a backslash and an n.
INSTANTIATE_TEST_SUITE_P(BadOptions, BinaryRejects,
                         testing::Values(BadRun{{"--bogus"}, "--bogus"}, BadRun{{"--rhythm", "bogus"}, "--rhythm"},
                                         BadRun{{"--window", "0x0"}, "--window"},
                                         BadRun{{"--screenshot", "x.png", "--after", "-1"}, "--after"},
                                         BadRun{{"--seed", "x"}, "--seed"}, BadRun{{"--culture"}, "--culture"},
                                         BadRun{{"--renderer", "vulkan"}, "--renderer"},
                                         BadRun{{"--screenshot", "x.png", "--screen", "NoSuchScreen"}, "NoSuchScreen"},
                                         BadRun{{"--screen", "Bo\ngus"}, "'Bo\\ngus'"},
                                         BadRun{{"--screen", "Startup"}, "Startup with --screenshot"},
                                         BadRun{{"--rhythm", "\x1b[2J"}, "'\\x1b[2J'"}),
                         [](const testing::TestParamInfo<BadRun>& info) { return "Case" + std::to_string(info.index); });

#ifdef NDEBUG
// The screen for looking at the widgets side by side belongs to the tests and debug builds.
TEST(BinaryRejects, TheWidgetGalleryOutsideADebugBuild) {
  // Compiled only where NDEBUG is defined, so in a debug build this test does not exist rather
  // than being skipped. The screen has to be refused in the same words as a name that means
  // nothing.
  RunResult r = RunGame({"--screenshot", "x.png", "--screen", "WidgetGallery"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown screen 'WidgetGallery'"), std::string::npos) << r.err;
}
#endif

// The size is used twice: it goes into --window, and the PNG read back must have it.
struct ShotCase {
  const char* screen;
  int width, height;
};

void PrintTo(const ShotCase& shot, std::ostream* os) { *os << shot.screen << ' ' << shot.width << 'x' << shot.height; }

class BinaryScreenshot : public testing::TestWithParam<ShotCase> {};

TEST_P(BinaryScreenshot, IsWrittenAtTheAskedSizeAndIsNotBlank) {
  const ShotCase& c = GetParam();
  fs::path dir = TempFolder(std::string("shot-") + c.screen);
  fs::path png = dir / "shot.png";
  // Naming the culture keeps the wording on the screens the same, whatever the default on this
  // machine would be.
  RunResult r = RunGame({"--screenshot", png.string(), "--screen", c.screen, "--window",
                     std::to_string(c.width) + "x" + std::to_string(c.height), "--data-dir", dir.string(),
                     "--culture", "en-US"});
  // Stops here on failure, since without a finished run there is no picture worth measuring.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A clean run warns about nothing: every picture and the font were found.
  EXPECT_EQ(r.err.find("warning:"), std::string::npos) << r.err;
  Picture p = LoadPicture(png);
  EXPECT_EQ(p.width, c.width);
  EXPECT_EQ(p.height, c.height);
  // A blank picture has 1 colour and an unreadable one 0. The threshold has to stay below 64,
  // where LoadPicture stops counting.
  EXPECT_GT(p.distinctColours, 8) << "the screenshot is (nearly) one colour";
}

// The main menu is taken three times, at two landscape sizes and one portrait size, to cover a
// window taller than it is wide.
INSTANTIATE_TEST_SUITE_P(EveryScreen, BinaryScreenshot,
                         testing::Values(ShotCase{"Startup", 1920, 1080}, ShotCase{"MainMenu", 1920, 1080},
                                         ShotCase{"MainMenu", 1280, 720}, ShotCase{"MainMenu", 1080, 1920},
                                         ShotCase{"Addition_2", 1920, 1080}, ShotCase{"Addition_3", 1920, 1080},
                                         ShotCase{"Subtraction", 1920, 1080}, ShotCase{"Multiplication", 1920, 1080},
                                         ShotCase{"Division", 1920, 1080}, ShotCase{"Comparison", 1920, 1080},
                                         ShotCase{"Rythmical", 1920, 1080}),
                         [](const testing::TestParamInfo<ShotCase>& info) {
                           // The size is part of the name, as in MainMenu_1280x720, because test
                           // names must be unique within the suite and MainMenu alone would appear
                           // three times.
                           return std::string(info.param.screen) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST(Binary, ASettingWrittenInOneRunIsReadBackInTheNext) {
  fs::path dir = TempFolder("settings");
  // A stored 2 reads as "off": the main menu's load writes 0 back, with every other key.
  { std::ofstream(dir / "settings.txt") << "Music=2\n"; }
  // No --screen is given, so the run shows the main menu, whose load is what rewrites the file.
  RunResult first = RunGame({"--screenshot", (dir / "a.png").string(), "--data-dir", dir.string()});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::string stored = ReadFile(dir / "settings.txt");
  // The file was seeded with 2, so finding 0 proves that the game wrote it and did not just leave
  // it alone.
  EXPECT_NE(stored.find("Music=0"), std::string::npos) << stored;
  // None of these keys were in the seeded file; the first run has to have added them.
  for (const char* key : {"Sound=", "SelectedIcon=", "addTutorial=", "rythmTutorial="})
    EXPECT_NE(stored.find(key), std::string::npos) << key << " in " << stored;

  // --verbose is needed for the "info:" lines that the checks below read.
  RunResult second = RunGame({"--screenshot", (dir / "b.png").string(), "--data-dir", dir.string(), "--verbose"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  size_t read = second.err.find("info: Settings read:");
  ASSERT_NE(read, std::string::npos) << second.err;
  // Cuts out that one log line. The second argument of substr is a length, hence the subtraction;
  // were there no newline after it, the rest of the log would be taken. The whole log will not do,
  // because --verbose also prints the settings at exit.
  std::string line = second.err.substr(read, second.err.find('\n', read) - read);
  EXPECT_NE(line.find("Music=0"), std::string::npos) << line;
  EXPECT_NE(line.find("Sound="), std::string::npos) << line;
}

TEST(Binary, TurkishCultureShowsTheMenuInTurkish) {
  fs::path dir = TempFolder("culture");
  // The culture is checked in this run's log, so this run has --verbose; of the English one just
  // the picture is used.
  RunResult tr = RunGame({"--screenshot", (dir / "tr.png").string(), "--data-dir", dir.string(), "--culture", "tr-TR", "--verbose"});
  RunResult en = RunGame({"--screenshot", (dir / "en.png").string(), "--data-dir", dir.string(), "--culture", "en-US"});
  ASSERT_EQ(tr.exitCode, 0) << tr.err;
  ASSERT_EQ(en.exitCode, 0) << en.err;
  EXPECT_NE(tr.err.find("Current Culture: tr-TR"), std::string::npos) << tr.err;
  // Same seed, same screen: only the wording differs.
  EXPECT_NE(LoadPicture(dir / "tr.png").pixels, LoadPicture(dir / "en.png").pixels);
}

// Arguments of a run without --screenshot. Each row must carry an option that ends the run by
// itself, since nobody is there to close the window.
struct WindowRun {
  std::vector<std::string> args;
};

void PrintTo(const WindowRun& run, std::ostream* os) {
  for (const std::string& a : run.args) *os << a << ' ';
}

class BinaryWindow : public testing::TestWithParam<WindowRun> {};

TEST_P(BinaryWindow, RunsAndQuitsCleanly) {
  fs::path dir = TempFolder("window-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
  std::vector<std::string> args = GetParam().args;
  // Appended here so that the rows hold only what differs between them. The frame counts read
  // below are printed under --verbose.
  args.insert(args.end(), {"--data-dir", dir.string(), "--verbose"});
  RunResult r = RunGame(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Up to the teardown (which --verbose also prints), nothing went wrong.
  EXPECT_EQ(r.err.substr(0, r.err.find("info: Settings at exit")).find("warning:"), std::string::npos) << r.err;
  // The main menu was shown, and a still screen is not drawn again frame after frame.
  size_t frames = r.err.find("info: Frames: ");
  // Must stop the test on failure: npos added to the start of the string below would point outside
  // it.
  ASSERT_NE(frames, std::string::npos) << r.err;
  long long ticked = 0, presented = 0;
  // sscanf returns the number of values converted, so 2 means both counts were read. The word
  // after the second number does not affect that result, so a change there would go unnoticed.
  ASSERT_EQ(std::sscanf(r.err.c_str() + frames, "info: Frames: %lld ticked, %lld presented", &ticked, &presented), 2);
  EXPECT_GE(presented, 1);
  EXPECT_LE(presented, ticked);
}

// The first three rows open the default screen, in a plain, a sized and a fullscreen window; the
// last goes straight to an exercise with its rhythm chosen.
INSTANTIATE_TEST_SUITE_P(OnTheDummyDisplay, BinaryWindow,
                         testing::Values(WindowRun{{"--exit-after-first-frame"}},
                                         WindowRun{{"--window", "800x600", "--quit-after", "0.5"}},
                                         WindowRun{{"--fullscreen", "--quit-after", "0.5"}},
                                         WindowRun{{"--screen", "Division", "--rhythm", "range", "--quit-after", "0.5"}}),
                         [](const testing::TestParamInfo<WindowRun>& info) { return "Case" + std::to_string(info.index); });

TEST(Binary, AStillScreenIsNotPresentedAgainEveryFrame) {
  // Every tutorial seen: once its pieces have slid in (two to three seconds), the addition screen
  // does not move. Of eight seconds, the frames presented are those of the slide-in: about a
  // third of those ticked, and well under half, where presenting every frame would be all.
  fs::path dir = TempFolder("still");
  {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game starts.
    std::ofstream(dir / "settings.txt") << "addTutorial=1\nsubTutorial=1\nmultTutorial=1\ndivTutorial=1\n"
                                           "compTutorial=1\nrythmTutorial=1\n";
  }
  RunResult r = RunGame({"--screen", "Addition_2", "--window", "1920x1080", "--quit-after", "8", "--data-dir",
                         dir.string(), "--verbose"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  long long ticked = 0, presented = 0;
  size_t frames = r.err.find("info: Frames: ");
  ASSERT_NE(frames, std::string::npos) << r.err;
  ASSERT_EQ(std::sscanf(r.err.c_str() + frames, "info: Frames: %lld ticked, %lld presented", &ticked, &presented), 2);
  // 120 ticks in eight seconds is 15 a second. This keeps the ratio below from being judged on a
  // run that hardly ticked.
  EXPECT_GT(ticked, 120);
  // Multiplying avoids the rounding of an integer division. With 480 ticked, 160 presented passes
  // (320 < 480) and 240 fails (480 < 480 is false).
  EXPECT_LT(presented * 2, ticked) << "the screen settles, yet most frames were presented";
}

TEST(Binary, WithoutAnAudioDeviceTheGamePlaysSilentlyWithOneWarning) {
  fs::path dir = TempFolder("silent");
  // The second argument is the audio driver; a name SDL does not know makes opening the sound
  // fail. --verbose is left out on purpose, since its info lines would be counted below.
  RunResult r = RunGame({"--quit-after", "0.3", "--data-dir", dir.string()}, "no-such-audio-driver");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(LineCount(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("warning: Sound is off"), std::string::npos) << r.err;
}

// A copy laid out as the build folder is: the binary in <root>/bin with its assets in
// <root>/assets, the font left out (and none among the system's fonts) or the pictures left out.
TEST(Binary, AMissingFontOrMissingPicturesNeverStopTheGame) {
  // The first round copies everything but the font, the second nothing but the font.
  for (bool withFont : {false, true}) {
    fs::path root = TempFolder(withFont ? "no-pictures" : "no-font");
    fs::create_directories(root / "bin");
    fs::create_directories(root / "assets");
    fs::copy_file(NUMBERPATH_BINARY, root / "bin" / "numberpath");
    for (const auto& entry : fs::directory_iterator(fs::path(NUMBERPATH_ASSETS_DIR))) {
      bool font = entry.path().extension() == ".ttf";
      // With withFont false a .ttf gives true == false and is left out, while a picture gives
      // false == false and is copied; with withFont true it is the other way round.
      if (font == withFont) fs::copy_file(entry.path(), root / "assets" / entry.path().filename());
    }
    fs::path png = root / "shot.png";
    std::string binary = (root / "bin" / "numberpath").string();
    // Left empty and passed as XDG_DATA_DIRS, so that a copy of the font installed on this machine
    // cannot be found and spoil the first round.
    fs::create_directories(root / "no-fonts");
    RunResult r = RunGame({"--screenshot", png.string(), "--data-dir", root.string()}, "dummy", binary.c_str(),
                          {{"XDG_DATA_DIRS", (root / "no-fonts").string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(png));
    if (!withFont) {
      EXPECT_EQ(LineCount(r.err), 1) << r.err;
      EXPECT_NE(r.err.find("warning: Font Andika-Regular.ttf not found"), std::string::npos) << r.err;
    } else {
      // The number of lines is left open here, unlike the missing font, because many pictures are
      // gone at once.
      EXPECT_NE(r.err.find("menu_bg"), std::string::npos) << "the missing backdrop is named: " << r.err;
    }
  }
}

TEST(Binary, TheRhythmOptionChoosesWhatTheSkipCountingScreenShows) {
  fs::path dir = TempFolder("rhythm");
  std::vector<std::vector<uint32_t>> shots;
  for (const char* rhythm : {"skip", "range", "remainder"}) {
    fs::path png = dir / (std::string(rhythm) + ".png");
    // The fixed seed keeps chance out of the exercise, so a difference between the pictures comes
    // from the rhythm. A data folder for each run keeps one run's settings from reaching the next.
    RunResult r = RunGame({"--screenshot", png.string(), "--screen", "Rythmical", "--rhythm", rhythm, "--seed", "3",
                           "--data-dir", (dir / rhythm).string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    shots.push_back(LoadPicture(png).pixels);
  }
  // All three pairs are compared, because two differences do not imply the third: the first and
  // last picture could still be the same.
  EXPECT_NE(shots[0], shots[1]);
  EXPECT_NE(shots[0], shots[2]);
  EXPECT_NE(shots[1], shots[2]);
}

// Textures asked for where no accelerated renderer can start (SDL's dummy driver has none): the
// compositor draws, after one line in the log, and the picture is the same.
TEST(Binary, TexturesThatCannotStartHandOverToTheCompositorWithOneLine) {
  fs::path dir = TempFolder("fallback");
  RunResult gpu = RunGame({"--screenshot", (dir / "gpu.png").string(), "--renderer", "gpu", "--window", "480x270",
                           "--data-dir", dir.string()});
  RunResult software = RunGame({"--screenshot", (dir / "software.png").string(), "--renderer", "software", "--window",
                                "480x270", "--data-dir", dir.string()});
  ASSERT_EQ(gpu.exitCode, 0) << gpu.err;
  // The software run is not held to a line count; this one must give exactly the hand-over warning
  // and nothing else.
  EXPECT_EQ(LineCount(gpu.err), 1) << gpu.err;
  EXPECT_NE(gpu.err.find("warning: The accelerated renderer did not start"), std::string::npos) << gpu.err;
  // Exact equality is fair here, with no tolerance, because both runs end up drawn by the same
  // compositor.
  EXPECT_EQ(LoadPicture(dir / "gpu.png").pixels, LoadPicture(dir / "software.png").pixels);
}

TEST(Binary, AScreenshotThatCannotBeWrittenFailsWithOneLine) {
  // A missing parent folder makes the write fail for root too, which a folder with its write
  // permission removed would not.
  RunResult r = RunGame({"--screenshot", "/nonexistent-folder/x.png", "--data-dir", TempFolder("nowrite").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("/nonexistent-folder/x.png"), std::string::npos) << r.err;
}

// Nothing is made, opened or set aside before the whole command line has been checked.
TEST(Binary, ARefusedCommandLineTouchesNothing) {
  const fs::path dir = TempFolder("refused");
  { std::ofstream(dir / "settings.txt") << "Music=0\n%%damaged%%\n"; }
  // An unknown screen, a bad value, and a good value in the wrong company: "--after 2" is refused
  // because there is no --screenshot, a fault that shows only once the whole line has been read.
  for (const std::vector<std::string>& tail :
       {std::vector<std::string>{"--screen", "Bogus"}, std::vector<std::string>{"--rhythm", "bogus"},
        std::vector<std::string>{"--after", "2"}}) {
    // --data-dir comes first, so the folder is already known to the parser when it meets the
    // fault.
    std::vector<std::string> args = {"--data-dir", (dir / "fresh").string()};
    args.insert(args.end(), tail.begin(), tail.end());
    RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_FALSE(fs::exists(dir / "fresh")) << tail[0] << ": the data folder was made";
    // args[1] is the value of --data-dir. The second round points it at the folder that exists and
    // holds damaged settings, where merely loading them could leave traces.
    args[1] = dir.string();
    r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(ReadFile(dir / "settings.txt"), "Music=0\n%%damaged%%\n") << tail[0];
    EXPECT_FALSE(fs::exists(dir / "settings.txt.bad")) << tail[0] << ": the settings were opened";
    EXPECT_FALSE(fs::exists(dir / "pictures")) << tail[0];
  }
}

struct UnusableFolder {
  // Used in the scratch folder's name and as the test's name, so it has to be letters and digits.
  const char* name;
  // Makes the folder unusable (in the child, for a mount) and gives the --data-dir to pass.
  std::function<std::string(const fs::path& scratch)> make;
  // Left empty where make() is enough. Returning false means that the folder could not be
  // prepared, which the test turns into a skip.
  std::function<bool(const fs::path& scratch)> inChild;
};

void PrintTo(const UnusableFolder& u, std::ostream* os) { *os << u.name; }

class BinaryDataFolder : public testing::TestWithParam<UnusableFolder> {};

// A folder the game cannot write to, for root as for anyone: the game plays all the same, with
// its settings in memory, and the first line a parent sees says so.
TEST_P(BinaryDataFolder, ThatCannotBeWrittenPlaysWithSettingsInMemoryAndSaysSoFirst) {
  const fs::path scratch = TempFolder(std::string("unusable-") + GetParam().name);
  const std::string dataDir = GetParam().make(scratch);
  std::function<bool()> inChild;
  // Wrapped only when the row has a function: a lambda around an empty std::function would itself
  // count as non-empty, and calling it would throw std::bad_function_call. Capturing by reference
  // is fine because scratch outlives the RunGame call.
  if (GetParam().inChild) inChild = [&] { return GetParam().inChild(scratch); };
  // The screenshot goes beside the unusable folder, not into it, so it can still be written; in
  // the mount case only scratch/ro is read-only.
  RunResult r = RunGame({"--screenshot", (scratch / "shot.png").string(), "--data-dir", dataDir}, "dummy",
                        NUMBERPATH_BINARY, {}, inChild);
  // Comes before the expectations, because in this case the game was not run as the row intends.
  if (r.exitCode == kCannotPrepare) GTEST_SKIP() << "a read-only bind mount cannot be made here (no mount namespace)";
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string first = r.err.substr(0, r.err.find('\n'));
  // rfind with position 0 can match only at the very start, so it serves as a "starts with" test
  // that does not search the rest of the line.
  EXPECT_EQ(first.rfind("warning: Settings folder '", 0), 0u) << r.err;
  EXPECT_NE(first.find("kept in memory for this run"), std::string::npos) << r.err;
  EXPECT_EQ(LineCount(r.err), 1) << r.err;
  EXPECT_TRUE(fs::exists(scratch / "shot.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryDataFolder,
    testing::Values(
        UnusableFolder{"AFile",
                       [](const fs::path& s) {
                         std::ofstream(s / "file") << "not a folder";
                         return (s / "file").string();
                       },
                       {}},
        UnusableFolder{"BelowAFile",
                       [](const fs::path& s) {
                         std::ofstream(s / "file") << "not a folder";
                         // No folder can be made below a regular file; the system refuses the path
                         // itself, whoever asks.
                         return (s / "file" / "numberpath").string();
                       },
                       {}},
        UnusableFolder{"DevNull", [](const fs::path&) { return std::string("/dev/null"); }, {}},
        UnusableFolder{"ReadOnlyMount",
                       [](const fs::path& s) {
                         fs::create_directories(s / "ro");
                         return (s / "ro").string();
                       },
                       // A bind mount of the folder onto itself, read-only, in a mount namespace of
                       // the child's own: refused to every user, root included.
                       [](const fs::path& s) {
                         const std::string ro = (s / "ro").string();
                         // The order matters. The new namespace comes first, then making its
                         // mounts private stops the changes from spreading back to the system's.
                         // Read-only needs a second call, since Linux ignores MS_RDONLY while a
                         // bind mount is being made. The first step that fails ends the chain with
                         // false, for example where the user may not create a namespace.
                         return ::unshare(CLONE_NEWNS) == 0 &&
                                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                ::mount(ro.c_str(), ro.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                                ::mount(nullptr, ro.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
                       }}),
    [](const testing::TestParamInfo<UnusableFolder>& info) { return std::string(info.param.name); });

}  // namespace
