#include "platform/tween_engine.h"

#include <algorithm>
#include <iterator>

#include "platform/component.h"
#include "platform/node.h"

namespace platform {

namespace {

// The eased value as Evaluate gives it, with the commonest curves inline: a walk over tweens of
// one curve then costs no call and a well-predicted branch.
[[gnu::always_inline]] inline float EaseInLoop(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return EaseOutQuad(t);
    case Ease::InQuad: return EaseInQuad(t);
    case Ease::OutCubic: return EaseOutCubic(t);
    case Ease::InCubic: return EaseInCubic(t);
    default: return Evaluate(ease, t);
  }
}

}  // namespace

TweenEngine::TweenEngine(World& world) : _world(world) {
  // Room for every tween a screen runs at once, so that starting one in a frame never grows a list.
  constexpr size_t kRoom = 64;
  _tweens.reserve(kRoom);
  _pending.reserve(kRoom);
  _dying.reserve(kRoom);
}

TweenEngine::~TweenEngine() {
  _tweens.clear();
  _pending.clear();
}

Tween& TweenEngine::Add(std::unique_ptr<Tween> tween) {
  Tween& ref = *tween;
  // It joins the list when the next walk begins, so it never advances in the frame it was made,
  // and the list never changes under the walk.
  _pending.push_back(std::move(tween));
  return ref;
}

void TweenEngine::JoinPending() {
  for (auto& t : _pending) _tweens.push_back(std::move(t));
  _pending.clear();
}

std::unique_ptr<Tween> TweenEngine::Adopt(Tween& tween) {
  // Looked for from the newest: a sequence mostly takes a tween made just before.
  auto is = [&](const std::unique_ptr<Tween>& t) { return t.get() == &tween; };
  if (auto it = std::find_if(_pending.rbegin(), _pending.rend(), is); it != _pending.rend()) {
    std::unique_ptr<Tween> owned = std::move(*it);
    _pending.erase(std::next(it).base());
    return owned;
  }
  if (auto it = std::find_if(_tweens.rbegin(), _tweens.rend(), is); it != _tweens.rend()) {
    // The slot stays, empty, so that a walk under way keeps its indices; compacting drops it.
    _needsCompact = true;
    return std::move(*it);
  }
  return nullptr;
}

void TweenEngine::Advance(float scaledDelta, float unscaledDelta, long long frame) {
  JoinPending();
  const size_t count = _tweens.size();
  // Only a frame in which some tween ended (or was moved into a sequence) pays for compacting.
  bool anyEnded = _needsCompact;
  // Tweens made during the walk wait in _pending, so the list does not move while it runs.
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = _tweens[i].get();
    if (!tween) {
      anyEnded = true;
      continue;
    }
    if (tween->_createdFrame >= frame) continue;
    float dt = tween->_unscaled ? unscaledDelta : scaledDelta;
    // The common case is handled here, in the loop: a running tween whose time is not used up.
    if (tween->_begun && !tween->_finished && !tween->_killed && dt > 0.0f &&
        tween->_delayElapsed >= tween->_delay && !tween->TargetGone()) {
      const double elapsed = tween->_elapsed + dt;
      if (elapsed + Tween::kTimeEpsilon < tween->_duration) {
        tween->_elapsed = elapsed;
        float t = static_cast<float>(elapsed) / tween->_duration;
        if (tween->_loopType == LoopType::Yoyo && (tween->_completedLoops % 2) == 1) t = 1.0f - t;
        tween->Apply(tween->_curve ? tween->_curve->Evaluate(t) : EaseInLoop(tween->_ease, t));
        if (tween->_killed || tween->_finished) anyEnded = true;
        continue;
      }
    }
    if (!tween->Step(dt)) anyEnded = true;
  }
  if (anyEnded) Compact();
}

void TweenEngine::Compact() {
  _needsCompact = false;
  size_t kept = 0;
  for (size_t i = 0; i < _tweens.size(); ++i) {
    std::unique_ptr<Tween>& t = _tweens[i];
    if (!t) continue;
    if (t->_finished || t->_killed || t->TargetGone()) {
      _dying.push_back(std::move(t));
      continue;
    }
    if (kept != i) _tweens[kept] = std::move(t);
    ++kept;
  }
  _tweens.resize(kept);
  // Dropped only now that the list is whole again: a destructor may make new tweens.
  _dying.clear();
}

double TweenEngine::SecondsUntilDue(float timeScale) const {
  double due = kNothingDue;
  for (auto* list : {&_tweens, &_pending})
    for (const auto& t : *list) {
      if (!t || !t->IsActive()) continue;
      if (!(t->_delayElapsed < t->_delay)) return 0.0;
      const double left = t->_delay - t->_delayElapsed;
      if (t->_unscaled) due = std::min(due, left);
      else if (timeScale > 0.0f) due = std::min(due, left / timeScale);
    }
  return due;
}

int TweenEngine::RunningCount() const {
  int n = 0;
  for (auto* list : {&_tweens, &_pending})
    for (const auto& t : *list)
      if (t && t->IsActive()) ++n;
  return n;
}

}  // namespace platform
