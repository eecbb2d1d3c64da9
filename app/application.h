#pragma once
// The numberpath application as four calls: Init builds the window and the world, HandleEvent
// takes one of SDL's events, Frame runs one frame (the world's step, and the draw list built and
// presented when something in it changed), Quit takes it down. The native loop is a short while
// around them (main.cpp); the browser calls the same Frame from its own main loop, which is why
// a frame never waits: pacing is WaitForNextFrame, the native loop's alone. The screenshot mode
// runs the same Frame on a fixed step and writes the picture at the end.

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
  // the display.
  void WaitForNextFrame();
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
  // The screenshot's frames: to the main menu, then on the asked screen.
  int _shotPhase = 0;
  long long _shotFrames = 0;
};

}  // namespace game
