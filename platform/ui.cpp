#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/world.h"

namespace platform {

namespace {

// Puts a row or a canvas in one of its world's layout queues, once, and has the world lay out.
void QueueOnce(World& world, std::vector<Ref<Component>>& queue, bool& queued, Component* waiting) {
  if (!queued) {
    queued = true;
    queue.emplace_back(waiting);
  }
  world.MarkLayoutDirty();
}

float Clamp01(float v) {
  if (!(v > 0.0f)) return 0.0f;  // NaN reads as 0
  if (v > 1.0f) return 1.0f;
  return v;
}

// The pressed look of a button: its graphic drawn a little darker.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};

// The world whose layout is being applied now: placement read during layout must not start it again.
const World* g_layingOut = nullptr;
// The row arranging its cells now and the canvas fitting its node now: their own writes do not
// call for arranging them again.
const HorizontalLayoutGroup* g_rebuilding = nullptr;
const Canvas* g_fitting = nullptr;
// A row's arrangement can only resize rows below it, so the rounds of one pass end by the depth of
// the tree; the bound is a guard against a fault, not a limit met in play.
constexpr int kMaxLayoutRounds = 64;

int Depth(const Node& n) {
  int d = 0;
  for (const Node* p = n.Parent(); p; p = p->Parent()) ++d;
  return d;
}

}  // namespace

// --- Button ---

void Button::SetInteractable(bool on) {
  _interactable = on;
  if (!on) _pressed = false;
  Graphic* g = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
  if (g) g->SetTint(on ? (_pressed ? kPressedTint : Color::White()) : disabledTint);
}

void Button::Press() {
  if (!_interactable || !IsActiveAndEnabled()) return;
  _onClick.Raise();  // raised over a copy: a listener may remove itself or others
}

void Button::OnPointerDown(PointerEventData&) {
  if (!_interactable) return;
  _pressed = true;
  if (Graphic* g = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>()) g->SetTint(kPressedTint);
}

void Button::OnPointerUp(PointerEventData&) {
  _pressed = false;
  if (Graphic* g = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>())
    g->SetTint(_interactable ? Color::White() : disabledTint);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// --- HorizontalLayoutGroup ---

void HorizontalLayoutGroup::SetSpacing(float s) {
  if (s == _spacing) return;
  _spacing = s;
  MarkForRebuild();
}

void HorizontalLayoutGroup::MarkForRebuild() {
  if (g_rebuilding == this) return;
  _needsRebuild = true;
  World& world = GetWorld();
  QueueOnce(world, world._pendingRows, _queued, this);
}

void HorizontalLayoutGroup::OnEnable() {
  Node& node = GetNode();
  // The node tells its row what changed; a second row on one node makes it look each one up.
  if (Component* there = node._layoutGroup.Get(); there && there != this) node._severalLayoutGroups = true;
  else node._layoutGroup.Reset(this);
  MarkForRebuild();
}

void HorizontalLayoutGroup::Rebuild() {
  Node& node = GetNode();
  // Brings whatever waits up to date first; from here on the cells' sizes depend only on this row.
  const Rect r = node.LocalRect();
  const Vec2 rowSize{r.width, r.height};
  _needsRebuild = false;
  _builtAlignment = childAlignment;
  _builtControlHeight = controlChildHeight;
  ++_rebuildCount;
  const HorizontalLayoutGroup* outer = g_rebuilding;
  g_rebuilding = this;
  float anchorY = 0.5f;
  if (childAlignment == VerticalAlign::Top) anchorY = 1.0f;
  if (childAlignment == VerticalAlign::Bottom) anchorY = 0.0f;
  float cursor = 0.0f;
  for (const auto& owned : node.Children()) {
    Node& child = *owned;
    if (child.Destroyed() || !child.ActiveSelf() || child.IgnoreLayout()) continue;
    Vec2 size = child.RawRectSizeIn(rowSize);
    if (controlChildHeight) size.y = r.height;
    const Vec2 pivot = child.Pivot();
    float y = 0.0f;
    switch (childAlignment) {
      case VerticalAlign::Top: y = -size.y * (1.0f - pivot.y); break;
      case VerticalAlign::Middle: y = size.y * (pivot.y - 0.5f); break;
      case VerticalAlign::Bottom: y = size.y * pivot.y; break;
    }
    child.SetAnchors({0.0f, anchorY}, {0.0f, anchorY});
    child.SetSizeDelta(size);
    child.SetAnchoredPosition({cursor + size.x * pivot.x, y});
    cursor += size.x + _spacing;
  }
  g_rebuilding = outer;
}

// --- ScrollView ---

float ScrollView::ViewportWidth() const {
  const Node* v = viewport ? viewport.Get() : &GetNode();
  return v->RectSize().x;
}

float ScrollView::ContentWidth() const { return content ? content->RectSize().x : 0.0f; }

float ScrollView::HorizontalNormalizedPosition() const {
  // Content that fits the viewport has nowhere to scroll.
  if (ContentWidth() <= ViewportWidth()) return 0.0f;
  return _p;
}

void ScrollView::SetHorizontalNormalizedPosition(float p) {
  _velocity = 0.0f;
  MoveTo(p);
}

void ScrollView::ApplyContent(float contentWidth, float viewportWidth) {
  if (!content) return;
  const float x = contentWidth > viewportWidth ? -_p * (contentWidth - viewportWidth) : 0.0f;
  const Vec2 a = content->AnchoredPosition();
  if (a.x != x) content->SetAnchoredPosition({x, a.y});
}

void ScrollView::MoveTo(float p) {
  const float t = ContentWidth();
  const float w = ViewportWidth();
  const float next = t <= w ? 0.0f : Clamp01(p);
  const bool changed = next != _p;
  _p = next;
  ApplyContent(t, w);
  // Stored before raising: a listener may read it or move this or another view.
  if (changed) ValueChanged.Raise(Vec2{_p, 0.0f});
}

void ScrollView::SetContentX(float x, bool notify) {
  const float range = ContentWidth() - ViewportWidth();
  const float p = range > 0.0f ? -x / range : 0.0f;
  if (notify) {
    MoveTo(p);
  } else {
    _p = range > 0.0f ? Clamp01(p) : 0.0f;
    ApplyContent(ContentWidth(), ViewportWidth());
  }
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  _dragging = true;
  _velocity = 0.0f;
  // From where the finger went down: the content keeps the spot under the finger.
  _dragStartPointer = e.pressPosition;
  _dragStartP = _p;
}

void ScrollView::OnDrag(PointerEventData& e) {
  if (!_dragging || !content) return;
  const float t = ContentWidth();
  const float w = ViewportWidth();
  if (t <= w) {
    MoveTo(0.0f);
    return;
  }
  // The finger moves in screen pixels; the content moves in its parent's units.
  float scale = content->Parent() ? std::fabs(content->Parent()->WorldScale().x) : 1.0f;
  if (!(scale > 0.0f)) scale = 1.0f;
  const float startX = -_dragStartP * (t - w);
  const float x = startX + (e.position.x - _dragStartPointer.x) / scale;
  MoveTo(-x / (t - w));
}

void ScrollView::OnEndDrag(PointerEventData&) {
  _dragging = false;
  if (!inertia) _velocity = 0.0f;
}

void ScrollView::Update() {
  const float dt = GetWorld().UnscaledDeltaTime();
  const float t = ContentWidth();
  const float w = ViewportWidth();
  if (t <= w) {
    // The content shrank to fit (or always did): back to 0, notified once if that is a change.
    _velocity = 0.0f;
    MoveTo(0.0f);
    _prevP = _p;
    return;
  }
  ApplyContent(t, w);  // the content's width may have changed since the last frame
  if (_dragging) {
    if (dt > 0.0f) {
      const float v = (_p - _prevP) / dt;
      _velocity = Lerp(_velocity, v, std::fmin(1.0f, dt * 10.0f));
    }
  } else if (inertia && _velocity != 0.0f && dt > 0.0f) {
    _velocity *= std::pow(decelerationRate, dt);
    // Under a pixel a second the glide is over.
    if (std::fabs(_velocity) * (t - w) < 1.0f) {
      _velocity = 0.0f;
    } else {
      const float next = _p + _velocity * dt;
      if (next <= 0.0f || next >= 1.0f) _velocity = 0.0f;
      MoveTo(next);
    }
  }
  _prevP = _p;
}

// --- Slider ---

void Slider::SetValue(float v) {
  const float next = Clamp01(v);
  if (next == _value) return;
  _value = next;
  Refresh();
  ValueChanged.Raise(_value);
}

void Slider::Refresh() {
  if (fillRect) {
    fillRect->SetAnchorMin({0.0f, fillRect->AnchorMin().y});
    fillRect->SetAnchorMax({_value, fillRect->AnchorMax().y});
  }
  if (handleRect) {
    handleRect->SetAnchorMin({_value, handleRect->AnchorMin().y});
    handleRect->SetAnchorMax({_value, handleRect->AnchorMax().y});
  }
}

// --- Canvas ---

void Canvas::MarkForFit() {
  if (g_fitting == this) return;
  _needsFit = true;
  World& world = GetWorld();
  QueueOnce(world, world._pendingCanvases, _queued, this);
}

void Canvas::Fit() {
  const Canvas* outer = g_fitting;
  g_fitting = this;
  World& world = GetWorld();
  const float scale = world.CanvasScale();
  const Vec2 screen = world.ScreenSize();
  Node& node = GetNode();
  node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  node.SetPivot({0.5f, 0.5f});
  node.SetSizeDelta(screen / scale);
  node.SetLocalScale(Vec2{scale, scale});
  node.SetRotation(0.0f);
  node.SetWorldPosition(screen * 0.5f);
  _fittedScreen = screen;
  _fittedScale = scale;
  _needsFit = false;
  g_fitting = outer;
}

void Canvas::OnEnable() {
  GetNode()._hasCanvas = true;
  MarkForFit();
}

void Canvas::Update() {
  World& world = GetWorld();
  if (world.ScreenSize() != _fittedScreen || world.CanvasScale() != _fittedScale) Fit();
}

// --- the world's share: the lazy layout pass (the canvas scale lives in world.cpp) ---

void World::EnsureLayout() const {
  if (!_layoutDirty || g_layingOut == this) return;
  const World* outer = g_layingOut;
  g_layingOut = this;

  static std::vector<std::pair<int, HorizontalLayoutGroup*>> order;

  // Only what was marked is arranged. Arranging a row can resize the rows below it, which marks
  // them for the next round; the row arranging itself is not marked again by its own writes.
  // Those marked while switched off leave the queue and come back when switched on.
  for (int round = 0; round < kMaxLayoutRounds && _layoutDirty; ++round) {
    _layoutDirty = false;
    _layoutScratch.swap(_pendingCanvases);
    for (const Ref<Component>& r : _layoutScratch) {
      auto* c = static_cast<Canvas*>(r.Get());
      if (!c) continue;
      c->_queued = false;
      if (c->_needsFit && c->IsActiveAndEnabled()) c->Fit();
    }
    _layoutScratch.clear();
    // Outer groups first: an outer group may stretch an inner group before it arranges its own row.
    order.clear();
    _layoutScratch.swap(_pendingRows);
    for (const Ref<Component>& r : _layoutScratch) {
      auto* g = static_cast<HorizontalLayoutGroup*>(r.Get());
      if (!g) continue;
      g->_queued = false;
      if (g->NeedsRebuild() && g->IsActiveAndEnabled()) order.emplace_back(Depth(g->GetNode()), g);
    }
    _layoutScratch.clear();
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, group] : order)
      if (group->NeedsRebuild()) group->Rebuild();
  }

  g_layingOut = outer;
  _layoutDirty = false;
}

}  // namespace platform
