#include "platform/routine.h"

#include <exception>

#include "platform/component.h"
#include "platform/world.h"

namespace platform {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (_handle) _handle.destroy();
    _handle = o._handle;
    o._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
  // The game reports nothing through exceptions; one escaping a routine is a bug to see at once.
  std::terminate();
}

namespace {

long long FrameOf(const RoutineState& s) { return s.world ? s.world->FrameCount() : 0; }

}  // namespace

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  RoutineState& s = *state;
  s.wait = RoutineState::Wait::Scaled;
  s.resumeAt = (s.world ? s.world->Time() : 0.0) + static_cast<double>(w.seconds);
  s.frameStarted = FrameOf(s);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  RoutineState& s = *state;
  s.wait = RoutineState::Wait::Realtime;
  s.resumeAt = (s.world ? s.world->UnscaledTime() : 0.0) + static_cast<double>(w.seconds);
  s.frameStarted = FrameOf(s);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  RoutineState& s = *state;
  s.wait = RoutineState::Wait::Until;
  s.until = std::move(w.predicate);
  s.frameStarted = FrameOf(s);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
  RoutineState& s = *state;
  s.wait = RoutineState::Wait::Frame;
  s.frameStarted = FrameOf(s);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
  // Waiting on nothing, or on a routine that has already ended, does not wait at all.
  if (!other.Running()) return {true};
  RoutineState& s = *state;
  s.wait = RoutineState::Wait::Other;
  s.waitingOn = other.State();
  s.frameStarted = FrameOf(s);
  return {};
}

}  // namespace platform
