/*
 * Keeps the enabled flag and the OnEnable/OnDisable hooks in step, and hands routines to the
 * world's scheduler with this component as their owner.
 */
#include "platform/component.h"

#include "platform/routine_scheduler.h"
#include "platform/world.h"

namespace platform {

World& Component::GetWorld() const { return _node->GetWorld(); }

void Component::MarkDrawChanged() const {
  // Without a node there is no world to tell, so a change made before attachment passes quietly.
  if (_node) _node->GetWorld().MarkDrawChanged();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  MarkDrawChanged();
  if (!_awoken || _destroyed) return;
  if (enabled) {
    if (!_onEnableCalled && _node->ActiveInHierarchy()) {
      // Set before the hook runs, so that a SetEnabled(false) inside OnEnable still gets its
      // OnDisable.
      _onEnableCalled = true;
      OnEnable();
    }
  } else if (_onEnableCalled) {
    _onEnableCalled = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && !_destroyed && _node->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The enabled flag is not asked: a disabled component may still start routines.
  if (_destroyed || !_node->ActiveInHierarchy()) {
    // The routine's frame is dropped with `routine`; nothing of its body runs.
    GetWorld().GetLog().Warning("Routine not started: node '" + _node->Name() + "' is inactive or destroyed");
    return {};
  }
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (handle) GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() { GetWorld().Routines().StopAllOf(*this); }

}  // namespace platform
