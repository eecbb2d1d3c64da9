/*
 * Keeps a tree of owned nodes, each with components and a rectangle placed by anchors, pivot,
 * scale and rotation relative to its parent. Setters return early on equal values, then mark
 * drawing and, where sizes matter, layout rows and remembered sizes. Public getters of position
 * and size settle pending layout first, while the Raw versions read what is there. Activation
 * refreshes the flags of a subtree before any Awake, OnEnable or OnDisable runs. Destroy marks the
 * subtree and queues it with the world; RunDestroyHooks makes the closing calls separately.
 */
#include "platform/node.h"

#include <algorithm>
#include <cmath>

#include "platform/component.h"
#include "platform/routine_scheduler.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace platform {

namespace {

// Positive angles turn counter-clockwise with y up: (1, 0) by 90 degrees gives about (0, 1). Zero
// skips the trigonometry and returns the vector exactly.
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A node scaled to zero has no inverse, so conversions into its space give 0 there instead of
// infinity or NaN.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

Node::Node(World& world, std::string name) : _world(&world), _name(std::move(name)) { _world->MarkDrawChanged(); }

Node::~Node() {
  // Children go first: their components may still look at this node while they are torn down.
  while (!_children.empty()) _children.pop_back();
  while (!_components.empty()) _components.pop_back();
}

Node& Node::CreateChild(std::string name) {
  auto child = std::make_unique<Node>(*_world, std::move(name));
  Node& ref = *child;
  ref._parent = this;
  ref._activeInHierarchy = _activeInHierarchy;
  _children.push_back(std::move(child));
  MarkRows();  // a new cell joins the row here
  return ref;
}

std::vector<std::unique_ptr<Node>>& Node::OwnerList() const {
  return _parent ? _parent->_children : _world->_roots;
}

// Hands the owning pointer to the caller, who must store it again or the node is deleted. Null
// means the owner's list does not hold this node.
std::unique_ptr<Node> Node::DetachFromOwner() {
  auto& list = OwnerList();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<Node> self = std::move(*it);
      list.erase(it);
      return self;
    }
  }
  return nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // Refuse to make a node its own ancestor.
  if (parent && parent->IsDescendantOf(*this)) return;
  _world->MarkDrawChanged();
  // The world pose is read after pending layout has settled and before detaching, since both the
  // position and the chain of parents go into it.
  _world->EnsureLayout();
  const Vec2 worldPos = RawLocalToWorld({0, 0});
  const Vec2 worldScale = RawWorldScale();
  const float worldRot = WorldRotation();
  const bool inLayout = InLayout();
  std::unique_ptr<Node> self = DetachFromOwner();
  if (!self) return;
  if (inLayout) MarkParentRow();  // the old row closes the gap
  _parent = parent;
  OwnerList().push_back(std::move(self));
  if (worldPositionStays) {
    const Vec2 parentScale = parent ? parent->RawWorldScale() : Vec2{1, 1};
    // Cancels out the new parent's transform: a world scale of 2 under a parent scaled by 4
    // becomes a local scale of 0.5.
    _localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y)};
    _rotation = worldRot - (parent ? parent->WorldRotation() : 0.0f);
    const Vec2 local = parent ? parent->RawWorldToLocal(worldPos) : worldPos;
    _anchoredPosition = local - AnchorReference();
  }
  if (inLayout) MarkParentRow();
  ForgetSizes();
  // A node stretched with its parent takes the new parent's size.
  if (Stretched()) OwnSizeChanged();
  PropagateActive(parent ? parent->_activeInHierarchy : true);
}

int Node::SiblingIndex() const {
  auto& list = OwnerList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = OwnerList();
  const int current = SiblingIndex();
  if (current < 0) return;
  const int last = static_cast<int>(list.size()) - 1;
  if (index < 0) index = 0;
  if (index > last) index = last;
  if (index == current) return;
  std::unique_ptr<Node> self = std::move(list[static_cast<size_t>(current)]);
  // The index counts places after the removal: moving A in [A, B, C] to 2 leaves [B, C], and
  // inserting at 2 gives [B, C, A].
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(self));
  _world->MarkDrawChanged();
  if (InLayout()) MarkParentRow();
}

void Node::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(OwnerList().size()) - 1); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : _children)
    if (!c->_destroyed && c->_name == name) return c.get();
  return nullptr;
}

// Searches depth first, so a match deep under the first child is found before a direct child
// further on. A destroyed child hides its whole subtree.
Node* Node::FindDescendant(std::string_view name) const {
  for (auto& c : _children) {
    if (c->_destroyed) continue;
    if (c->_name == name) return c.get();
    if (Node* n = c->FindDescendant(name)) return n;
  }
  return nullptr;
}

bool Node::IsDescendantOf(const Node& other) const {
  for (const Node* n = this; n; n = n->_parent)
    if (n == &other) return true;
  return false;
}

