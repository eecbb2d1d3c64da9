#pragma once
// Pointer and key input. One pointer drives the interface at a time (the mouse, or the first
// finger down; further fingers are ignored until it lifts). Backends push raw events; the event
// system delivers them in step 3 of the frame from one snapshot, to the nearest ancestor of the
// topmost hit graphic that handles each kind of event.

#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class Node;

struct PointerEventData {
  Vec2 position;       // screen pixels, origin bottom-left, y up
  Vec2 delta;          // since the last pointer event
  Vec2 pressPosition;  // where the press began
  Ref<Node> pointerPress;  // what received the press (or the click handler found at press)
  Ref<Node> pointerDrag;   // what received the drag
  bool dragging = false;
  // The release never arrived (a new press came first): the press ends without a click or a drop.
  bool releaseLost = false;
  // The press came from a back key (Escape, Backspace, a phone's Back) and not from a finger.
  bool byKey = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};

enum class Key { Left, Right, Up, Down, Escape, Backspace, F11, Other };

// Keys that do what the screen's back control does (a phone's Back arrives as Escape).
inline bool IsBackKey(Key key) { return key == Key::Escape || key == Key::Backspace; }

// A raw event from a backend, in screen pixels (origin bottom-left, y up).
struct InputEvent {
  // PointerCancel ends a press as a release where the pointer last was (the window lost focus);
  // PointerLost ends one whose release will never come, without a click or a drop.
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, PointerLost, KeyDown, KeyUp } kind;
  Vec2 position{};
  // Identifies the finger (or -1 for the mouse); only the finger that pressed first is followed.
  long long pointerId = -1;
  Key key = Key::Other;
};

// What Update reads about input in the current frame.
class InputState {
 public:
  // Whether the primary pointer (mouse button or first finger) is held, as of this frame's events.
  bool PrimaryPointerHeld() const { return _held; }
  Vec2 PointerPosition() const { return _position; }
  // Whether the key went down during this frame.
  bool KeyWentDown(Key key) const;
  // Whether the key is down now (went down and has not come up yet).
  bool KeyHeld(Key key) const;
  bool Dragging() const { return _dragging; }

 private:
  friend class EventSystem;
  friend class World;
  bool _held = false;
  bool _dragging = false;
  Vec2 _position{};
  std::vector<Key> _keysDown;
  std::vector<Key> _keysHeld;
};

// Pixels the pointer must travel after a press before a drag begins.
inline constexpr float kDragThreshold = 10.0f;

// Seconds after a screen opens during which presses are ignored: the second tap of a quick double
// tap meant for the screen that just went must not land on the new one.
inline constexpr float kPressHoldOffSeconds = 0.3f;

}  // namespace platform
