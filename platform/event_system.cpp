#include "platform/event_system.h"

#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/world.h"

namespace platform {

namespace {

bool HasEnabledClip(const Node& node) {
  for (const auto& c : node.Components())
    if (c->HasRole(ComponentRole::RectClip) && c->Enabled() && c->IsAlive()) return true;
  return false;
}

bool Inside(const Node& node, Vec2 screenPoint) { return node.LocalRect().Contains(node.WorldToLocal(screenPoint)); }

// Topmost first: later children over earlier ones, children over their parent's own graphics.
Graphic* HitNode(const Node& node, Vec2 p) {
  if (node.Destroyed() || !node.ActiveSelf()) return nullptr;
  int insideState = -1;  // computed once, only when needed
  auto inside = [&] {
    if (insideState < 0) insideState = Inside(node, p) ? 1 : 0;
    return insideState == 1;
  };
  if (node.ChildCount() > 0 && (!HasEnabledClip(node) || inside())) {
    const auto& children = node.Children();
    for (size_t i = children.size(); i-- > 0;)
      if (Graphic* g = HitNode(*children[i], p)) return g;
  }
  const auto& components = node.Components();
  for (size_t i = components.size(); i-- > 0;) {
    Component* c = components[i].get();
    if (!c->HasRole(ComponentRole::Graphic)) continue;
    auto* g = static_cast<Graphic*>(c);
    if (g->IsAlive() && g->Enabled() && g->RaycastTarget() && inside()) return g;
  }
  return nullptr;
}

// The nearest node from `start` upwards with an enabled component of kind H (or of kind H2).
template <class H, class H2 = H>
Node* FindHandler(Node* start) {
  for (Node* n = start; n; n = n->Parent()) {
    if (n->Destroyed()) continue;
    for (const auto& c : n->Components()) {
      Component* comp = c.get();
      if (!comp->IsAlive() || !comp->Enabled()) continue;
      if (dynamic_cast<H*>(comp) || dynamic_cast<H2*>(comp)) return n;
    }
  }
  return nullptr;
}

// Calls `fn` on every enabled component of kind H on the node. Handlers may add components or
// destroy things, so the list is read afresh at each step.
template <class H, class F>
void Deliver(Node* node, F fn) {
  if (!node || !node->IsAlive() || !node->ActiveInHierarchy()) return;
  for (size_t i = 0; i < node->Components().size(); ++i) {
    Component* c = node->Components()[i].get();
    if (!c->IsAlive() || !c->Enabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) fn(*h);
    if (!node->IsAlive() || !node->ActiveInHierarchy()) return;
  }
}

}  // namespace

Graphic* EventSystem::Raycast(Vec2 screenPoint) const {
  _world.EnsureLayout();
  const auto& roots = _world.Roots();
  for (size_t i = roots.size(); i-- > 0;)
    if (Graphic* g = HitNode(*roots[i], screenPoint)) return g;
  return nullptr;
}

void EventSystem::Process(std::vector<InputEvent>& events, InputState& state) {
  state._keysDown.clear();
  // Handlers may push more events; those wait for the next frame.
  const size_t count = events.size();
  for (size_t i = 0; i < count; ++i) {
    const InputEvent e = events[i];
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        state._keysDown.push_back(e.key);
        if (!state.KeyHeld(e.key)) state._keysHeld.push_back(e.key);
        if (IsBackKey(e.key)) BackKeyDown(e.key);
        break;
      case InputEvent::Kind::KeyUp:
        std::erase(state._keysHeld, e.key);
        if (IsBackKey(e.key)) BackKeyUp(e.key);
        break;
      case InputEvent::Kind::PointerDown:
        if (_pressed) {
          // One pointer at a time: a second finger is ignored until the first lifts. The same
          // pointer pressing again lifted in between unseen: its old press ends, unreleased.
          if (e.pointerId != _pointerId) break;
          Release(state, true);
        }
        // A screen that has just opened lets the tail of a double tap pass.
        if (!_world.PressesCount()) break;
        Press(e, state);
        break;
      case InputEvent::Kind::PointerMove: {
        if (!_pressed) {
          state._position = e.position;
          break;
        }
        if (e.pointerId != _pointerId) break;
        _data.delta = e.position - _data.position;
        _data.position = e.position;
        state._position = e.position;
        if (!_dragging) {
          if (!_dragTarget || (e.position - _data.pressPosition).Length() < kDragThreshold) break;
          _dragging = true;
          state._dragging = true;
          _data.dragging = true;
          Deliver<IBeginDragHandler>(_dragTarget.Get(), [this](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        }
        Deliver<IDragHandler>(_dragTarget.Get(), [this](IDragHandler& h) { h.OnDrag(_data); });
        break;
      }
      case InputEvent::Kind::PointerUp:
        if (!_pressed || e.pointerId != _pointerId) break;
        _data.delta = e.position - _data.position;
        _data.position = e.position;
        Release(state);
        break;
      case InputEvent::Kind::PointerCancel:
      case InputEvent::Kind::PointerLost:
        if (!_pressed || e.pointerId != _pointerId) break;
        Release(state, e.kind == InputEvent::Kind::PointerLost);
        break;
    }
  }
  events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(count));
}

void EventSystem::Press(const InputEvent& e, InputState& state) {
  _pressed = true;
  _pointerId = e.pointerId;
  _dragging = false;
  state._held = true;
  state._dragging = false;
  state._position = e.position;
  Graphic* hit = Raycast(e.position);
  Node* hitNode = hit ? &hit->GetNode() : nullptr;
  Node* down = FindHandler<IPointerDownHandler>(hitNode);
  Node* click = FindHandler<IPointerClickHandler>(hitNode);
  Node* drag = FindHandler<IBeginDragHandler, IDragHandler>(hitNode);
  _pressTarget = down ? down : click;
  _clickTarget = click;
  _dragTarget = drag;
  _data = PointerEventData{};
  _data.position = e.position;
  _data.pressPosition = e.position;
  _data.pointerPress = _pressTarget;
  _data.pointerDrag = _dragTarget;
  Deliver<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(_data); });
}