// --- activation ---

void Node::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  _world->MarkDrawChanged();
  if (!_ignoreLayout && !_destroyed) MarkParentRow();
  PropagateActive(_parent ? _parent->_activeInHierarchy : true);
}

// Lists each node whose flag flips, parents before children, so the hooks run later in that order.
void Node::RefreshActiveFlags(bool parentActive, std::vector<Node*>& changed) {
  const bool now = _activeSelf && parentActive;
  if (now == _activeInHierarchy) return;  // nothing below changes either
  _activeInHierarchy = now;
  changed.push_back(this);
  for (auto& c : _children) c->RefreshActiveFlags(now, changed);
}

// `becameActive` is the parent's state in the hierarchy; every flag of the subtree is brought up
// to date first, so hooks that look at other nodes see the new state.
void Node::PropagateActive(bool parentActive) {
  const bool now = _activeSelf && parentActive;
  if (now == _activeInHierarchy) return;
  // A buffer kept by the world for reuse (a hook that switches another node takes a fresh one).
  std::vector<Node*> changed;
  changed.swap(_world->_activeScratch);
  changed.clear();
  RefreshActiveFlags(parentActive, changed);
  RoutineScheduler& routines = _world->Routines();
  for (Node* n : changed) {
    if (n->_destroyed) continue;
    // Indexed, with the size read again each round, because a hook may attach components and make
    // the vector reallocate.
    for (size_t i = 0; i < n->_components.size(); ++i) {
      Component* c = n->_components[i].get();
      if (c->_destroyed) continue;
      if (now) {
        // A hook may have switched the node again; only wake what is really active now.
        if (!n->_activeInHierarchy || c->_pendingConstruction) continue;
        if (!c->_awoken) {
          // Set before the call so that a hook switching this node off and on again does not wake
          // the component twice.
          c->_awoken = true;
          _world->_asleepWoken = true;
          c->Awake();
        }
        if (c->_enabled && !c->_onEnableCalled && n->_activeInHierarchy && !c->_destroyed) {
          c->_onEnableCalled = true;
          c->OnEnable();
        }
      } else {
        if (n->_activeInHierarchy) continue;
        if (c->_onEnableCalled) {
          c->_onEnableCalled = false;
          c->OnDisable();
        }
        routines.StopAllOf(*c);
      }
    }
  }
  changed.clear();
  if (changed.capacity() > _world->_activeScratch.capacity()) changed.swap(_world->_activeScratch);
}

// Sets flags and stops routines but calls no hooks and frees nothing. Subtrees already destroyed
// are passed over, and each component adds to the dead count once.
void Node::MarkDestroyedRecursive() {
  _destroyed = true;
  MarkDead();
  RoutineScheduler& routines = _world->Routines();
  for (auto& c : _components) {
    if (!c->_destroyed) {
      c->_destroyed = true;
      c->MarkDead();
      ++_world->_deadComponents;
    }
    routines.StopAllOf(*c);
  }
  for (auto& child : _children)
    if (!child->_destroyed) child->MarkDestroyedRecursive();
}

void Node::Destroy() {
  if (_destroyed) return;
  const bool inLayout = InLayout();
  MarkDestroyedRecursive();
  _world->MarkDrawChanged();
  _world->QueueDestroy(*this);
  if (inLayout) MarkParentRow();
}

void Node::MarkTeardown() {
  for (auto& c : _components) c->_inTeardown = true;
  for (auto& child : _children) child->MarkTeardown();
}

// Parents run before children, and OnDisable before OnDestroy. A component that never awoke gets
// no OnDestroy, and the flags, set before each call, keep a second pass from repeating hooks.
void Node::RunDestroyHooks() {
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->_onEnableCalled) {
      c->_onEnableCalled = false;
      c->OnDisable();
    }
    if (c->_awoken && !c->_destroyHookRan) {
      c->_destroyHookRan = true;
      c->OnDestroy();
    }
  }
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->RunDestroyHooks();
}

void Node::MarkPersistent() {
  // Only a root can outlive its screen: a persistent node is lifted out to the roots.
  if (_parent) SetParent(nullptr, true);
  _persistent = true;
}

// --- components ---

void Node::AttachComponent(std::unique_ptr<Component> component, bool updates) {
  Component* c = component.get();
  c->_node = this;
  _components.push_back(std::move(component));
  _world->MarkDrawChanged();
  _world->RegisterComponent(*c, updates);
  if (_destroyed) {
    c->_destroyed = true;
    c->MarkDead();
    ++_world->_deadComponents;
    return;
  }
  // While a template is being built, hooks wait in a queue so that Awake does not see a half-built
  // tree.
  if (_world->_constructionDepth > 0) {
    c->_pendingConstruction = true;
    _world->_constructionQueue.push_back(c);
    return;
  }
  if (_activeInHierarchy) {
    c->_awoken = true;
    c->Awake();
    // Checked again because Awake may have disabled or destroyed the component or switched off the
    // node, or already caused OnEnable.
    if (c->_enabled && !c->_onEnableCalled && _activeInHierarchy && !c->_destroyed) {
      c->_onEnableCalled = true;
      c->OnEnable();
    }
  }
}

