#pragma once
// Engine internal: the running routines, resumed in step 2 of the frame.

#include <memory>
#include <vector>

#include "platform/routine.h"

namespace platform {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  // Runs the routine's body up to its first wait and keeps it if it has not finished.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAllOf(const Component& owner);
  // Resumes each routine whose wait is over (never one whose wait began in this frame).
  void ResumeReady();
  int RunningCount() const;
  // Seconds of real time until a routine next resumes by itself: 0 when one waits a frame, the
  // nearest timed wait otherwise, kNothingDue without any (a wait on a condition or on another
  // routine is a wait on the world). `timeScale` turns scaled time into real.
  double SecondsUntilDue(float timeScale) const;
  // Called by the world each frame, before anything can start or resume a routine.
  void SetClock(long long frame, double time, double realTime) {
    _context.frame = frame;
    _context.time = time;
    _context.realTime = realTime;
  }

 private:
  using Slot = RoutineSlot;
  // Entry `index` of the list, counting on into the routines started during the walk.
  Slot& SlotAt(size_t index) { return index < _slots.size() ? _slots[index] : _fresh[index - _slots.size()]; }
  RoutineState& StateAt(size_t index) {
    return index < _states.size() ? *_states[index] : *_freshStates[index - _states.size()];
  }
  size_t Count() const { return _slots.size() + _fresh.size(); }
  void Finish(size_t slot);
  void Run(size_t slot, long long frame);
  // The wait the body that has just suspended began; the context reads Frame again afterwards.
  RoutineState::Wait TakeWait() {
    const RoutineState::Wait wait = _context.outcome.wait;
    if (wait != RoutineState::Wait::Frame) [[unlikely]]
      _context.outcome.wait = RoutineState::Wait::Frame;
    return wait;
  }
  [[gnu::noinline]] void ResumeWalked(size_t slot);
  [[gnu::noinline]] void AfterWalkedBody(size_t slot);
  [[gnu::noinline]] bool OtherWaitOver(size_t slot);
  void Compact();

  World& _world;
  RoutineContext _context;
  bool _anyEnded = false;  // some entry waits to be compacted out of the list
  std::vector<Slot> _slots;
  std::vector<std::shared_ptr<RoutineState>> _states;
  // Routines started while the walk runs wait here until it ends, so that the walk's list never
  // moves under it (it keeps its place in the list across each body instead of looking it up).
  std::vector<Slot> _fresh;
  std::vector<std::shared_ptr<RoutineState>> _freshStates;
  bool _walking = false;
  // The entry whose body the walk is running (its body is on the stack: ending it waits until the
  // body has suspended), or null. The list does not move while the walk runs.
  Slot* _walkSlot = nullptr;
};

}  // namespace platform
