#pragma once
// Engine internal: turns raw pointer events into pointer down, up, click, begin drag, drag, end
// drag and drop, delivered to the nearest ancestor of the topmost hit graphic (inside clipping
// viewports) that handles each kind. Runs in step 3 of the frame.
//
// Presses in the first kPressHoldOffSeconds after a screen opens are ignored (with everything up
// to their release). A back key (IsBackKey) presses the world's back control as a finger would:
// pointer down when the key goes down, pointer up and click when it comes up.

#include <vector>

#include "platform/input.h"
#include "platform/ref.h"

namespace platform {

class World;
class Node;
class Graphic;

class EventSystem {
 public:
  explicit EventSystem(World& world) : _world(world) {}
  // Delivers the frame's raw events (in order) and updates `state` to agree with them.
  void Process(std::vector<InputEvent>& events, InputState& state);
  // The topmost active graphic that takes pointer hits at a screen point, or nullptr.
  Graphic* Raycast(Vec2 screenPoint) const;
  // Ends a press or drag in progress as a release where the pointer last was (window lost focus).
  void CancelPointer(InputState& state);

 private:
  // Delivers the release of the pointer at its last position: pointer up, then click or drop and
  // end drag; when the release was lost, pointer up and end drag only.
  void Release(InputState& state, bool lost = false);
  void Press(const InputEvent& e, InputState& state);
  void BackKeyDown(Key key);
  void BackKeyUp(Key key);
  World& _world;
  PointerEventData _data;
  bool _pressed = false;
  long long _pointerId = -1;
  Ref<Node> _pressTarget;   // received pointer down (or the click handler found at press)
  Ref<Node> _clickTarget;   // the click handler found at press
  Ref<Node> _dragTarget;    // the drag handler found at press
  bool _dragging = false;
  Ref<Node> _keyTarget;     // the back control that a back key holds down
  Key _keyHolding = Key::Other;
};

}  // namespace platform
