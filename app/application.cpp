#include "app/application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/data_folder.h"
#include "app/package_info.h"
#include "app/platform_side.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/sdl/cache_folder.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_install_layout.h"
#include "platform/sdl/sdl_platform_facts.h"
#include "platform/settings_store.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "screens/screen_builders.h"

namespace game {

namespace {

constexpr float kScreenshotStep = 1.0f / 60.0f;
constexpr float kMaxFrameSeconds = 0.1f;
constexpr int kMainMenuFrameLimit = 600;  // the start-up screen opens the menu on its first frame
constexpr size_t kPictureCacheBudget = 96u << 20;
// A screen rests once this many frames in a row changed nothing; a rest lasts at most this long.
constexpr int kStillFramesBeforeRest = 10;
constexpr double kLongestRest = 1.0;

std::string SettingsSummary(const platform::SettingsStore& store) {
  std::string text;
  for (const auto& [key, value] : store.All()) {
    if (!text.empty()) text += ' ';
    text += key + "=" + std::to_string(value);
  }
  return text.empty() ? "(none)" : text;
}

platform::sdl::HostOptions HostOptionsFor(const CommandLineOptions& options) {
  platform::sdl::HostOptions host;
  host.offscreen = !options.screenshot.empty();
  host.width = options.windowWidth;
  host.height = options.windowHeight;
  host.fullscreen = options.fullscreen;
  host.title = std::string("Number Path - Sayı Yolu ") + kVersion;
  platform::sdl::ParseRendererChoice(options.renderer, host.renderer);
  return host;
}

}  // namespace

Application::Application()
    : _host(std::make_unique<platform::sdl::SdlHost>()), _side(std::make_unique<PlatformSide>()) {}

Application::~Application() = default;

// The settings file in the prepared data folder (without one the settings stay in memory), and
// the pictures in the user's cache folder. Older versions kept the pictures beside the settings:
// that folder goes.
void Application::OpenSettings(const DataFolder& data) {
  platform::Log& log = _world->GetLog();
  std::string why;
  auto pictures = platform::sdl::CacheFolder::Open(platform::sdl::UserCacheFolder(), {"numberpath", "pictures"},
                                                   kPictureCacheBudget, why);
  if (pictures) {
    log.Info("Picture cache: " + pictures->Path());
    pictures->afterWrite = _side->PictureFolderWritten();
  }
  else log.Warning("Pictures are made again at every start: " + why);
  _host->UsePictureFolder(std::move(pictures));

  if (data.folder.empty()) return;
  const std::string& folder = data.folder;
  platform::sdl::RemoveOldPictureFolder((std::filesystem::path(folder) / "pictures").string());
  const std::string path = (std::filesystem::path(folder) / "settings.txt").string();
  _world->ReplaceSettings(std::make_unique<platform::FileSettingsStore>(path, log, _side->DataFolderWritten()));
  log.Info("Settings file: " + path);
  log.Info("Settings read: " + SettingsSummary(_world->Settings()));
}

int Application::Init(const CommandLineOptions& options) {
  _options = options;
  // Without its pictures the game does not start, and touches no folder of the user's.
  const platform::sdl::AssetSearch found = platform::sdl::FindAssetFolder({kInstalledAssets, kBuildAssets});
  if (found.folder.empty()) {
    std::fprintf(stderr, "numberpath: %s\n", found.Failure().c_str());
    return 1;
  }
  const std::string& assets = found.folder;
  // Said before anything else, so that it is the first line a parent sees.
  const DataFolder data =
      PrepareDataFolder(options.dataDir, options.dataDir ? std::string() : platform::sdl::PreferencesFolder());
  if (!data.warning.empty()) std::fprintf(stderr, "warning: %s\n", data.warning.c_str());
  const bool screenshot = !options.screenshot.empty();
  if (!screenshot) platform::sdl::NameWindowsAfter(kDesktopId);
  if (std::string error = _host->Start(HostOptionsFor(options)); !error.empty()) {
    std::fprintf(stderr, "numberpath: %s\n", error.c_str());
    return 1;
  }
  platform::SetAssetDirectory(assets);
  platform::WorldServices services;
  services.audio = &_host->Audio();
  // A still picture needs no voice.
  if (!screenshot) services.speech = _side->MakeVoice(_host->Audio());
  services.font = &_host->Font();
  services.culture = options.culture ? *options.culture : platform::sdl::PreferredCulture("en-US");
  if (options.seed) services.seed = *options.seed;
  else if (!screenshot) services.seed = static_cast<uint32_t>(std::fmod(_host->Now() * 1000003.0, 4294967296.0));
  _world = std::make_unique<platform::World>(std::move(services));
  platform::Log& log = _world->GetLog();
  log.SetKeep(false);  // a long session would otherwise keep every line
  log.sink = [verbose = options.verbose](const platform::LogLine& line) {
    const std::string text = platform::OneLine(line.text);
    if (line.level == platform::LogLevel::Warning) std::fprintf(stderr, "warning: %s\n", text.c_str());
    else if (verbose) std::fprintf(stderr, "info: %s\n", text.c_str());
  };
  _host->SetLog(&log);
  _side->SetLog(&log);
  _host->Font().Open(platform::sdl::FindFontFolder(assets), &log);
  _host->StartRenderer();
  _world->SetScreenSize(_host->PixelSize());
  log.Info("Drawn by " + _host->RendererName() + ", culture " + _world->CultureName());
  OpenSettings(data);

  GameConfig config;
  config.rhythm = options.rhythm;
  RegisterGameScreens(_world->Screens(), config);
#ifndef NDEBUG
  RegisterDebugScreens(_world->Screens());
#endif
  _world->LoadFirstScreen(BuildStartupScreen);
  _started = _last = _frameStart = _host->Now();
  return 0;
}

void Application::HandleEvent(const SDL_Event& event) {
  _eventSinceFrame = true;
  if (_options.screenshot.empty() && _running && !_host->HandleEvent(event, *_world)) {
    _world->Quit();
    _running = false;
  }
}

bool Application::Frame() {
  if (!_running) return false;
  _running = _options.screenshot.empty() ? WindowFrame() : ScreenshotFrame();
  return _running;
}

bool Application::WindowFrame() {
  _frameStart = _host->Now();
  float dt = static_cast<float>(_frameStart - _last);
  _last = _frameStart;
  // A long stall (a dragged window, a debugger) must not fling the animations forward; a rest
  // the loop took on purpose passes whole, so that what was timed comes when it was due.
  if (!(dt >= 0.0f)) dt = 0.0f;
  const float longest = kMaxFrameSeconds + static_cast<float>(_rested);
  if (dt > longest) dt = longest;
  _rested = 0;
  _world->SetScreenSize(_host->PixelSize());
  _world->Tick(dt);
  if (_world->QuitRequested()) return false;
  // A still screen builds nothing and presents nothing.
  _presented = false;
  const bool changed = _world->DrawRevision() != _builtAt || _host->NeedsRedraw();
  _stillFrames = changed || _eventSinceFrame ? 0 : _stillFrames + 1;
  _eventSinceFrame = false;
  if (changed) {
    _world->BuildDrawList(_list);
    _builtAt = _world->DrawRevision();  // after: arranging rows while building may move them
    const double before = _host->Now();
    _presented = _host->Present(_list);
    _presentSeconds = _host->Now() - before;
    if (_presented) _side->FramePresented(_world->CurrentScreen());
  }
  ++_ticked;
  if (_presented) ++_shown;
  const bool onMenu = _world->CurrentScreen() == "MainMenu";
  if (_presented && onMenu && !_presentedMenu) {
    _presentedMenu = true;
    const platform::sdl::PictureCache& pictures = _host->Pictures();
    _world->GetLog().Info("Pictures of the first menu: " + std::to_string(pictures.ReadBackCount()) +
                          " read from the cache, " + std::to_string(pictures.MadeCount()) + " made");
  }
  if (!_openedAsked && onMenu) {
    _openedAsked = true;
    if (_options.screen != "MainMenu") _world->OpenScreen(_options.screen);
  }
  if (_options.quitAfter > 0 && _frameStart - _started >= _options.quitAfter) return false;
  if (_options.exitAfterFirstFrame) {
    if (_presentedMenu) return false;
    if (_frameStart - _started > 10.0) {
      std::fprintf(stderr, "numberpath: the main menu was not presented within 10 seconds\n");
      _exitCode = 1;
      return false;
    }
  }
  if (!_audioTried && _presentedMenu) AfterFirstPresent();
  return true;
}

void Application::AfterFirstPresent() {
  // The sound device opens once the first frame is on screen, so a slow sound server never delays it.
  _audioTried = true;
  const std::string why = _host->Audio().Open();
  if (!why.empty()) _world->GetLog().Warning("Sound is off for this run: " + why);
}

double Application::SecondsToRest() const {
  if (!_world || !_options.screenshot.empty() || _stillFrames < kStillFramesBeforeRest) return 0.0;
  double rest = std::min(_world->SecondsUntilDue(), kLongestRest);
  if (_options.quitAfter > 0) rest = std::min(rest, _started + _options.quitAfter - _host->Now());
  return rest > 0.0 ? rest : 0.0;
}

void Application::WaitForNextFrame() {
  if (!_options.screenshot.empty() || !_running) return;
  if (const double rest = SecondsToRest(); rest > _host->FramePeriod()) {
    const double before = _host->Now();
    SDL_Event event;
    if (_host->WaitForEvent(rest, event)) HandleEvent(event);
    _rested = _host->Now() - before;
    return;
  }
  // A present that waited for the display has paced the frame already; one that did not (no
  // vsync, or it is not kept) would let the loop run as fast as the processor goes.
  const double period = _host->FramePeriod();
  if (_presented && _host->PresentWaits() && _presentSeconds > period / 4) return;
  _host->SleepUntil(_frameStart + period);
}

bool Application::ScreenshotFrame() {
  // Phase 0: to the main menu; 1: the asked screen opens; 2: its seconds of game time; then
  // the picture.
  const bool startup = _options.screen == kStartupScreenName;
  if (_shotPhase == 0 && !startup) {
    if (_world->CurrentScreen() != "MainMenu" && !_world->QuitRequested() && _shotFrames++ < kMainMenuFrameLimit) {
      _world->Step(kScreenshotStep, kScreenshotStep);
      return true;
    }
    if (_world->CurrentScreen() != "MainMenu") {
      std::fprintf(stderr, "numberpath: the main menu did not open; no screenshot written\n");
      _exitCode = 1;
      return false;
    }
    _shotPhase = 1;
    _shotFrames = 0;
    if (_options.screen != "MainMenu") {
      _world->OpenScreen(_options.screen);
      _world->Step(kScreenshotStep, kScreenshotStep);  // the screen is built at the end of this frame
    }
    return true;
  }
  if (!startup && _shotFrames < std::llround(_options.after / kScreenshotStep) && !_world->QuitRequested()) {
    ++_shotFrames;
    _world->Step(kScreenshotStep, kScreenshotStep);
    return true;
  }
  _world->BuildDrawList(_list);
  if (const std::string error = _host->SaveScreenshot(_list, _options.screenshot); !error.empty()) {
    std::fprintf(stderr, "numberpath: screenshot failed: %s\n", error.c_str());
    _exitCode = 1;
    return false;
  }
  _world->GetLog().Info("Screenshot of " + _options.screen + " written to " + _options.screenshot);
  return false;
}

int Application::Quit() {
  if (!_world) return _exitCode;
  platform::Log& log = _world->GetLog();
  if (_options.screenshot.empty())
    log.Info("Frames: " + std::to_string(_ticked) + " ticked, " + std::to_string(_shown) + " presented");
  log.Info("Settings at exit: " + SettingsSummary(_world->Settings()));
  // Taking the screens down asks long-gone controllers for themselves; those lines help nobody
  // but someone debugging the teardown.
  if (!_options.verbose) log.sink = nullptr;
  _world.reset();
  _side->Quit();
  _host.reset();
  return _exitCode;
}

}  // namespace game
