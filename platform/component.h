#pragma once
// Component: behaviour attached to a node, with the usual hooks. Hooks run on the interface
// thread: Awake once when the component first becomes part of an active hierarchy, OnEnable and
// OnDisable when it becomes active or inactive (node activation or `SetEnabled`), Start once on
// the first frame after it was enabled, Update every frame while enabled on an active node, and
// OnDestroy when its node leaves the tree (for every component whose Awake ran).

#include <cstdint>

#include "platform/node.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace platform {

// What the draw pass and the pointer events need to know of a component without casting it: set
// by the constructors of the classes that play the role, so every subclass carries it.
enum class ComponentRole : uint8_t {
  Graphic = 1u << 0,   // derives from Graphic: draws and takes pointer hits
  RectClip = 1u << 1,  // a RectClip: clips what lies below its node
};

// What SecondsUntilDue answers when nothing is timed.
inline constexpr double kNothingDue = 1e30;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;
  // For a component whose Update does something by itself as time passes: the seconds of real
  // time until it next does (0: it animates every frame). The world is left waiting no longer
  // than that while nothing else moves. By default an Update only answers input and what others
  // change, so it has nothing timed.
  virtual double SecondsUntilDue() const { return kNothingDue; }
  // From the block pool, as nodes are.
  static void* operator new(std::size_t size) { return AllocateBlock(size); }
  static void operator delete(void* component, std::size_t size) noexcept { FreeBlock(component, size); }

  Node& GetNode() const { return *_node; }
  World& GetWorld() const;
  // Shortcut for GetNode().GetComponent<T>().
  template <class T>
  T* GetComponent() const { return _node->GetComponent<T>(); }

  bool Enabled() const { return _enabled; }
  // A disabled component gets no Update and no pointer events; its routines keep running.
  void SetEnabled(bool enabled);
  // Enabled and on a node that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Starts a routine owned by this component: the body runs at once up to its first wait, inside
  // this call. The routine stops when the component is destroyed or its node is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Whether the component plays that role (a Graphic, a RectClip); no cast, no virtual call.
  bool HasRole(ComponentRole role) const { return (_roles & static_cast<uint8_t>(role)) != 0; }
  // True when it plays any role the draw pass or the pointer events look for.
  bool HasAnyRole() const { return _roles != 0; }
  // Tells the world that what this component draws changed (see World::DrawRevision).
  void MarkDrawChanged() const;

 protected:
  // Called by the constructor of a class that plays the role.
  void AddRole(ComponentRole role) { _roles = static_cast<uint8_t>(_roles | static_cast<uint8_t>(role)); }
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class World;
  Node* _node = nullptr;
  uint8_t _roles = 0;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _destroyed = false;
  bool _onEnableCalled = false;
  bool _updateRegistered = false;
  bool _pendingConstruction = false;  // added inside a construction scope, not yet woken
  bool _destroyHookRan = false;
  bool _inTeardown = false;           // its node is leaving the tree: still found by GetComponent
};

}  // namespace platform
