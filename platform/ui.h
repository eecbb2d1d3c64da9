#pragma once
// Interface pieces: buttons, horizontal layout, scroll views, sliders, and the canvas root.

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/math.h"

namespace platform {

class Graphic;

// Clicks on release over itself without a drag. Press listeners may be added and removed one by
// one or all at once; the list is never changed under the walk that calls it.
class Button final : public Component, public IPointerDownHandler, public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on);
  void AddListener(ListenerKey key, Event<>::Fn fn) { _onClick.Subscribe(key, std::move(fn)); }
  // Convenience for listeners that are never removed one by one.
  void AddListener(Event<>::Fn fn) { _onClick.Subscribe(ListenerKey::Of(nullptr), std::move(fn)); }
  void RemoveListener(ListenerKey key) { _onClick.Unsubscribe(key); }
  void RemoveAllListeners() { _onClick.Clear(); }
  int ListenerCount() const { return _onClick.ListenerCount(); }
  // Raises the press as a click would (only when interactable and active).
  void Press();
  // The graphic tinted while pressed or not interactable; defaults to the node's first Graphic.
  Ref<Graphic> targetGraphic;
  // Tint while not interactable (white: no visible change).
  Color disabledTint = Color::White();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  Event<> _onClick;
  bool _interactable = true;
  bool _pressed = false;
};

enum class VerticalAlign { Top, Middle, Bottom };

// Lays out the active children that are not ignored by layout, left to right from the left edge
// of the node's rectangle, `spacing` apart, with no inner margin. It sets their anchors to the
// left edge and their positions; with controlChildHeight it also stretches them to its height.
// The engine arranges the row before any placement is read, and only when something the row reads
// changed: its spacing or size, a cell added, removed, reordered, switched on or off, ignored or
// not, or a cell's size or pivot. A cell moved by hand stays where it was put until then. The
// alignment fields are read whenever the row is arranged: set them before it first is (as the
// screen builders do), or call Rebuild.
class HorizontalLayoutGroup final : public Component {
 public:
  float Spacing() const { return _spacing; }
  void SetSpacing(float s);
  VerticalAlign childAlignment = VerticalAlign::Middle;
  bool controlChildHeight = false;
  // Arranges the children now.
  void Rebuild();
  // How many times the row has been arranged (to check that a frame does no needless layout).
  long long RebuildCount() const { return _rebuildCount; }

 protected:
  void OnEnable() override;

 private:
  friend class Node;
  friend class World;
  // Something the row reads changed: it is arranged at the next placement read.
  void MarkForRebuild();
  bool NeedsRebuild() const {
    return _needsRebuild || childAlignment != _builtAlignment || controlChildHeight != _builtControlHeight;
  }
  float _spacing = 0.0f;
  bool _needsRebuild = true;
  bool _queued = false;  // waiting in the world's queue of rows to arrange
  // The settings of the last arrangement: a change of the public fields is noticed by comparison.
  VerticalAlign _builtAlignment = VerticalAlign::Middle;
  bool _builtControlHeight = false;
  long long _rebuildCount = 0;
};

// A horizontally scrolling view: content x = −p × (T − W), with T the content width and W the
// viewport width. Setting the position from code takes effect at once, stores the exact value
// (clamped to 0..1) and stops inertia; ValueChanged is raised at once and only on an exact change,
// whatever moved it; when T ≤ W the position stays 0. Dragging the content (or a cell in it)
// moves it, with inertia after release.
class ScrollView final : public Component, public IBeginDragHandler, public IDragHandler,
                         public IEndDragHandler {
 public:
  Ref<Node> content;   // set by the screen builder
  Ref<Node> viewport;  // set by the screen builder; the node's own rectangle when empty
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second

  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float p);
  // Raised with the new normalised position (x used; y is 0).
  Event<Vec2> ValueChanged;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 protected:
  void Update() override;
  // Every frame while it glides on after a flick (or is held).
  double SecondsUntilDue() const override { return _dragging || _velocity != 0.0f ? 0.0 : kNothingDue; }

 private:
  void SetContentX(float x, bool notify);
  float ViewportWidth() const;
  float ContentWidth() const;
  // Stores p (clamped; 0 while the content fits), moves the content, and notifies on a change.
  void MoveTo(float p);
  // Places the content at −p × (T − W).
  void ApplyContent(float contentWidth, float viewportWidth);
  float _p = 0.0f;
  float _prevP = 0.0f;  // the position at the last Update, for the finger's speed
  float _velocity = 0.0f;
  bool _dragging = false;
  Vec2 _dragStartPointer{};
  float _dragStartP = 0.0f;
};

// A value in 0..1 shown as a filled track with a handle; the game drives it from code.
class Slider final : public Component {
 public:
  Ref<Node> fillRect;    // stretched from the left to the value
  Ref<Node> handleRect;  // its anchors follow the value
  float Value() const { return _value; }
  void SetValue(float v);      // clamped to 0..1; raises ValueChanged on a change
  Event<float> ValueChanged;

 protected:
  void Awake() override { Refresh(); }

 private:
  void Refresh();
  float _value = 0.0f;
};

// The root of a screen's interface: sizes its node to the screen in reference units and scales it
// so that a 1920 × 1080 layout fits any window (width and height matched halfway).
class Canvas final : public Component {
 public:
  static constexpr Vec2 kReferenceSize{1920.0f, 1080.0f};
  // Sizes the node now; the world also calls it when the screen size changes.
  void Fit();

 protected:
  void Awake() override { Fit(); }
  void OnEnable() override;
  // Refits only when the window or its scale changed, so a still window leaves the layout clean.
  void Update() override;

 private:
  friend class Node;
  friend class World;
  // The node's rectangle or the window changed: fitted again at the next placement read.
  void MarkForFit();
  Vec2 _fittedScreen{-1.0f, -1.0f};
  float _fittedScale = -1.0f;
  bool _needsFit = true;
  bool _queued = false;  // waiting in the world's queue of canvases to fit
};

}  // namespace platform
