#include "platform/routine.h"

#include <exception>

#include "platform/block_pool.h"
#include "platform/component.h"
#include "platform/routine_scheduler.h"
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

namespace {

constexpr std::size_t kLine = 64;

std::size_t WholeLines(std::size_t size) { return (size + kLine - 1) / kLine * kLine; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return AllocateBlock(WholeLines(size)); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { FreeBlock(frame, WholeLines(size)); }

void Routine::promise_type::unhandled_exception() {
  // The game reports nothing through exceptions; one escaping a routine is a bug to see at once.
  std::terminate();
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
  context->outcome.wait = RoutineState::Wait::Until;
  state->until = std::move(w.predicate);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
  // Waiting on nothing, or on a routine that has already ended, does not wait at all.
  if (!other.Running()) return {true};
  context->outcome.wait = RoutineState::Wait::Other;
  state->waitingOn = other.State();
  return {};
}

}  // namespace platform
