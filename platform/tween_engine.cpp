#include "platform/tween_engine.h"

#include <algorithm>

namespace platform {


Tween& TweenEngine::Add(std::unique_ptr<Tween> tween) {
  Tween& ref = *tween;
  // Made during the walk: it joins after it, so it never advances in the frame it was made.
  (_advancing ? _added : _tweens).push_back(std::move(tween));
  return ref;
}

std::unique_ptr<Tween> TweenEngine::Adopt(Tween& tween) {
  for (auto* list : {&_tweens, &_added}) {
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& t) { return t.get() == &tween; });
    if (it == list->end()) continue;
    std::unique_ptr<Tween> owned = std::move(*it);
    // During the walk the slot stays (empty) so that the walk's indices hold; it is dropped after.
    if (!(_advancing && list == &_tweens)) list->erase(it);
    return owned;
  }
  return nullptr;
}

void TweenEngine::Advance(float scaledDelta, float unscaledDelta, long long frame) {
  _advancing = true;
  const size_t count = _tweens.size();
  // Only a frame in which some tween ended (or was moved into a sequence) pays for compacting.
  bool anyEnded = false;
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
        tween->Apply(tween->_curve ? tween->_curve->Evaluate(t) : Evaluate(tween->_ease, t));
        if (tween->_killed || tween->_finished) anyEnded = true;
        continue;
      }
    }
    if (!tween->Step(dt)) anyEnded = true;
  }
  _advancing = false;
  if (anyEnded) {
    std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) {
      return !t || t->_finished || t->_killed || t->TargetGone();
    });
  }
  if (!_added.empty()) {
    for (auto& t : _added) _tweens.push_back(std::move(t));
    _added.clear();
  }
}

int TweenEngine::RunningCount() const {
  int n = 0;
  for (auto* list : {&_tweens, &_added})
    for (const auto& t : *list)
      if (t && t->IsActive()) ++n;
  return n;
}

}  // namespace platform
