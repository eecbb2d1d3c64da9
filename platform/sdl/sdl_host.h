#pragma once
// The SDL side of the application: the window (for screenshots, none on SDL's dummy video
// driver, or a hidden one), the renderer that draws into it (renderer_choice.h), the picture
// cache, the font, the audio output, the translation of SDL's events, and the clock that paces
// frames. The frame itself lives in app/ and sees only this class.

#include <memory>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_font_source.h"
#include "platform/sdl/sdl_input.h"

struct SDL_Window;
union SDL_Event;

namespace platform {
class Log;
class World;
}  // namespace platform

namespace platform::sdl {

class Renderer;

struct HostOptions {
  bool offscreen = false;   // screenshots: no display needed, the picture kept in memory
  int width = 0;            // 0: the default size (1280 × 720 window, 1920 × 1080 offscreen)
  int height = 0;
  bool fullscreen = false;
  std::string title = "Number Path";
  RendererChoice renderer = RendererChoice::Auto;
};

class SdlHost {
 public:
  SdlHost();
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Starts SDL's video and opens the window; "" or why it failed.
  std::string Start(const HostOptions& options);
  // Where warnings of pictures and text go from now on (the world's log).
  void SetLog(Log* log);
  // Chooses and starts the renderer; the log says which one draws and why. After SetLog.
  void StartRenderer();
  // Keeps rasterised pictures in this folder between runs (null: in memory only).
  void UsePictureFolder(std::unique_ptr<CacheFolder> folder) { _pictures.UseFolder(std::move(folder)); }
  SdlFontSource& Font() { return _font; }
  SdlAudioOutput& Audio() { return _audio; }
  PictureCache& Pictures() { return _pictures; }
  // The drawable size in pixels (what the world calls its screen size).
  Vec2 PixelSize() const;
  std::string RendererName() const;

  // The translation of SDL's pointer events (tests stand in for what the devices hold).
  SdlInput& Input() { return _input; }
  // Delivers one of SDL's events: pointer and keys into the world; F11 switches full screen; a
  // window shown again or resized is drawn again whole. False when it closes the window.
  bool HandleEvent(const SDL_Event& event, World& world);
  // Delivers every pending event as HandleEvent does (tests and benchmarks, which have no frame
  // loop of their own). False when one of them closes the window.
  bool PumpEvents(World& world);
  // Whether the window asked to be drawn again since the last present.
  bool NeedsRedraw() const { return _needsRedraw; }
  // Draws and presents the list unless it shows what the one last presented showed and the
  // window has not asked for a redraw. True when it presented.
  bool Present(const DrawList& list);
  // Offscreen: draws the list and writes it as a PNG; "" or why it failed.
  std::string SaveScreenshot(const DrawList& list, const std::string& path);

  // Seconds on a monotonic clock.
  double Now() const;
  // Seconds between frames of the display (1/60 when it does not say).
  double FramePeriod() const { return _framePeriod; }
  // Whether presenting waits for the display (then the loop need not sleep after presenting).
  bool PresentWaits() const;
  // Sleeps until that time on Now's clock (no sooner: a frame never comes early).
  void SleepUntil(double seconds) const;
  // Waits up to `seconds` for the next of SDL's events, which it takes into `out`; false when
  // none came in that time.
  bool WaitForEvent(double seconds, SDL_Event& out) const;

 private:
  void UpdateSizes();
  void ToggleFullscreen();

  SdlFontSource _font;
  SdlAudioOutput _audio;
  SdlInput _input;
  PictureCache _pictures{nullptr};
  bool _videoStarted = false;
  HostOptions _options;
  SDL_Window* _window = nullptr;
  std::unique_ptr<Renderer> _renderer;
  Log* _log = nullptr;
  double _framePeriod = 1.0 / 60.0;
  bool _needsRedraw = true;
  std::vector<InputEvent> _events;
};

}  // namespace platform::sdl
