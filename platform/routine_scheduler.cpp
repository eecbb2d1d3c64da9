#include "platform/routine_scheduler.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/world.h"

namespace platform {

namespace {

// Times are compared with a margin far below one frame, so that 30 frames of 1/60 s make 0.5 s.
constexpr double kTimeEpsilon = 1e-6;

// Ends a routine: its frame goes unless its body is on the stack (then whoever resumed it drops
// the frame once it returns).
void Finish(RoutineState& s) {
  // The predicate is left alone here: it may be the very call that is stopping this routine.
  s.finished = true;
  if (!s.executing && s.handle) {
    Routine::Handle h = s.handle;
    s.handle = {};
    h.destroy();
  }
}

// Runs the body up to its next wait; ends the routine when the body returns or was stopped.
void RunBody(RoutineState& s) {
  s.executing = true;
  s.wait = RoutineState::Wait::None;
  s.handle.resume();
  s.executing = false;
  if (s.finished || s.handle.done()) Finish(s);
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : _running)
    if (!s->finished) Finish(*s);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::shared_ptr<RoutineState> state = h.promise().state;
  state->handle = h;
  state->owner = &owner;
  state->world = &_world;
  state->frameStarted = _world.FrameCount();
  _running.push_back(state);
  RunBody(*state);
  return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (handle.State() && !handle.State()->finished) Finish(*handle.State());
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  for (size_t i = 0; i < _running.size(); ++i) {
    RoutineState& s = *_running[i];
    if (s.owner == &owner && !s.finished) Finish(s);
  }
}

void RoutineScheduler::ResumeReady() {
  const long long frame = _world.FrameCount();
  bool anyFinished = false;
  // Routines started while this walk runs are appended and checked too, but their first wait
  // began in this frame, so none of them resumes before the next one.
  for (size_t i = 0; i < _running.size(); ++i) {
    RoutineState* s = _running[i].get();
    if (s->finished) {
      anyFinished = true;
      continue;
    }
    if (s->frameStarted >= frame || s->executing) continue;
    bool ready = false;
    switch (s->wait) {
      case RoutineState::Wait::Frame:
      case RoutineState::Wait::None:
        ready = true;
        break;
      case RoutineState::Wait::Scaled:
        ready = _world.Time() + kTimeEpsilon >= s->resumeAt;
        break;
      case RoutineState::Wait::Realtime:
        ready = _world.UnscaledTime() + kTimeEpsilon >= s->resumeAt;
        break;
      case RoutineState::Wait::Until:
        ready = !s->until || s->until();
        break;
      case RoutineState::Wait::Other:
        ready = !s->waitingOn || s->waitingOn->finished;
        break;
    }
    // The predicate may have stopped this routine.
    if (!ready || s->finished) continue;
    if (s->wait == RoutineState::Wait::Until) s->until = nullptr;
    s->waitingOn.reset();
    RunBody(*s);
    if (s->finished) anyFinished = true;
  }
  if (anyFinished) {
    std::erase_if(_running, [](const std::shared_ptr<RoutineState>& s) {
      if (!s->finished) return false;
      s->until = nullptr;
      s->waitingOn.reset();
      return true;
    });
  }
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(std::count_if(_running.begin(), _running.end(),
                                        [](const std::shared_ptr<RoutineState>& s) { return !s->finished; }));
}

}  // namespace platform
