// The real numberpath binary where there is no display to open its window on: SDL would fall back
// to its offscreen driver and the game would play where nobody sees it, for ever.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_desktop.h"
#include "tests/app/run_binary.h"

namespace {

namespace fs = std::filesystem;
using numberpath_test::EnvChange;
using numberpath_test::LineCount;
using numberpath_test::RunGame;
using numberpath_test::RunResult;
using numberpath_test::TempFolder;

// SDL's probes of the real video drivers go through system libraries (D-Bus, EGL) that keep
// memory to the end and are unloaded before LeakSanitizer looks; the game's own leaks are checked
// by every other run.
EnvChange WithoutLeakChecksOfSystemLibraries() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return {"ASAN_OPTIONS", std::string(options ? options : "") + ":detect_leaks=0"};
}

struct NoDisplay {
  const char* what;
  std::vector<EnvChange> env;
};

void PrintTo(const NoDisplay& c, std::ostream* os) { *os << c.what; }

class WithoutADisplay : public testing::TestWithParam<NoDisplay> {};

TEST_P(WithoutADisplay, RefusesToOpenAWindowWithOneLine) {
  fs::path dir = TempFolder("no-display");
  std::vector<EnvChange> env = GetParam().env;
  env.push_back({"XDG_RUNTIME_DIR", dir.string()});
  env.push_back(WithoutLeakChecksOfSystemLibraries());
  // --quit-after ends the run should the window open after all.
  RunResult r = RunGame({"--quit-after", "3", "--data-dir", dir.string()}, "dummy", NUMBERPATH_BINARY, env);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(LineCount(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << "the way that needs none is named: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutADisplay,
    testing::Values(NoDisplay{"nothing set", {{"SDL_VIDEODRIVER", {}}, {"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}}},
                    NoDisplay{"a display that is not there", {{"SDL_VIDEODRIVER", {}}, {"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", {}}}}),
    [](const testing::TestParamInfo<NoDisplay>& info) { return "Case" + std::to_string(info.index); });

TEST(OffscreenDriver, PlaysWhenAskedForByName) {
  fs::path dir = TempFolder("offscreen");
  RunResult r = RunGame({"--quit-after", "0.3", "--data-dir", dir.string()}, "dummy", NUMBERPATH_BINARY,
                        {{"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}},
                         {"XDG_RUNTIME_DIR", dir.string()}, WithoutLeakChecksOfSystemLibraries()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
}

TEST(OffscreenDriver, IsAskedForByNameOnlyWhenTheListNamesIt) {
  struct Case {
    const char* list;
    bool names;
  };
  for (const Case& c : {Case{"offscreen", true}, Case{"x11,offscreen", true}, Case{" Offscreen ", true},
                        Case{"wayland, OFFSCREEN", true}, Case{"", false}, Case{"x11", false},
                        Case{"offscreenx", false}, Case{"off,screen", false}, Case{",", false}})
    EXPECT_EQ(platform::sdl::NamesVideoDriver(c.list, "offscreen"), c.names) << "'" << c.list << "'";
}

}  // namespace
