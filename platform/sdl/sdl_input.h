#pragma once
// Turns SDL's mouse, touch, key and window events into the engine's raw input: one pointer (the
// mouse, or the first finger down until it lifts), in screen pixels with the origin bottom-left
// and y up. A press whose release never arrives (focus lost, button let go outside the window)
// is ended, so a tile never sticks to a finger that has lifted.

#include <vector>

#include "platform/input.h"
#include "platform/math.h"

union SDL_Event;

namespace platform::sdl {

class SdlInput {
 public:
  // `windowSize` is the window in SDL's window coordinates, `pixelSize` its drawable in pixels
  // (they differ on high-density screens).
  void SetSizes(Vec2 windowSize, Vec2 pixelSize) {
    _window = windowSize;
    _pixels = pixelSize;
  }
  // Appends the raw events that `e` means to `out` (often none).
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
  bool Pressed() const { return _pressed; }

  // Window coordinates (top-left origin) to screen pixels (bottom-left origin, y up).
  Vec2 FromWindow(float x, float y) const;
  // A finger's normalised coordinates (0..1 over the window, top-left origin) to screen pixels.
  Vec2 FromFinger(float x, float y) const;

 private:
  void Release(InputEvent::Kind kind, Vec2 position, std::vector<InputEvent>& out);
  Vec2 _window{1920, 1080};
  Vec2 _pixels{1920, 1080};
  bool _pressed = false;
  bool _byFinger = false;
  long long _finger = 0;
  Vec2 _last{};
};

// The engine's key for an SDL key code (Key::Other for keys the game does not use).
Key KeyFromSdl(int keycode);

}  // namespace platform::sdl
