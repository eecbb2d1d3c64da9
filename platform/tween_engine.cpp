#include "platform/tween_engine.h"

#include <algorithm>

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

TweenEngine::~TweenEngine() {
  // The tweens go first, while the list is whole: a sequence's float tweens release their entries.
  for (auto& t : _owned)
    if (t) t->_slot = Tween::kNoSlot;
  _owned.clear();
  _pending.clear();
}

Tween& TweenEngine::Add(std::unique_ptr<Tween> tween) {
  Tween& ref = *tween;
  // It joins the list when the next walk begins, so it never advances in the frame it was made,
  // and the list never moves under a setter that is running.
  _pending.push_back(std::move(tween));
  return ref;
}

void TweenEngine::JoinPending() {
  for (auto& t : _pending) {
    Entry entry;
    if (t->_isFloat) {
      entry.target = t->_target;
      auto& f = static_cast<FloatTween&>(*t);
      entry.setter = std::move(f._setter);
      f._setter = nullptr;
    }
    t->_slot = static_cast<uint32_t>(_entries.size());
    _entries.push_back(std::move(entry));
    _objects.push_back(t.get());
    _owned.push_back(std::move(t));
  }
  _pending.clear();
}

std::unique_ptr<Tween> TweenEngine::Adopt(Tween& tween) {
  if (tween._slot == Tween::kNoSlot) {
    auto it = std::find_if(_pending.begin(), _pending.end(), [&](const auto& t) { return t.get() == &tween; });
    if (it == _pending.end()) return nullptr;
    std::unique_ptr<Tween> owned = std::move(*it);
    _pending.erase(it);
    return owned;
  }
  const uint32_t slot = tween._slot;
  TakeBack(slot);
  std::unique_ptr<Tween> owned = std::move(_owned[slot]);
  if (!owned) return nullptr;
  Entry& entry = _entries[slot];
  if (tween._isFloat) {
    // The setter stays where it is (it may be the one running now); the entry goes with the tween.
    entry.mode = Mode::Adopted;
  } else {
    entry.mode = Mode::Dead;
    _objects[slot] = nullptr;
    tween._slot = Tween::kNoSlot;
    _needsCompact = true;
  }
  return owned;
}

void TweenEngine::Release(uint32_t slot) {
  Entry& entry = _entries[slot];
  entry.mode = Mode::Dead;
  entry.setter = nullptr;
  _objects[slot] = nullptr;
  _needsCompact = true;
}

void TweenEngine::TakeBack(uint32_t slot) {
  Entry& entry = _entries[slot];
  if (entry.mode != Mode::Float) return;
  _objects[slot]->_elapsed = entry.elapsed;
  entry.mode = Mode::Object;
}

void TweenEngine::MaybeRunFromEntry(uint32_t slot) {
  auto& f = static_cast<FloatTween&>(*_objects[slot]);
  const bool backwards = f._loopType == LoopType::Yoyo && (f._completedLoops % 2) == 1;
  if (!f._begun || f._finished || f._killed || f._inSequence || f._curve || backwards ||
      f._delayElapsed < f._delay || f.TargetGone())
    return;
  Entry& entry = _entries[slot];
  entry.elapsed = f._elapsed;
  entry.duration = f._duration;
  entry.from = f._from;
  entry.to = f._to;
  entry.ease = f._ease;
  entry.unscaled = f._unscaled;
  entry.mode = Mode::Float;
}

void TweenEngine::Advance(float scaledDelta, float unscaledDelta, long long frame) {
  JoinPending();
  const size_t count = _entries.size();
  // Only a frame in which some tween ended (or was moved into a sequence) pays for compacting.
  bool anyEnded = _needsCompact;
  // Tweens made during the walk wait in _pending, so the list does not move while it runs.
  Entry* entries = _entries.data();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = entries[i];
    if (entry.mode == Mode::Float) {
      const float dt = entry.unscaled ? unscaledDelta : scaledDelta;
      if (dt > 0.0f && entry.target) {
        const double elapsed = entry.elapsed + dt;
        if (elapsed + Tween::kTimeEpsilon < entry.duration) {
          entry.elapsed = elapsed;
          const float t = static_cast<float>(elapsed) / entry.duration;
          if (entry.setter) entry.setter(Lerp(entry.from, entry.to, EaseInLoop(entry.ease, t)));
          // The setter may have killed or changed this tween: it then left the entry.
          if (entry.mode != Mode::Float) anyEnded = true;
          continue;
        }
      }
      // Its time is up, its target gone or time stands still: the tween object takes over.
      TakeBack(static_cast<uint32_t>(i));
    }
    if (entry.mode != Mode::Object) {
      if (entry.mode == Mode::Dead) anyEnded = true;
      continue;
    }
    Tween* tween = _owned[i].get();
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
        if (tween->_killed || tween->_finished) {
          anyEnded = true;
        } else if (tween->_isFloat && entry.mode == Mode::Object) {
          MaybeRunFromEntry(static_cast<uint32_t>(i));
        }
        continue;
      }
    }
    if (!tween->Step(dt)) {
      anyEnded = true;
    } else if (tween->_isFloat && entry.mode == Mode::Object) {
      MaybeRunFromEntry(static_cast<uint32_t>(i));
    }
  }
  if (anyEnded) Compact();
}

void TweenEngine::Compact() {
  _needsCompact = false;
  size_t kept = 0;
  for (size_t i = 0; i < _entries.size(); ++i) {
    Tween* t = _objects[i];
    const Mode mode = _entries[i].mode;
    bool keep = false;
    if (t && mode == Mode::Adopted) {
      keep = true;
    } else if (t && mode != Mode::Dead && _owned[i]) {
      keep = !(t->_finished || t->_killed || t->TargetGone());
    }
    if (!keep) {
      if (_owned[i]) {
        _owned[i]->_slot = Tween::kNoSlot;
        _dying.push_back(std::move(_owned[i]));
      }
      continue;
    }
    if (kept != i) {
      _entries[kept] = std::move(_entries[i]);
      _owned[kept] = std::move(_owned[i]);
      _objects[kept] = t;
      t->_slot = static_cast<uint32_t>(kept);
    }
    ++kept;
  }
  _entries.resize(kept);
  _owned.resize(kept);
  _objects.resize(kept);
  // Dropped only now that the list is whole again: a sequence going releases its tweens' entries,
  // and a destructor may make new tweens.
  _dying.clear();
}

int TweenEngine::RunningCount() const {
  int n = 0;
  for (auto* list : {&_owned, &_pending})
    for (const auto& t : *list)
      if (t && t->IsActive()) ++n;
  return n;
}

}  // namespace platform
