#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_desktop.h"
#include "platform/world.h"

namespace platform::sdl {

namespace {

// A default window that fits the screen it opens on, at 16:9.
void DefaultWindowSize(int& w, int& h) {
  w = 1280;
  h = 720;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    while ((w > usable.w * 9 / 10 || h > usable.h * 9 / 10) && w > 320) {
      w = w * 3 / 4;
      h = h * 3 / 4;
    }
  }
}

}  // namespace

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() {
  _renderer.reset();  // gives back its textures while the window still exists
  if (_window) SDL_DestroyWindow(_window);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlHost::Start(const HostOptions& options) {
  _options = options;
  // Touches come as finger events and the mouse as mouse events, never each as the other too.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The compositor's window surface is SDL's own framebuffer, not a GL texture made for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (options.offscreen) {
    // No display needed; an SDL_VIDEODRIVER from the environment still wins over this hint.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (_options.width <= 0 || _options.height <= 0) _options.width = 1920, _options.height = 1080;
  }
  // A window nobody can see is refused: the game would play on with no way to quit it.
  if (std::string none = options.offscreen ? "" : NoDisplayToOpen(); !none.empty()) return none;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("video did not start (") + SDL_GetError() + ")";
  _videoStarted = true;
  if (std::string hidden = options.offscreen ? "" : HiddenDisplayChosen(); !hidden.empty()) return hidden;
  // A screenshot composited in memory needs no window; one drawn with textures a hidden one.
  if (options.offscreen && options.renderer != RendererChoice::Gpu) {
    UpdateSizes();
    return {};
  }

  int w = _options.width, h = _options.height;
  if (w <= 0 || h <= 0) DefaultWindowSize(w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.offscreen) flags = SDL_WINDOW_HIDDEN;
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!_window) return std::string("no window (") + SDL_GetError() + ")";
  SDL_SetWindowMinimumSize(_window, 320, 180);
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(_window);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    _framePeriod = 1.0 / mode.refresh_rate;
  UpdateSizes();
  return {};
}

void SdlHost::SetLog(Log* log) {
  _log = log;
  _pictures.SetLog(log);
}

void SdlHost::StartRenderer() {
  _renderer = MakeRenderer(_window, _options.offscreen, _options.width, _options.height, _options.renderer, _pictures, &_font, _log);
  _needsRedraw = true;
  UpdateSizes();
}

std::string SdlHost::RendererName() const { return _renderer ? _renderer->Name() : "none"; }

bool SdlHost::PresentWaits() const { return _renderer && _renderer->PresentWaits(); }

Vec2 SdlHost::PixelSize() const {
  int w = 0, h = 0;
  if (_renderer) _renderer->PixelSize(w, h);
  else if (_window) SDL_GetWindowSizeInPixels(_window, &w, &h);
  else w = _options.width, h = _options.height;
  if (w <= 0 || h <= 0) return {1, 1};
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlHost::UpdateSizes() {
  const Vec2 pixels = PixelSize();
  Vec2 window = pixels;
  if (_window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    if (w > 0 && h > 0) window = {static_cast<float>(w), static_cast<float>(h)};
  }
  _input.SetSizes(window, pixels);
}

void SdlHost::ToggleFullscreen() {
  if (!_window) return;
  const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  _needsRedraw = true;
}

bool SdlHost::HandleEvent(const SDL_Event& e, World& world) {
  bool open = true;
  switch (e.type) {
    case SDL_QUIT:
      open = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
          e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
        UpdateSizes();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
          e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        _needsRedraw = true;
      break;
    case SDL_RENDER_TARGETS_RESET:  // render targets lost what they held: none are used, so a redraw
      _needsRedraw = true;
      break;
    case SDL_RENDER_DEVICE_RESET:  // every texture is gone: made again from the pictures
      if (_renderer) _renderer->DeviceLost();
      _needsRedraw = true;
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
      break;
    default:
      break;
  }
  _events.clear();
  _input.Translate(e, _events);
  for (const InputEvent& input : _events) world.PushInput(input);
  return open;
}

bool SdlHost::PumpEvents(World& world) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) open = HandleEvent(e, world) && open;
  return open;
}

bool SdlHost::Present(const DrawList& list) {
  if (!_renderer || !_window) return false;
  if (_needsRedraw) _renderer->Invalidate();
  _needsRedraw = false;
  if (!_renderer->Draw(list)) return false;
  _renderer->Present();
  return true;
}

std::string SdlHost::SaveScreenshot(const DrawList& list, const std::string& path) {
  if (!_renderer) return "no renderer";
  _renderer->Invalidate();
  _renderer->Draw(list);
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (!_renderer->ReadPixels(pixels, w, h)) return std::string("the picture cannot be read back (") + SDL_GetError() + ")";
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return std::string("no surface (") + SDL_GetError() + ")";
  const int saved = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (saved != 0) return "cannot write '" + path + "' (" + SDL_GetError() + ")";
  return {};
}

double SdlHost::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SdlHost::WaitForEvent(double seconds, SDL_Event& out) const {
  // Whole milliseconds, rounded up: the wait never ends before what it waits for is due.
  const double ms = std::ceil(seconds * 1000.0);
  const int timeout = ms < 1.0 ? 1 : (ms > 1e9 ? 1000000000 : static_cast<int>(ms));
  return SDL_WaitEventTimeout(&out, timeout) == 1;
}

void SdlHost::SleepUntil(double seconds) const {
  // The same clock as Now, to the nanosecond: SDL_Delay's whole milliseconds would let frames
  // come early, faster than the display shows them.
  const auto until = std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
  std::this_thread::sleep_until(until);
}

}  // namespace platform::sdl
