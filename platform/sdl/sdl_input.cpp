/*
 * Turns SDL's mouse, finger, window and key events into InputEvents, following one press at a
 * time. Translate is the way in: a press records its pointer and position, moves update the
 * position, and Release ends it. A second press goes through TakeOver, which may ask
 * HeldPressStillHeld whether the first is still down. Positions come out in pixels with y growing
 * upwards, so _window and _pixels must be current before an event is translated.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

namespace platform::sdl {

// Keys without a case become Other rather than being dropped, so their presses and releases still
// reach the caller.
Key KeyFromSdl(int keycode) {
  switch (keycode) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    case SDLK_F11: return Key::F11;
    default: return Key::Other;
  }
}

// Scales window units to pixels and flips y. With a 1280 × 720 window of 2560 × 1440 pixels, (320,
// 180) becomes (640, 1440 - 360) = (640, 1080). A window size of zero leaves the scale at 1,
// avoiding a division by zero.
Vec2 SdlInput::FromWindow(float x, float y) const {
  float sx = _window.x > 0 ? _pixels.x / _window.x : 1.0f;
  float sy = _window.y > 0 ? _pixels.y / _window.y : 1.0f;
  return {x * sx, _pixels.y - y * sy};
}

// SDL gives finger positions as fractions of the window, so only the pixel size matters: at 2560 ×
// 1440, (0.25, 0.25) becomes (640, 1080).
Vec2 SdlInput::FromFinger(float x, float y) const { return {x * _pixels.x, _pixels.y - y * _pixels.y}; }

void SdlInput::Release(InputEvent::Kind kind, Vec2 position, std::vector<InputEvent>& out) {
  InputEvent e{kind};
  e.position = position;
  // Read before _byFinger is cleared below, or a finger's release would carry the mouse's -1.
  e.pointerId = _byFinger ? _finger : -1;
  out.push_back(e);
  _pressed = false;
  _byFinger = false;
  _last = position;
}

HeldByDevices SdlHeldByDevices() {
  HeldByDevices held;
  held.mouseButton = [] { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; };
  held.finger = [](long long touch, long long finger) {
    // A device SDL does not know holds nothing (and asking SDL about it can crash without video).
    bool known = false;
    for (int d = 0; d < SDL_GetNumTouchDevices() && !known; ++d) known = SDL_GetTouchDevice(d) == touch;
    if (!known) return false;
    const int count = SDL_GetNumTouchFingers(static_cast<SDL_TouchID>(touch));
    for (int i = 0; i < count; ++i)
      if (const SDL_Finger* f = SDL_GetTouchFinger(static_cast<SDL_TouchID>(touch), i); f && f->id == finger)
        return true;
    return false;
  };
  return held;
}

// The queue is looked at before the devices because SDL updates its device state when it queues an
// event, not when we translate it. A release still waiting there means the press has yet to end
// for us, and it will end normally when that event arrives. Peeking leaves the events in the
// queue.
bool SdlInput::HeldPressStillHeld() const {
  SDL_Event queued[64];
  const Uint32 release = _byFinger ? SDL_FINGERUP : SDL_MOUSEBUTTONUP;
  const int n = SDL_PeepEvents(queued, 64, SDL_PEEKEVENT, release, release);
  for (int i = 0; i < n; ++i) {
    if (_byFinger && static_cast<long long>(queued[i].tfinger.fingerId) == _finger) return true;
    if (!_byFinger && queued[i].button.which != SDL_TOUCH_MOUSEID && queued[i].button.button == SDL_BUTTON_LEFT)
      return true;
  }
  // A callback that is not set counts as not held, which lets the new press take over.
  return _byFinger ? _devices.finger && _devices.finger(_touch, _finger) : _devices.mouseButton && _devices.mouseButton();
}

// Decides what a new press does while another is on. False keeps the old press and the caller
// drops the new one; true means PointerLost has gone out, ahead of the caller's PointerDown. If
// finger 2 is held and finger 3 lands, the answer is false; if finger 2 goes down again, its
// release was missed and the old press is lost at once.
bool SdlInput::TakeOver(bool byFinger, long long finger, std::vector<InputEvent>& out) {
  // The same finger, or the mouse's one left button, cannot go down twice without lifting.
  const bool samePointer = byFinger == _byFinger && (!byFinger || finger == _finger);
  if (!samePointer && HeldPressStillHeld()) return false;
  Release(InputEvent::Kind::PointerLost, _last, out);
  return true;
}

void SdlInput::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      // Touches arrive as finger events; their mouse twins are ignored even if a hint was lost.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (_pressed && !TakeOver(false, -1, out)) return;
      Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      out.push_back(InputEvent{InputEvent::Kind::PointerDown, p, -1});
      _pressed = true;
      _byFinger = false;
      _last = p;
      return;
    }
    case SDL_MOUSEMOTION: {
      // While a finger holds the press, the mouse may not move it. With no press at all, moves are
      // still reported, as hovering.
      if (e.motion.which == SDL_TOUCH_MOUSEID || _byFinger) return;
      Vec2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // The release is placed at _last, the last position known for the press, and this move is
      // dropped.
      if (_pressed && !(e.motion.state & SDL_BUTTON_LMASK)) {
        // The button went up where we could not see it (outside the window): end the press.
        Release(InputEvent::Kind::PointerUp, _last, out);
        return;
      }
      out.push_back(InputEvent{InputEvent::Kind::PointerMove, p, -1});
      _last = p;
      return;
    }
    case SDL_MOUSEBUTTONUP: {
      // Without a mouse press there is nothing to end: one already lost or cancelled gets no
      // second ending.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_pressed || _byFinger) return;
      Release(InputEvent::Kind::PointerUp, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), out);
      return;
    }
    case SDL_FINGERDOWN: {
      // The mouse's own made-up touches; the mouse itself is followed.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // Further fingers are ignored until the first lifts: small hands lie on the screen.
      if (_pressed && !TakeOver(true, static_cast<long long>(e.tfinger.fingerId), out)) return;
      Vec2 p = FromFinger(e.tfinger.x, e.tfinger.y);
      _pressed = true;
      _byFinger = true;
      _finger = static_cast<long long>(e.tfinger.fingerId);
      // Kept beside the finger's id because HeldPressStillHeld needs both to ask the device.
      _touch = static_cast<long long>(e.tfinger.touchId);
      _last = p;
      out.push_back(InputEvent{InputEvent::Kind::PointerDown, p, _finger});
      return;
    }
    case SDL_FINGERMOTION: {
      if (!_pressed || !_byFinger || static_cast<long long>(e.tfinger.fingerId) != _finger) return;
      Vec2 p = FromFinger(e.tfinger.x, e.tfinger.y);
      _last = p;
      out.push_back(InputEvent{InputEvent::Kind::PointerMove, p, _finger});
      return;
    }
    case SDL_FINGERUP: {
      if (!_pressed || !_byFinger || static_cast<long long>(e.tfinger.fingerId) != _finger) return;
      Release(InputEvent::Kind::PointerUp, FromFinger(e.tfinger.x, e.tfinger.y), out);
      return;
    }
    case SDL_WINDOWEVENT: {
      bool lost = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                  e.window.event == SDL_WINDOWEVENT_MINIMIZED;
      // Cancelled rather than released, so it can be told from a real lift. A button or finger
      // lifted later finds _pressed false and is ignored.
      if (lost && _pressed) Release(InputEvent::Kind::PointerCancel, _last, out);
      return;
    }
    case SDL_APP_WILLENTERBACKGROUND:
      // Does nothing when a window event has already cancelled the press.
      if (_pressed) Release(InputEvent::Kind::PointerCancel, _last, out);
      return;
    case SDL_KEYDOWN: {
      // A key held down gives one KeyDown, however long it repeats.
      if (e.key.repeat) return;
      InputEvent k{InputEvent::Kind::KeyDown};
      k.key = KeyFromSdl(e.key.keysym.sym);
      out.push_back(k);
      return;
    }
    case SDL_KEYUP: {
      InputEvent k{InputEvent::Kind::KeyUp};
      k.key = KeyFromSdl(e.key.keysym.sym);
      out.push_back(k);
      return;
    }
    default:
      return;
  }
}

}  // namespace platform::sdl
