#pragma once
// The SDL side of the application: the window (or, for screenshots, an offscreen surface on SDL's
// dummy video driver), the renderer, the font, the audio output and the event pump. The frame loop
// itself lives in app/ and sees only this class.

#include <memory>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_font_source.h"
#include "platform/sdl/sdl_input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace platform {
class Log;
class World;
}  // namespace platform

namespace platform::sdl {

class SdlDrawListRenderer;

struct HostOptions {
  bool offscreen = false;   // screenshots: no display, the software renderer on a surface
  int width = 0;            // 0: the default size (1280 × 720 window, 1920 × 1080 offscreen)
  int height = 0;
  bool fullscreen = false;
  std::string title = "Number Path";
};

class SdlHost {
 public:
  SdlHost();
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Starts SDL's video and opens the window or the offscreen surface; "" or why it failed.
  std::string Start(const HostOptions& options);
  // Where warnings of pictures and text go from now on (the world's log).
  void SetLog(Log* log);
  // Keeps rasterised pictures in this folder between runs ("" keeps them in memory only).
  // Where pictures and the font's glyphs are kept between runs (after the font is open).
  void SetPictureCache(std::string folder) {
    _pictureCache = std::move(folder);
    _font.SetDiskCache(_pictureCache);
  }
  SdlFontSource& Font() { return _font; }
  SdlAudioOutput& Audio() { return _audio; }
  // The drawable size in pixels (what the world calls its screen size).
  Vec2 PixelSize() const;
  const std::string& RendererName() const { return _rendererName; }

  // The translation of SDL's pointer events (tests stand in for what the devices hold).
  SdlInput& Input() { return _input; }
  // Delivers SDL's pending events: pointer and keys into the world; F11 switches full screen.
  // Returns false once the window has been closed.
  bool PumpEvents(World& world);
  // Draws and presents the list unless it is the same as the one last presented and the window
  // has not asked for a redraw. True when it presented.
  bool PresentIfChanged(const DrawList& list);
  // Offscreen: draws the list into the surface and writes it as a PNG; "" or why it failed.
  std::string SaveScreenshot(const DrawList& list, const std::string& path);

  // Seconds on a monotonic clock.
  double Now() const;
  // Seconds between frames of the display (1/60 when it does not say).
  double FramePeriod() const { return _framePeriod; }
  // Whether presenting waits for the display (then the loop need not sleep after presenting).
  bool PresentWaits() const { return _vsync; }
  void SleepUntil(double seconds) const;

 private:
  void UpdateSizes();
  void EnsureDrawer();
  void ToggleFullscreen();

  SdlFontSource _font;
  SdlAudioOutput _audio;
  SdlInput _input;
  bool _videoStarted = false;
  bool _offscreen = false;
  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<SdlDrawListRenderer> _drawer;
  Log* _log = nullptr;
  std::string _rendererName;
  std::string _pictureCache;
  bool _vsync = false;
  double _framePeriod = 1.0 / 60.0;
  bool _needsRedraw = true;
  bool _hasPresented = false;
  DrawList _lastPresented;
  std::vector<InputEvent> _events;
};

}  // namespace platform::sdl
