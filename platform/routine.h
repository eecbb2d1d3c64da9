#pragma once
// Routines: C++20 coroutines that script behaviour over several frames.
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5f);
//     co_await WaitUntil([this] { return _ready; });
//     co_await NextFrame();
//   }
//   _blink = StartRoutine(Blink());
//
// A routine is resumed in step 2 of the frame (before input); a wait never resumes in the frame in
// which it began. `co_await otherHandle` waits until another routine has finished.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/callback.h"
#include "platform/coroutine.h"

namespace platform {

class World;
class Component;
class RoutineScheduler;
struct RoutineState;

// What a suspended routine waits for.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
// A condition is read each frame the world runs; a world at rest runs again only once something
// happens (input, a timed wait, a tween), so a condition must turn on what the game does, never on
// the clock alone (wait on seconds for that).
struct WaitUntil {
  Callback<bool()> predicate;
  explicit WaitUntil(Callback<bool()> p) : predicate(std::move(p)) {}
};
struct NextFrame {};

class RoutineHandle;

// The coroutine object; move-only. Hand it to Component::StartRoutine.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Releases ownership of the coroutine frame (used by the scheduler).
  Handle Release() {
    Handle h = _handle;
    _handle = {};
    return h;
  }

 private:
  Handle _handle{};
};

// What the handles know of one routine; shared by the scheduler and the handles. The wait in
// progress and its timing live in the scheduler's own compact list (so that checking a thousand
// waiting routines walks contiguous memory); only the rarely used parts of a wait live here.
struct RoutineState {
  Component* owner = nullptr;
  bool finished = false;
  // Ended: the body has returned (written by the routine itself as it finishes).
  enum class Wait : uint8_t { None, Frame, Scaled, Realtime, Until, Other, Ended };
  Callback<bool()> until;                   // for Until
  std::shared_ptr<RoutineState> waitingOn;  // for co_await of another routine
  uint32_t slot = 0;                        // index in the scheduler's list while running
};

// Engine internal: one running routine's entry in the scheduler's compact list. Checking whether
// a wait is over reads only this entry, so a thousand waiting routines walk contiguous memory.
struct RoutineSlot {
  Routine::Handle handle{};  // empty once finished
  double resumeAt = 0.0;       // Scaled / Realtime
  // The walk's first test, and for a one-frame wait its only one: the entry is resumed when this
  // is below the frame. For a one-frame wait it is the frame the wait began in; for the others,
  // that frame plus a large offset (they are tested apart); past every frame while the body runs
  // inside its start and once the routine has ended. A wait never resumes in the frame it began,
  // but only a routine started before the walk of that frame needs the frame for this: the walk
  // passes each entry once, so a wait begun in it is not looked at again before the next frame.
  long long gate = 0;
  RoutineState::Wait wait = RoutineState::Wait::None;
  bool stopped = false;
};

// Engine internal: what the body that has just run leaves for the scheduler, in two bytes that the
// walk reads as one: nothing to do when they read {Frame, false}.
struct RoutineOutcome {
  RoutineState::Wait wait = RoutineState::Wait::Frame;  // the wait it has begun, or Ended
  bool walkedStopped = false;  // the routine the walk is running was stopped while its body ran
};
static_assert(sizeof(RoutineOutcome) == 2);

// Engine internal: the frame's clock as the waits read it, and the wait that the routine now
// running has just begun. The body writes its wait here, in one place that stays in cache, and the
// scheduler copies it into the routine's entry once the body has suspended (a routine started by
// the body copies its own wait before the body goes on, so the two never mix). Between bodies it
// always reads Frame: the scheduler puts it back after each body that left anything else, so the
// one-frame wait, by far the most common, writes nothing at all.
struct RoutineContext {
  long long frame = 0;
  double time = 0.0;
  double realTime = 0.0;
  RoutineOutcome outcome;
  double resumeAt = 0.0;
};

// A handle to a started routine; empty when none was started. Copies refer to the same routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : _state(std::move(s)) {}
  // True while the routine has neither finished nor been stopped.
  bool Running() const { return _state && !_state->finished; }
  explicit operator bool() const { return _state != nullptr; }
  void Reset() { _state.reset(); }
  const std::shared_ptr<RoutineState>& State() const { return _state; }
  bool operator==(const RoutineHandle& o) const { return _state == o._state; }

 private:
  std::shared_ptr<RoutineState> _state;
};

struct Routine::promise_type {
  // Both set when started. The scheduler keeps the state for as long as the frame lives, so the
  // frame holds it without owning it (and has nothing to let go of when it ends).
  RoutineState* state = nullptr;
  RoutineContext* context = nullptr;
  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  // Frames come from the block pool in whole cache lines, so that the frames of routines started
  // one after the other lie side by side and each small one fills a single cache line.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;
  co::suspend_always initial_suspend() noexcept { return {}; }
  co::suspend_always final_suspend() noexcept {
    // Tells the scheduler at once, in the place it reads next anyway, that the body is done.
    if (context) context->outcome.wait = RoutineState::Wait::Ended;
    return {};
  }
  void return_void() {}
  void unhandled_exception();

  // The waits that always suspend: nothing to keep in the frame for them.
  using Suspend = co::suspend_always;
  // Awaiting another routine, which may not wait at all.
  struct Awaiter {
    bool ready = false;  // true: no wait at all (awaiting a routine that has already finished)
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Handle) const noexcept {}
    void await_resume() const noexcept {}
  };
  Suspend await_transform(WaitForSeconds w) {
    context->outcome.wait = RoutineState::Wait::Scaled;
    context->resumeAt = context->time + static_cast<double>(w.seconds);
    return {};
  }
  Suspend await_transform(WaitForSecondsRealtime w) {
    context->outcome.wait = RoutineState::Wait::Realtime;
    context->resumeAt = context->realTime + static_cast<double>(w.seconds);
    return {};
  }
  // The context already reads Frame (see RoutineContext).
  Suspend await_transform(NextFrame) { return {}; }
  Suspend await_transform(WaitUntil w);
  Awaiter await_transform(const RoutineHandle& other);
};

}  // namespace platform
