#include "platform/routine_scheduler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/block_pool.h"
#include "platform/component.h"
#include "platform/world.h"

namespace platform {

namespace {

// Times are compared with a margin far below one frame, so that 30 frames of 1/60 s make 0.5 s.
constexpr double kTimeEpsilon = 1e-6;
// The gate of an entry whose body runs inside its start, and of one that has ended: no frame
// reaches either, so the walk skips both with the one test it makes anyway. (The entry the walk
// is running is known by its place instead, which saves marking and unmarking it.)
constexpr long long kRunning = std::numeric_limits<long long>::max();
constexpr long long kEnded = kRunning - 1;
// Added to the start frame of a wait that is not a one-frame one: no frame reaches it either.
constexpr long long kOtherWait = 1LL << 62;

// The two bytes of an outcome as one number (compiled to a single load).
uint16_t Bits(const RoutineOutcome& outcome) {
  uint16_t bits;
  std::memcpy(&bits, &outcome, sizeof bits);
  return bits;
}

// The gate of a wait of kind `wait` begun in `frame`.
long long GateOf(RoutineState::Wait wait, long long frame) {
  return wait == RoutineState::Wait::Frame ? frame : kOtherWait + frame;
}

}  // namespace

RoutineScheduler::RoutineScheduler(World& world) : _world(world) {
  // Room for every routine a screen runs at once, so that starting one in a frame never grows a list.
  constexpr size_t kRoom = 64;
  _slots.reserve(kRoom);
  _states.reserve(kRoom);
  _fresh.reserve(kRoom);
  _freshStates.reserve(kRoom);
}

RoutineScheduler::~RoutineScheduler() {
  for (size_t i = 0; i < _slots.size(); ++i)
    if (_slots[i].handle) Finish(i);
  // Two routines left waiting on each other hold each other's state: let go of the waits so that
  // neither state outlives the scheduler.
  for (auto& state : _states) {
    state->until = nullptr;
    state->waitingOn.reset();
  }
}

// Ends a routine: its frame goes unless its body is on the stack (then Run, or the walk, drops the
// frame once the body has returned to it).
void RoutineScheduler::Finish(size_t index) {
  Slot& slot = SlotAt(index);
  RoutineState& state = StateAt(index);
  state.finished = true;
  slot.stopped = true;
  _anyEnded = true;
  if (&slot == _walkSlot) {
    _context.outcome.walkedStopped = true;  // the walk ends it once the body has suspended
    return;
  }
  if (slot.gate == kRunning || !slot.handle) return;
  slot.gate = kEnded;
  Routine::Handle h = slot.handle;
  slot.handle = {};
  // Destroying the frame runs its locals' destructors, which may start routines: `slot` is not
  // touched after this.
  h.destroy();
}

// Runs the body up to its next wait and records that wait; ends the routine when the body returns
// or was stopped.
[[gnu::always_inline]] inline void RoutineScheduler::Run(size_t index, long long frame) {
  Routine::Handle h = SlotAt(index).handle;
  SlotAt(index).gate = kRunning;
  h.resume();
  const RoutineState::Wait next = TakeWait();
  Slot& slot = SlotAt(index);  // the body may have started routines and moved the list
  if (slot.stopped || next == RoutineState::Wait::Ended) {
    slot.gate = kEnded;
    Finish(index);
    return;
  }
  // Whatever the body waits on now began in this frame.
  slot.wait = next;
  slot.resumeAt = _context.resumeAt;
  slot.gate = GateOf(next, frame);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // From the block pool, as the routine's frame is: starting a routine asks nothing of the heap.
  auto state = std::allocate_shared<RoutineState>(BlockAllocator<RoutineState>{});
  const size_t index = Count();
  state->owner = &owner;
  state->slot = static_cast<uint32_t>(index);
  h.promise().state = state.get();
  h.promise().context = &_context;
  Slot slot;
  slot.handle = h;
  slot.gate = kRunning;
  if (_walking) {
    _fresh.push_back(slot);
    _freshStates.push_back(state);
  } else {
    _slots.push_back(slot);
    _states.push_back(state);
  }
  Run(index, _context.frame);
  return RoutineHandle(std::move(state));
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  RoutineState* state = handle.State().get();
  if (!state || state->finished) return;
  if (state->slot < Count() && &StateAt(state->slot) == state) Finish(state->slot);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  for (size_t i = 0; i < Count(); ++i)
    if (!SlotAt(i).stopped && StateAt(i).owner == &owner) Finish(i);
}

void RoutineScheduler::ResumeReady() {
  const long long frame = _context.frame;
  const double now = _context.time + kTimeEpsilon;
  const double nowReal = _context.realTime + kTimeEpsilon;
  // Routines started while this walk runs are appended after `count`: their first wait began in
  // this frame, so none of them would resume before the next one anyway.
  const size_t count = _slots.size();
  // Started routines go to _fresh until the walk ends, so `slots` stays where it is.
  _walking = true;
  Slot* const slots = _slots.data();
  Slot* const end = slots + count;
  for (Slot* slot = slots; slot != end; ++slot) {
    // The one-frame wait is the straight path: resuming it costs little more than the call into
    // the body. The others are tested and run apart.
    const long long gate = slot->gate;
    if (gate >= frame) [[unlikely]] {
      // Skips a one-frame wait begun in this frame, a routine that has ended (or whose body is on
      // the stack) and any other wait begun in this frame: all of them lie outside
      // [kOtherWait, kOtherWait + frame), which one unsigned test tells.
      if (static_cast<unsigned long long>(gate - kOtherWait) >= static_cast<unsigned long long>(frame)) continue;
      const RoutineState::Wait wait = slot->wait;
      if (wait == RoutineState::Wait::Scaled) {
        if (now < slot->resumeAt) continue;
      } else if (wait == RoutineState::Wait::Realtime) {
        if (nowReal < slot->resumeAt) continue;
      } else if (!OtherWaitOver(static_cast<size_t>(slot - slots))) {
        continue;
      }
      ResumeWalked(static_cast<size_t>(slot - slots));
      continue;
    }
    // Run, with the entry kept in hand across the body. Its gate stays as it is: it is below this
    // frame, and the walk does not come back to it before the next one.
    Routine::Handle h = slot->handle;
    _walkSlot = slot;
    h.resume();
    // A new one-frame wait after a one-frame wait, and no stop, changes nothing in the entry.
    if (Bits(_context.outcome) != Bits(RoutineOutcome{})) [[unlikely]]
      AfterWalkedBody(static_cast<size_t>(slot - slots));
    // _walkSlot still names this entry: only a condition or a finished wait's captures (in
    // OtherWaitOver) can run before the next body, and that clears it first.
  }
  _walkSlot = nullptr;
  _walking = false;
  // The routines started during the walk join the list at the indices they were given.
  if (!_fresh.empty()) {
    _slots.insert(_slots.end(), _fresh.begin(), _fresh.end());
    for (auto& state : _freshStates) _states.push_back(std::move(state));
    _fresh.clear();
    _freshStates.clear();
  }
  if (_anyEnded) Compact();
}

// Resumes the walk's entry `index`, whose wait (not a one-frame one) is over.
void RoutineScheduler::ResumeWalked(size_t index) {
  Slot& slot = _slots[index];
  Routine::Handle h = slot.handle;
  _walkSlot = &slot;
  h.resume();
  AfterWalkedBody(index);
}

// Records what the body the walk has just run waits on now (when it is not a one-frame wait after
// a one-frame wait), or ends the routine if it has returned or was stopped.
void RoutineScheduler::AfterWalkedBody(size_t index) {
  Slot& slot = _slots[index];
  const RoutineState::Wait next = _context.outcome.wait;
  _context.outcome = RoutineOutcome{};
  if (slot.stopped || next == RoutineState::Wait::Ended) {
    _walkSlot = nullptr;  // the body has suspended or returned: its frame may go now
    Finish(index);
    return;
  }
  slot.wait = next;
  slot.gate = GateOf(next, _context.frame);
  if (next == RoutineState::Wait::Scaled || next == RoutineState::Wait::Realtime) slot.resumeAt = _context.resumeAt;
}

// A wait on a condition or on another routine: true when it is over (and lets go of what it held).
bool RoutineScheduler::OtherWaitOver(size_t index) {
  // What runs here (the condition, the captures it lets go) may stop the routine walked last,
  // whose body is no longer on the stack.
  _walkSlot = nullptr;
  RoutineState* state = _states[index].get();
  if (_slots[index].wait == RoutineState::Wait::Until) {
    // The predicate may start or stop routines (this one included): no reference into the list is
    // held across it.
    if (state->until && !state->until()) return false;
    if (_slots[index].stopped) return false;
    // The wait is over: let go of what it held before the body moves on.
    state->until = nullptr;
    return true;
  }
  if (state->waitingOn && !state->waitingOn->finished) return false;
  state->waitingOn.reset();
  return true;
}

void RoutineScheduler::Compact() {
  _anyEnded = false;
  // What the ended routines still hold (a condition's captures, another routine's state) is let
  // go only once the list is whole again: their destructors may start or stop routines.
  std::vector<Callback<bool()>, BlockAllocator<Callback<bool()>>> conditions;
  std::vector<std::shared_ptr<RoutineState>, BlockAllocator<std::shared_ptr<RoutineState>>> awaited;
  size_t kept = 0;
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (_slots[i].stopped && !_slots[i].handle) {
      RoutineState& state = *_states[i];
      if (state.until) conditions.push_back(std::move(state.until));
      state.until = nullptr;
      if (state.waitingOn) awaited.push_back(std::move(state.waitingOn));
      continue;
    }
    if (kept != i) {
      _slots[kept] = _slots[i];
      _states[kept] = std::move(_states[i]);
      _states[kept]->slot = static_cast<uint32_t>(kept);
    }
    ++kept;
  }
  _slots.resize(kept);
  _states.resize(kept);
}

double RoutineScheduler::SecondsUntilDue(float timeScale) const {
  double due = kNothingDue;
  for (const Slot* list : {_slots.data(), _fresh.data()}) {
    const size_t n = list == _slots.data() ? _slots.size() : _fresh.size();
    for (size_t i = 0; i < n; ++i) {
      const Slot& s = list[i];
      if (s.stopped || !s.handle) continue;
      switch (s.wait) {
        case RoutineState::Wait::Frame:
        case RoutineState::Wait::None:
          return 0.0;
        case RoutineState::Wait::Scaled:
          if (timeScale > 0.0f) due = std::min(due, std::max(0.0, s.resumeAt - _context.time) / timeScale);
          break;
        case RoutineState::Wait::Realtime:
          due = std::min(due, std::max(0.0, s.resumeAt - _context.realTime));
          break;
        default:
          break;
      }
    }
  }
  return due;
}

int RoutineScheduler::RunningCount() const {
  auto running = [](const Slot& s) { return !s.stopped; };
  return static_cast<int>(std::count_if(_slots.begin(), _slots.end(), running) +
                          std::count_if(_fresh.begin(), _fresh.end(), running));
}

}  // namespace platform
