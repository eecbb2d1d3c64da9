#include "app/application.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/data_folder.h"
#include "platform/draw_list.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_platform_facts.h"
#include "platform/sdl/sdl_speech_output.h"
#include "platform/settings_store.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "screens/screen_builders.h"

#ifndef NUMBERPATH_ASSETS_DIR
#define NUMBERPATH_ASSETS_DIR "assets"
#endif

namespace game {

namespace {

constexpr float kScreenshotStep = 1.0f / 60.0f;
constexpr float kMaxFrameSeconds = 0.1f;
constexpr int kMainMenuFrameLimit = 600;  // the start-up screen opens the menu on its first frame

std::string SettingsSummary(const platform::SettingsStore& store) {
  std::string text;
  for (const auto& [key, value] : store.All()) {
    if (!text.empty()) text += ' ';
    text += key + "=" + std::to_string(value);
  }
  return text.empty() ? "(none)" : text;
}

// Opens the settings file in the prepared data folder; without one the settings stay in memory.
// The folder also keeps the rasterised pictures for the next start.
void OpenSettings(platform::World& world, platform::sdl::SdlHost& host, const DataFolder& data) {
  if (data.folder.empty()) return;
  host.SetPictureCache((std::filesystem::path(data.folder) / "pictures").string());
  std::string path = (std::filesystem::path(data.folder) / "settings.txt").string();
  world.ReplaceSettings(std::make_unique<platform::FileSettingsStore>(path, world.GetLog()));
  world.GetLog().Info("Settings file: " + path);
  world.GetLog().Info("Settings read: " + SettingsSummary(world.Settings()));
}

// Runs the game on a fixed step until the start-up screen has handed over to the main menu.
bool RunToMainMenu(platform::World& world) {
  for (int frame = 0; frame < kMainMenuFrameLimit && world.CurrentScreen() != "MainMenu"; ++frame) {
    if (world.QuitRequested()) return false;
    world.Step(kScreenshotStep, kScreenshotStep);
  }
  return world.CurrentScreen() == "MainMenu";
}

int RunScreenshot(platform::World& world, platform::sdl::SdlHost& host, const CommandLineOptions& options) {
  bool startup = options.screen == kStartupScreenName;
  if (!startup) {
    if (!RunToMainMenu(world)) {
      std::fprintf(stderr, "numberpath: the main menu did not open; no screenshot written\n");
      return 1;
    }
    if (options.screen != "MainMenu") {
      world.OpenScreen(options.screen);
      world.Step(kScreenshotStep, kScreenshotStep);  // the screen is built at the end of this frame
    }
    long long frames = std::llround(options.after / kScreenshotStep);
    for (long long i = 0; i < frames && !world.QuitRequested(); ++i) world.Step(kScreenshotStep, kScreenshotStep);
  }
  platform::DrawList list;
  world.BuildDrawList(list);
  std::string error = host.SaveScreenshot(list, options.screenshot);
  if (!error.empty()) {
    std::fprintf(stderr, "numberpath: screenshot failed: %s\n", error.c_str());
    return 1;
  }
  world.GetLog().Info("Screenshot of " + options.screen + " written to " + options.screenshot);
  return 0;
}

int RunWindow(platform::World& world, platform::sdl::SdlHost& host, const CommandLineOptions& options) {
  platform::DrawList list;
  bool audioTried = false;
  double last = host.Now();
  const double started = last;
  bool presentedMenu = false;
  bool openedAsked = false;
  long long ticked = 0, shown = 0;
  for (;;) {
    const double frameStart = host.Now();
    if (!host.PumpEvents(world)) {
      world.Quit();
      break;
    }
    float dt = static_cast<float>(frameStart - last);
    last = frameStart;
    // A long stall (a dragged window, a debugger) must not fling the animations forward.
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
    world.SetScreenSize(host.PixelSize());
    world.Tick(dt);
    if (world.QuitRequested()) break;
    world.BuildDrawList(list);
    bool presented = host.PresentIfChanged(list);
    if (presented && world.CurrentScreen() == "MainMenu") presentedMenu = true;
    ++ticked;
    if (presented) ++shown;
    if (!openedAsked && world.CurrentScreen() == "MainMenu") {
      openedAsked = true;
      if (options.screen != "MainMenu") world.OpenScreen(options.screen);
    }
    if (options.quitAfter > 0 && frameStart - started >= options.quitAfter) break;
    if (options.exitAfterFirstFrame) {
      if (presentedMenu) break;
      if (frameStart - started > 10.0) {
        std::fprintf(stderr, "numberpath: the main menu was not presented within 10 seconds\n");
        return 1;
      }
    }
    if (!audioTried && presentedMenu) {
      // Opened after the first frame is on screen, so a slow sound server never delays it.
      audioTried = true;
      std::string why = host.Audio().Open();
      if (!why.empty()) world.GetLog().Warning("Sound is off for this run: " + why);
    }
    if (!(presented && host.PresentWaits())) host.SleepUntil(frameStart + host.FramePeriod());
  }
  world.GetLog().Info("Frames: " + std::to_string(ticked) + " ticked, " + std::to_string(shown) + " presented");
  return 0;
}

}  // namespace

int RunApplication(const CommandLineOptions& options) {
  // Said before anything else, so that it is the first line a parent sees.
  const DataFolder data =
      PrepareDataFolder(options.dataDir, options.dataDir ? std::string() : platform::sdl::PreferencesFolder());
  if (!data.warning.empty()) std::fprintf(stderr, "warning: %s\n", data.warning.c_str());
  const bool screenshot = !options.screenshot.empty();
  platform::sdl::SdlHost host;
  platform::sdl::HostOptions hostOptions;
  hostOptions.offscreen = screenshot;
  hostOptions.width = options.windowWidth;
  hostOptions.height = options.windowHeight;
  hostOptions.fullscreen = options.fullscreen;
  hostOptions.title = "Number Path - Sayı Yolu";
  std::string error = host.Start(hostOptions);
  if (!error.empty()) {
    std::fprintf(stderr, "numberpath: %s\n", error.c_str());
    return 1;
  }

  const std::string assets = platform::sdl::FindAssetFolder(NUMBERPATH_ASSETS_DIR);
  platform::SetAssetDirectory(assets);

  // A still picture needs no voice; a window gets one, which opens its library only to speak.
  std::unique_ptr<platform::sdl::SdlSpeechOutput> speech;
  if (!screenshot) speech = std::make_unique<platform::sdl::SdlSpeechOutput>(host.Audio());

  platform::WorldServices services;
  services.audio = &host.Audio();
  services.speech = speech.get();
  services.font = &host.Font();
  services.culture = options.culture ? *options.culture : platform::sdl::PreferredCulture("en-US");
  if (options.seed) services.seed = *options.seed;
  else if (!screenshot) services.seed = static_cast<uint32_t>(std::fmod(host.Now() * 1000003.0, 4294967296.0));
  services.screenSize = host.PixelSize();

  platform::World world(std::move(services));
  platform::Log& log = world.GetLog();
  log.SetKeep(false);  // a long session would otherwise keep every line
  const bool verbose = options.verbose;
  log.sink = [verbose](const platform::LogLine& line) {
    const std::string text = platform::OneLine(line.text);
    if (line.level == platform::LogLevel::Warning) std::fprintf(stderr, "warning: %s\n", text.c_str());
    else if (verbose) std::fprintf(stderr, "info: %s\n", text.c_str());
  };
  host.SetLog(&log);
  if (speech) speech->SetLog(&log);
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec))
    log.Warning("Asset folder '" + assets + "' is missing: pictures and text are not drawn");
  else
    host.Font().Open(assets, &log);
  log.Info("Renderer: " + host.RendererName() + ", culture " + world.CultureName());
  OpenSettings(world, host, data);

  GameConfig config;
  config.rhythm = options.rhythm;
  RegisterGameScreens(world.Screens(), config);
#ifndef NDEBUG
  RegisterDebugScreens(world.Screens());
#endif
  world.LoadFirstScreen(BuildStartupScreen);

  int code = screenshot ? RunScreenshot(world, host, options) : RunWindow(world, host, options);
  log.Info("Settings at exit: " + SettingsSummary(world.Settings()));
  // Taking the screens down asks long-gone controllers for themselves; those lines help nobody
  // but someone debugging the teardown.
  if (!verbose) log.sink = nullptr;
  return code;
}

}  // namespace game
