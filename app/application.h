#pragma once
// The numberpath application as four calls: Init builds the window and the world, HandleEvent
// takes one of SDL's events, Frame runs one frame (the world's step, and the draw list built and
// presented when something in it changed), Quit takes it down. The native loop is a short while
// around them (main.cpp); the browser calls the same Frame from its own main loop, which is why
// a frame never waits: pacing is WaitForNextFrame, the native loop's alone. A screen that has
// stood still for a few frames, with nothing moving, rests there: the loop waits for an event,
// no longer than until the world's next timed thing (SecondsToRest), instead of ticking 60 times
// a second. The screenshot mode runs the same Frame on a fixed step and writes the picture at
// the end.

#include <memory>
#include <string>

#include "app/command_line.h"
#include "platform/draw_list.h"

union SDL_Event;

namespace platform {
class World;
namespace sdl {
class SdlHost;
}
}  // namespace platform

namespace game {

struct DataFolder;
class PlatformSide;

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Everything before the first frame, with the options already checked. 0, or the process's
  // exit code: 1 when the game cannot start.
  int Init(const CommandLineOptions& options);
  void HandleEvent(const SDL_Event& event);
  // One frame; false once the game is over (the window closed, the game quit, the screenshot
  // written or failed, a measuring run done).
  bool Frame();
  // Native loop only: sleeps until the next frame is due, unless presenting already waited for
  // the display; at rest, waits for an event (and takes it) up to SecondsToRest.
  void WaitForNextFrame();
  // How long the loop may wait for input before the next frame: 0 while anything moves, or
  // changed or was touched in the last few frames; else until the world's next timed thing (a
  // routine waiting on seconds, a delayed tween, the owl's next blink), at most a second, and
  // never past a measuring run's end.
  double SecondsToRest() const;
  // Takes the game down; the process's exit code.
  int Quit();

 private:
  bool WindowFrame();
  bool ScreenshotFrame();
  void OpenSettings(const DataFolder& data);
  void AfterFirstPresent();

  CommandLineOptions _options;
  // Taken down in the reverse order: the world first, then the voice it speaks with, then SDL.
  std::unique_ptr<platform::sdl::SdlHost> _host;
  std::unique_ptr<PlatformSide> _side;
  std::unique_ptr<platform::World> _world;
  platform::DrawList _list;
  uint64_t _builtAt = 0;     // the world's draw revision the list was built at
  bool _running = true;
  int _exitCode = 0;
  // The window's frames.
  double _started = 0, _last = 0, _frameStart = 0, _presentSeconds = 0;
  bool _presented = false, _presentedMenu = false, _openedAsked = false, _audioTried = false;
  long long _ticked = 0, _shown = 0;
  // Resting: frames in a row in which nothing changed and no event came; whether one came since
  // the last frame; how long the loop last rested (the next frame's step may be that long).
  int _stillFrames = 0;
  bool _eventSinceFrame = false;
  double _rested = 0;
  // The screenshot's frames: to the main menu, then on the asked screen.
  int _shotPhase = 0;
  long long _shotFrames = 0;
};

}  // namespace game