// The second case keeps components of a node in teardown reachable from other hooks until their
// own OnDestroy begins.
bool Node::IsLiveComponent(const Component* c) {
  return (c->IsAlive() && !c->_destroyed) || (c->_inTeardown && !c->_destroyHookRan);
}

// --- rectangle transform ---

Vec2 Node::ParentSize() const { return _parent ? _parent->RawRectSize() : _world->ScreenSize(); }

Vec2 Node::ParentRectMin() const {
  if (!_parent) return {0, 0};
  const Vec2 s = _parent->RawRectSize();
  return {-_parent->_pivot.x * s.x, -_parent->_pivot.y * s.y};
}

Vec2 Node::RawRectSize() const {
  // Remembered until this node, an ancestor or the screen changes size (or the node moves).
  if (!_sizeValid) {
    _size = RawRectSizeIn(ParentSize());
    _sizeValid = true;
  }
  return _size;
}

// The point from which _anchoredPosition is measured. With a parent 200 wide, pivot 0.5 and
// anchors 0 to 1, an own pivot of 0.5 gives -100 + 200 * 0.5 = 0, the parent's middle.
Vec2 Node::AnchorReference() const {
  const Vec2 ps = ParentSize();
  const Vec2 min = ParentRectMin();
  const float ax = Lerp(_anchorMin.x, _anchorMax.x, _pivot.x);
  const float ay = Lerp(_anchorMin.y, _anchorMax.y, _pivot.y);
  return {min.x + ps.x * ax, min.y + ps.y * ay};
}

Vec2 Node::RawLocalToWorld(Vec2 local) const {
  Vec2 v = local;
  // Each level scales, then rotates, then moves, going up to the root: (1, 0) with scale 2,
  // rotation 90 and position (5, 0) becomes about (5, 2).
  for (const Node* n = this; n; n = n->_parent)
    v = n->RawLocalPosition() + Rotate(v.Scale(n->_localScale), n->_rotation);
  return v;
}

Vec2 Node::RawWorldToLocal(Vec2 world) const {
  Vec2 v = _parent ? _parent->RawWorldToLocal(world) : world;
  // Undoes the steps of RawLocalToWorld in reverse, after the ancestors have been undone: move,
  // rotate back, divide by the scale.
  v = Rotate(v - RawLocalPosition(), -_rotation);
  return {SafeDivide(v.x, _localScale.x), SafeDivide(v.y, _localScale.y)};
}

Vec2 Node::RawWorldScale() const {
  Vec2 s = _localScale;
  for (const Node* n = _parent; n; n = n->_parent) s = s.Scale(n->_localScale);
  return s;
}

float Node::WorldRotation() const {
  float r = 0.0f;
  for (const Node* n = this; n; n = n->_parent) r += n->_rotation;
  return r;
}

void Node::SetAnchorMin(Vec2 v) {
  if (_anchorMin == v) return;
  _anchorMin = v;
  _world->MarkDrawChanged();
  if (InLayout()) MarkParentRow();
  OwnSizeChanged();
}

void Node::SetAnchorMax(Vec2 v) {
  if (_anchorMax == v) return;
  _anchorMax = v;
  _world->MarkDrawChanged();
  if (InLayout()) MarkParentRow();
  OwnSizeChanged();
}

void Node::SetPivot(Vec2 v) {
  if (_pivot == v) return;
  _pivot = v;
  _world->MarkDrawChanged();
  // A row places each cell by its pivot; the size stays.
  if (InLayout()) MarkParentRow();
  if (_hasCanvas) MarkCanvases();
}

Vec2 Node::AnchoredPosition() const {
  _world->EnsureLayout();
  return _anchoredPosition;
}

// Moving a node changes neither its size nor its children's sizes, so nothing but drawing is
// marked.
void Node::SetAnchoredPosition(Vec2 v) {
  if (_anchoredPosition == v) return;
  _anchoredPosition = v;
  _world->MarkDrawChanged();
}

void Node::SetSizeDelta(Vec2 v) {
  if (_sizeDelta == v) return;
  _sizeDelta = v;
  _world->MarkDrawChanged();
  if (InLayout()) MarkParentRow();
  OwnSizeChanged();
}

Vec2 Node::RectSize() const {
  _world->EnsureLayout();
  return RawRectSize();
}

