#pragma once
// Node: one object of the retained interface tree. A node owns its children (the sibling order is
// the draw order) and its components, and carries a rectangle transform in the style of a UI
// toolkit: anchors (fractions of the parent's rectangle), an anchored position (the pivot relative
// to the anchors' reference point), a size relative to the anchors, a pivot, a local scale and a
// rotation about the screen axis. Local coordinates have y pointing up; a rectangle's local origin
// is its pivot.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class World;
class Component;
class Node;

// A template is a builder that makes a fresh subtree under `parent`, configures its components,
// and returns the subtree's root. An empty Template stands for "no template configured".
using Template = std::function<Node&(Node& parent)>;

class Node final : public Object {
 public:
  Node(World& world, std::string name);
  ~Node() override;
  // Nodes come from the block pool: a piece made in a frame (a tutorial's new hand) asks little
  // of the heap.
  static void* operator new(std::size_t size) { return AllocateBlock(size); }
  static void operator delete(void* node, std::size_t size) noexcept { FreeBlock(node, size); }

  World& GetWorld() const { return *_world; }
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // --- hierarchy ---
  Node* Parent() const { return _parent; }
  // Makes a new empty child at the end of the children.
  Node& CreateChild(std::string name);
  // Moves this node under `parent` (nullptr: a root). With worldPositionStays the node keeps its
  // world position and scale; otherwise it keeps its local values (anchored position, size).
  void SetParent(Node* parent, bool worldPositionStays = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Node& Child(int index) const { return *_children.at(static_cast<size_t>(index)); }
  const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
  // First direct child of that name, or nullptr.
  Node* FindChild(std::string_view name) const;
  // First node of that name below this one, depth first, or nullptr.
  Node* FindDescendant(std::string_view name) const;
  // True when this node is `other` or lies below it.
  bool IsDescendantOf(const Node& other) const;

  // --- activation and lifetime ---
  void SetActive(bool active);
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  // Refs to this node and its components read as empty at once; the node leaves the tree at the
  // end of the frame, when OnDestroy of its components runs.
  void Destroy();
  bool Destroyed() const { return _destroyed; }
  // A persistent root survives screen changes, with everything below it.
  void MarkPersistent();
  bool IsPersistent() const { return _persistent; }

  // --- rectangle transform ---
  Vec2 AnchorMin() const { return _anchorMin; }
  Vec2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max) { SetAnchorMin(min); SetAnchorMax(max); }
  Vec2 Pivot() const { return _pivot; }
  // Changing the pivot keeps the anchored position (the rectangle moves), as UI toolkits do.
  void SetPivot(Vec2 v);
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  // The size relative to the anchors (equal to the real size when both anchors coincide).
  Vec2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vec2 v);
  // The real width and height of the rectangle.
  Vec2 RectSize() const;
  // Sets the real width (height) keeping the anchors, like SetSizeWithCurrentAnchors.
  void SetWidth(float width);
  void SetHeight(float height);
  // The rectangle in local coordinates (relative to the pivot).
  Rect LocalRect() const;
  // Pivot position relative to the parent's pivot, in the parent's local units.
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 v);
  // Pivot position in world units (screen pixels).
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 v);
  Vec2 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec2 v);
  void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform}); }
  Vec2 WorldScale() const;
  // Rotation about the axis pointing out of the screen, signed degrees.
  float Rotation() const { return _rotation; }
  void SetRotation(float degrees);
  Vec2 LocalToWorld(Vec2 local) const;
  Vec2 WorldToLocal(Vec2 world) const;
  // The rectangle's corners in world units, axis-aligned bounds (rotation folded in).
  Rect WorldRect() const;
  // Layout groups skip a child that is marked so.
  bool IgnoreLayout() const { return _ignoreLayout; }
  void SetIgnoreLayout(bool ignore);

  // --- components ---
  // Adds a component. Outside a construction scope (a template or a screen being built) its Awake
  // and OnEnable run at once when the node is active; inside one they run when the builder
  // returns, after every configured field has been written.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    AttachComponent(std::move(owned), HasOwnUpdate<T>());
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) return t;
    return nullptr;
  }
  // This node first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : _children) {
      if (child->Destroyed()) continue;
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) out.push_back(t);
    for (auto& child : _children)
      if (!child->Destroyed()) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->_parent)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  using ComponentList = std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>>;
  const ComponentList& Components() const { return _components; }

 private:
  friend class World;
  friend class Component;
  // `updates`: the component has an Update of its own, so the frame's update pass calls it.
  void AttachComponent(std::unique_ptr<Component> component, bool updates);
  // Whether T, or a class between it and Component, overrides Update. A component that keeps the
  // empty one is left out of the update pass. When T's Update cannot be named from here, yes.
  template <class T>
  static constexpr bool HasOwnUpdate() {
    if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else return true;
  }
  static bool IsLiveComponent(const Component* c);
  // Engine internals (implemented in node.cpp / world.cpp) may add more private members.
  void PropagateActive(bool becameActive);
  void MarkDestroyedRecursive();
  void RefreshActiveFlags(bool parentActive, std::vector<Node*>& changed);
  void MarkTeardown();
  void RunDestroyHooks();
  std::unique_ptr<Node> DetachFromOwner();
  std::vector<std::unique_ptr<Node>>& OwnerList() const;
  Vec2 ParentSize() const;
  Vec2 ParentRectMin() const;
  Vec2 RawRectSize() const;
  Vec2 AnchorReference() const;
  Vec2 RawLocalPosition() const { return AnchorReference() + _anchoredPosition; }
  Vec2 RawLocalToWorld(Vec2 local) const;
  Vec2 RawWorldToLocal(Vec2 world) const;
  Vec2 RawWorldScale() const;
  float WorldRotation() const;
  // The real size inside a parent of the given size (RawRectSize without walking up the tree).
  Vec2 RawRectSizeIn(Vec2 parentSize) const {
    return {parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
  }
  bool _activeInHierarchy = true;

  // --- layout bookkeeping: a write that can change a row's arrangement tells that row ---
  friend class HorizontalLayoutGroup;
  friend class Canvas;
  // Whether a row on the parent arranges this node.
  bool InLayout() const { return _activeSelf && !_ignoreLayout && !_destroyed; }
  // The size follows the parent's on some axis.
  bool Stretched() const { return _anchorMin.x != _anchorMax.x || _anchorMin.y != _anchorMax.y; }
  // The rows on this node arrange their cells again at the next placement read.
  void MarkRows() const;
  // The row on the parent arranges its cells again (when one is there).
  void MarkParentRow() const {
    if (_parent) _parent->MarkRows();
  }
  // This node's own size may have changed: its own row, its canvas and every node stretched with
  // it are brought up to date at the next placement read.
  void OwnSizeChanged() const;
  // The parent (or the screen, for a root) changed size.
  void ParentResized() const;
  // Forgets the remembered sizes of this node and everything below it. A node's size is only
  // remembered while its parent's is, so the walk stops at the first node that has none.
  void ForgetSizes() const;
  void MarkCanvases() const;
  Ref<Component> _layoutGroup;        // the row arranged on this node, if any
  bool _severalLayoutGroups = false;  // more than one row here: each is found by type
  bool _hasCanvas = false;
  // The real size as last worked out (RawRectSize), while valid.
  mutable Vec2 _size{};
  mutable bool _sizeValid = false;

  World* _world;
  std::string _name;
  Node* _parent = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  ComponentList _components;
  bool _activeSelf = true;
  bool _destroyed = false;
  bool _persistent = false;
  bool _ignoreLayout = false;
  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _anchoredPosition{};
  Vec2 _sizeDelta{100.0f, 100.0f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _localScale{1.0f, 1.0f};
  float _rotation = 0.0f;
};

// Runs `tmpl` under `parent` inside a construction scope and returns the new subtree's root.
Node& Instantiate(const Template& tmpl, Node& parent);

}  // namespace platform
