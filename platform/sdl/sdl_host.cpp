#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <cstring>

#include "platform/log.h"
#include "platform/sdl/sdl_draw_list_renderer.h"
#include <SDL_image.h>
#include "platform/world.h"

namespace platform::sdl {

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() {
  _drawer.reset();  // gives back the font's textures while the renderer still exists
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_window) SDL_DestroyWindow(_window);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlHost::Start(const HostOptions& options) {
  // Touches come as finger events and the mouse as mouse events, never each as the other too.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  _offscreen = options.offscreen;
  if (_offscreen) {
    // No display needed; an SDL_VIDEODRIVER from the environment still wins over this hint.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("video did not start (") + SDL_GetError() + ")";
  _videoStarted = true;

  if (_offscreen) {
    int w = options.width > 0 ? options.width : 1920;
    int h = options.height > 0 ? options.height : 1080;
    _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) return std::string("no surface of ") + std::to_string(w) + "x" + std::to_string(h) + " (" + SDL_GetError() + ")";
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) return std::string("no software renderer (") + SDL_GetError() + ")";
    _rendererName = "software (offscreen)";
    UpdateSizes();
    return {};
  }

  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) {
    w = 1280;
    h = 720;
    SDL_Rect usable;
    // A default window that fits the screen it opens on, at 16:9.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      while ((w > usable.w * 9 / 10 || h > usable.h * 9 / 10) && w > 320) {
        w = w * 3 / 4;
        h = h * 3 / 4;
      }
    }
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!_window) return std::string("no window (") + SDL_GetError() + ")";
  SDL_SetWindowMinimumSize(_window, 320, 180);

  const char* driver = SDL_GetCurrentVideoDriver();
  bool dummy = driver && std::strcmp(driver, "dummy") == 0;
  if (!dummy) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) return std::string("no renderer (") + SDL_GetError() + ")";
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(_renderer, &info) == 0) {
    _rendererName = info.name ? info.name : "";
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(_window);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    _framePeriod = 1.0 / mode.refresh_rate;
  UpdateSizes();
  return {};
}

void SdlHost::SetLog(Log* log) {
  _log = log;
  _drawer.reset();
}

Vec2 SdlHost::PixelSize() const {
  if (_offscreen && _surface) return {static_cast<float>(_surface->w), static_cast<float>(_surface->h)};
  int w = 0, h = 0;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
  if ((w <= 0 || h <= 0) && _window) SDL_GetWindowSize(_window, &w, &h);
  if (w <= 0 || h <= 0) return {1, 1};
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlHost::UpdateSizes() {
  Vec2 pixels = PixelSize();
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
  bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  _needsRedraw = true;
}

bool SdlHost::PumpEvents(World& world) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
            e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
          UpdateSizes();
          _needsRedraw = true;
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN)
          _needsRedraw = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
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
  }
  return open;
}

void SdlHost::EnsureDrawer() {
  if (_drawer) return;
  _drawer = std::make_unique<SdlDrawListRenderer>(_renderer, &_font, _log, _offscreen ? _surface : nullptr);
  _drawer->Sprites().SetDiskCache(_pictureCache);
  _drawer->TextRasters().SetDiskFolder(_pictureCache);
}

bool SdlHost::PresentIfChanged(const DrawList& list) {
  if (!_renderer) return false;
  if (_hasPresented && !_needsRedraw && list.SameAs(_lastPresented)) return false;
  EnsureDrawer();
  _drawer->Draw(list);
  SDL_RenderPresent(_renderer);
  _lastPresented = list;
  _hasPresented = true;
  _needsRedraw = false;
  return true;
}

std::string SdlHost::SaveScreenshot(const DrawList& list, const std::string& path) {
  if (!_renderer || !_surface) return "no offscreen surface";
  EnsureDrawer();
  _drawer->Draw(list);
  SDL_RenderPresent(_renderer);  // flushes the software renderer's queue into the surface
  if (IMG_SavePNG(_surface, path.c_str()) != 0) return std::string("cannot write '") + path + "' (" + SDL_GetError() + ")";
  return {};
}

double SdlHost::Now() const {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void SdlHost::SleepUntil(double seconds) const {
  double wait = seconds - Now();
  if (wait <= 0) return;
  SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

}  // namespace platform::sdl