// The size delta is added to the part of the parent spanned by the anchors: parent 800 wide,
// anchors 0 to 1 and a width of 700 give 700 - 800 = -100.
void Node::SetWidth(float width) {
  const Vec2 ps = ParentSize();
  SetSizeDelta({width - ps.x * (_anchorMax.x - _anchorMin.x), _sizeDelta.y});
}

void Node::SetHeight(float height) {
  const Vec2 ps = ParentSize();
  SetSizeDelta({_sizeDelta.x, height - ps.y * (_anchorMax.y - _anchorMin.y)});
}

Rect Node::LocalRect() const {
  const Vec2 s = RectSize();
  return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Vec2 Node::LocalPosition() const {
  _world->EnsureLayout();
  return RawLocalPosition();
}

void Node::SetLocalPosition(Vec2 v) {
  _world->EnsureLayout();
  SetAnchoredPosition(v - AnchorReference());
}

Vec2 Node::WorldPosition() const {
  _world->EnsureLayout();
  return RawLocalToWorld({0, 0});
}

void Node::SetWorldPosition(Vec2 v) {
  _world->EnsureLayout();
  const Vec2 local = _parent ? _parent->RawWorldToLocal(v) : v;
  SetAnchoredPosition(local - AnchorReference());
}

void Node::SetLocalScale(Vec2 v) {
  if (_localScale == v) return;
  _localScale = v;
  _world->MarkDrawChanged();
}

Vec2 Node::WorldScale() const { return RawWorldScale(); }

void Node::SetRotation(float degrees) {
  if (_rotation == degrees) return;
  _rotation = degrees;
  _world->MarkDrawChanged();
}

Vec2 Node::LocalToWorld(Vec2 local) const {
  _world->EnsureLayout();
  return RawLocalToWorld(local);
}

Vec2 Node::WorldToLocal(Vec2 world) const {
  _world->EnsureLayout();
  return RawWorldToLocal(world);
}

// The upright box around the four transformed corners, so a rotated node can get a larger one: a
// 10 by 10 square at 45 degrees gives about 14.1 by 14.1. LocalRect has settled the layout for the
// raw calls.
Rect Node::WorldRect() const {
  const Rect r = LocalRect();
  const Vec2 corners[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
  Vec2 lo = RawLocalToWorld(corners[0]);
  Vec2 hi = lo;
  for (int i = 1; i < 4; ++i) {
    const Vec2 p = RawLocalToWorld(corners[i]);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Node::SetIgnoreLayout(bool ignore) {
  if (_ignoreLayout == ignore) return;
  _ignoreLayout = ignore;
  if (_activeSelf && !_destroyed) MarkParentRow();
}

// --- layout bookkeeping ---

void Node::MarkRows() const {
  // With one group the stored handle avoids a scan with dynamic_cast; with several, each must be
  // marked, and the handle holds just one.
  if (_severalLayoutGroups) {
    for (const auto& c : _components)
      if (auto* g = dynamic_cast<HorizontalLayoutGroup*>(c.get())) g->MarkForRebuild();
    return;
  }
  if (Component* c = _layoutGroup.Get()) static_cast<HorizontalLayoutGroup*>(c)->MarkForRebuild();
}

// Call after a change that can alter this node's size. Goes down through stretched children, whose
// own rows and canvases need the same marks.
void Node::OwnSizeChanged() const {
  _sizeValid = false;
  MarkRows();
  if (_hasCanvas) MarkCanvases();
  // Stretched children follow (their row is this one); children with fixed anchors keep their
  // size, but what is remembered of it is worked out anew from this one.
  for (const auto& c : _children) {
    if (!c->_destroyed && c->Stretched()) c->OwnSizeChanged();
    else c->ForgetSizes();
  }
}

void Node::ForgetSizes() const {
  // Stopping here misses nothing, because RawRectSize works out the parent's size first: a node
  // with no valid size has no descendant with one.
  if (!_sizeValid) return;
  _sizeValid = false;
  for (const auto& c : _children) c->ForgetSizes();
}

void Node::ParentResized() const {
  if (_hasCanvas) MarkCanvases();
  if (Stretched()) OwnSizeChanged();
}

void Node::MarkCanvases() const {
  for (const auto& c : _components)
    if (auto* canvas = dynamic_cast<Canvas*>(c.get())) canvas->MarkForFit();
}

Node& Instantiate(const Template& tmpl, Node& parent) {
  World& world = parent.GetWorld();
  if (!tmpl) {
    // A template left unset would otherwise throw; an empty node keeps the caller's code simple.
    world.GetLog().Warning("Instantiate: no template configured under '" + parent.Name() + "'");
    return parent.CreateChild("(no template)");
  }
  // Holds back the hooks of components the template attaches; the matching EndConstruction must
  // follow, or they stay queued.
  world.BeginConstruction();
  Node& made = tmpl(parent);
  world.EndConstruction();
  return made;
}

}  // namespace platform
