#pragma once
// Turns SDL's mouse, touch, key and window events into the engine's raw input: one pointer (the
// mouse, or the first finger down until it lifts), in screen pixels with the origin bottom-left
// and y up. A press whose release never arrives (focus lost, button let go outside the window)
// is ended, so a tile never sticks to a finger that has lifted; and a press that begins while
// the device no longer holds the old one (its release was lost) ends the old one unreleased and
// is followed instead, so that a lost release never leaves every later touch ignored.

#include <functional>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

union SDL_Event;

namespace platform::sdl {

// What the devices themselves hold at this moment: SDL's own state unless a test stands in for it
// (SDL's touch state cannot be set from outside the library).
struct HeldByDevices {
  std::function<bool()> mouseButton;                                // the left button
  std::function<bool(long long touch, long long finger)> finger;  // a finger on a touch device
};

// SDL's view of what is held.
HeldByDevices SdlHeldByDevices();

class SdlInput {
 public:
  SdlInput() : _devices(SdlHeldByDevices()) {}
  void SetHeldByDevices(HeldByDevices devices) { _devices = std::move(devices); }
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
  // Whether the press being followed is still held: its device says so, or its release is on
  // its way (later in SDL's queue).
  bool HeldPressStillHeld() const;
  // A new press while one is followed: false when it is a second finger (or the mouse beside a
  // finger) to be ignored; else the old press, whose release was lost, is ended unreleased.
  bool TakeOver(bool byFinger, long long finger, std::vector<InputEvent>& out);
  HeldByDevices _devices;
  long long _touch = 0;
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
