// Every screen as the real binary draws it, by both renderers: the pixman compositor (the
// screenshot mode's own) and the texture renderer (on SDL's offscreen video driver, whose GL is
// Mesa's llvmpipe: no display needed). Each must match the other, and the reference picture kept
// in tests/app/reference/, within a small tolerance: a change that moves, loses or recolours
// anything on any screen shows here. The references are small (480 × 270) and are written anew
// with NUMBERPATH_WRITE_REFERENCES=1 after a change to the look that is meant.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/picture_difference.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 480, kH = 270;

std::vector<uint32_t> Load(const fs::path& png) {
  std::vector<uint32_t> pixels;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return pixels;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return pixels;
  if (s->w == kW && s->h == kH)
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        pixels.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFF);
  SDL_FreeSurface(s);
  return pixels;
}

// The screenshot of `screen` drawn by `renderer` on `driver`; "" on failure.
fs::path Shoot(const std::string& screen, const char* renderer, const char* driver, const fs::path& dir) {
  const fs::path png = dir / (screen + "-" + renderer + ".png");
  const std::string size = std::to_string(kW) + "x" + std::to_string(kH);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    // Mesa's GL keeps a few blocks it made at start-up past the end of the process: not the
    // game's, so a sanitized build does not count them against the textured run.
    if (std::string(renderer) == "gpu") setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    const std::string data = (dir / "data").string();
    execl(NUMBERPATH_BINARY, NUMBERPATH_BINARY, "--screenshot", png.c_str(), "--screen", screen.c_str(), "--window", size.c_str(),
          "--renderer", renderer, "--data-dir", data.c_str(), "--culture", "en-US", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? png : fs::path();
}

class ScreenDrawn : public testing::TestWithParam<const char*> {};

TEST_P(ScreenDrawn, ByBothRenderersAsItsReferenceShowsIt) {
  const std::string screen = GetParam();
  const fs::path dir = fs::path(testing::TempDir()) / ("screens-" + screen + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path composited = Shoot(screen, "software", "dummy", dir);
  const fs::path textured = Shoot(screen, "gpu", "offscreen", dir);
  ASSERT_FALSE(composited.empty());
  ASSERT_FALSE(textured.empty());
  const fs::path reference = fs::path(NUMBERPATH_SOURCE_DIR) / "tests/app/reference" / (screen + ".png");
  if (std::getenv("NUMBERPATH_WRITE_REFERENCES")) fs::copy_file(composited, reference, fs::copy_options::overwrite_existing);
  const std::vector<uint32_t> a = Load(composited), b = Load(textured), r = Load(reference);
  ASSERT_EQ(a.size(), static_cast<size_t>(kW) * kH);
  ASSERT_EQ(b.size(), a.size());
  ASSERT_EQ(r.size(), a.size()) << "no reference picture " << reference;
  // Of the pixels, the share with a channel more than 32 apart, and the mean difference.
  const PictureDifference renderers = ComparePictures(a, b, 32);
  EXPECT_LT(renderers.farShare, 0.01) << "the renderers differ";
  EXPECT_LT(renderers.meanChannel, 1.5) << "the renderers differ";
  const PictureDifference kept = ComparePictures(a, r, 32);
  EXPECT_LT(kept.farShare, 0.005) << "the compositor's picture differs from the reference";
  EXPECT_LT(kept.meanChannel, 1.0) << "the compositor's picture differs from the reference";
  EXPECT_LT(ComparePictures(b, r, 32).farShare, 0.01) << "the textures' picture differs from the reference";
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenDrawn,
                         testing::Values("Startup", "MainMenu", "Addition_2", "Addition_3", "Subtraction", "Multiplication",
                                         "Division", "Comparison", "Rythmical"));

}  // namespace
