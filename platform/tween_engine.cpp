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
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = _tweens[i].get();
    if (!tween || tween->_createdFrame >= frame) continue;
    float dt = tween->_unscaled ? unscaledDelta : scaledDelta;
    tween->Step(dt);
  }
  _advancing = false;
  std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) {
    return !t || t->_finished || t->_killed || t->TargetGone();
  });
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