namespace {

PointerEventData KeyPress(Node& target) {
  PointerEventData data;
  data.byKey = true;
  data.position = data.pressPosition = target.LocalToWorld(target.LocalRect().Center());
  data.pointerPress = &target;
  return data;
}

bool Clicks(Node& target) {
  for (const auto& c : target.Components())
    if (c->IsAlive() && c->Enabled() && dynamic_cast<IPointerClickHandler*>(c.get())) return true;
  return false;
}

}  // namespace

void EventSystem::BackKeyDown(Key key) {
  if (_keyTarget) return;  // one back key at a time
  Node* target = _world.BackControl();
  if (!target) return;
  PointerEventData data = KeyPress(*target);
  Deliver<IPointerDownHandler>(target, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (target->IsAlive() && Clicks(*target)) {
    // A button acts at once, as the key goes down.
    Deliver<IPointerUpHandler>(target, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Deliver<IPointerClickHandler>(target, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    return;
  }
  // A control that is held (the menu's quit) is held as long as the key.
  _keyTarget = target;
  _keyHolding = key;
}

void EventSystem::BackKeyUp(Key key) {
  if (key != _keyHolding) return;
  Node* target = _keyTarget.Get();
  _keyTarget.Reset();
  _keyHolding = Key::Other;
  if (!target) return;
  PointerEventData data = KeyPress(*target);
  Deliver<IPointerUpHandler>(target, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
}

void EventSystem::CancelPointer(InputState& state) {
  if (_pressed) Release(state);
}

void EventSystem::Release(InputState& state, bool lost) {
  // Update reads the release at once, and so does every handler below.
  _pressed = false;
  state._held = false;
  state._position = _data.position;
  const bool dragged = _dragging;
  Node* press = _pressTarget.Get();
  Node* click = _clickTarget.Get();
  Node* drag = _dragTarget.Get();
  _data.releaseLost = lost;
  Deliver<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
  Graphic* hit = lost ? nullptr : Raycast(_data.position);
  Node* hitNode = hit ? &hit->GetNode() : nullptr;
  if (lost) {
    // Where the finger lifted is not known: nothing was clicked and nothing was dropped.
    if (dragged) Deliver<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(_data); });
  } else if (!dragged) {
    if (click && FindHandler<IPointerClickHandler>(hitNode) == click)
      Deliver<IPointerClickHandler>(click, [this](IPointerClickHandler& h) { h.OnPointerClick(_data); });
  } else {
    Deliver<IDropHandler>(FindHandler<IDropHandler>(hitNode), [this](IDropHandler& h) { h.OnDrop(_data); });
    Deliver<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(_data); });
  }
  _dragging = false;
  state._dragging = false;
  _data.dragging = false;
  _pointerId = -1;
  _pressTarget.Reset();
  _clickTarget.Reset();
  _dragTarget.Reset();
}

}  // namespace platform
