#include "platform/routine.h"

#include <exception>
#include <new>

#include "platform/address_sanitizer.h"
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

// Under AddressSanitizer every frame is its own allocation, so misuse is caught.
constexpr bool kPoolFrames = !kAddressSanitized;

// Free blocks of routine frames by size class (multiples of one cache line), linked through their
// first bytes. Routines live on the interface thread only, so the pool takes no lock. Blocks are
// reused, never returned.
constexpr std::size_t kLine = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB; bigger ones come from the heap
constexpr std::size_t kBlocksPerChunk = 64;
struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* g_freeFrames[kClasses + 1] = {};

std::size_t FrameClass(std::size_t size) { return (size + kLine - 1) / kLine; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t cls = FrameClass(size);
  if (!kPoolFrames || cls > kClasses) return ::operator new(size);
  if (!g_freeFrames[cls]) {
    const std::size_t block = cls * kLine;
    auto* chunk = static_cast<unsigned char*>(::operator new(block * kBlocksPerChunk, std::align_val_t{kLine}));
    for (std::size_t i = kBlocksPerChunk; i-- > 0;)
      g_freeFrames[cls] = new (chunk + i * block) FreeBlock{g_freeFrames[cls]};
  }
  FreeBlock* b = g_freeFrames[cls];
  g_freeFrames[cls] = b->next;
  return b;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t cls = FrameClass(size);
  if (!kPoolFrames || cls > kClasses) {
    ::operator delete(frame);
    return;
  }
  g_freeFrames[cls] = new (frame) FreeBlock{g_freeFrames[cls]};
}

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
