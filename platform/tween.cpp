/*
 * Drives animations from elapsed time. Step spends a frame's time on the delay and then on the
 * loops, and turns it into eased progress, which the subclass's Apply blends between the start
 * value captured by Begin and the target value. A Sequence is itself a tween whose progress is a
 * position on a timeline; GoTo calls Begin and Apply of its children directly and does not use
 * their Step. The factories hand each tween to the world's engine. Callbacks may kill tweens or
 * destroy nodes, so state is checked again after code that can run them.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/tween_engine.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace platform {

namespace {

float Clamp01(float v) {
  if (!(v > 0.0f)) return 0.0f;  // NaN reads as 0
  if (v > 1.0f) return 1.0f;
  return v;
}

}  // namespace

// A negative or NaN duration becomes 0. _hasTarget is kept beside the reference because an empty
// reference alone cannot tell a tween that never had a node from one whose node was destroyed.
Tween::Tween(World& world, Node* target, float duration)
    : _createdFrame(world.FrameCount()),
      _duration(duration > 0.0f ? duration : 0.0f),
      _hasTarget(target != nullptr),
      _target(target),
      _engine(&world.Tweens()) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  _ease = ease;
  // Eased prefers a curve when there is one, so the old curve has to go for the named ease to take
  // effect.
  _curve.reset();
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  _curve = std::make_unique<AnimationCurve>(std::move(curve));
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // A factory tween has already captured its start value by now. Clearing _begun makes Step
  // capture it again after the wait, but only while no time has been spent.
  _delay = seconds > 0.0f ? seconds : 0.0f;
  // The start value is taken when the delay has passed, not at creation.
  if (_delay > 0.0f && _delayElapsed == 0.0 && _elapsed == 0.0 && !_inSequence) _begun = false;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  _unscaled = unscaled;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1; 0 is raised to 1, so a tween plays at
  // least once.
  _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  _loopType = type;
  return *this;
}

Tween& Tween::OnComplete(Callback<void()> callback) {
  _onComplete = std::move(callback);
  return *this;
}

// Completing needs a living target; if it is gone, the tween is only marked killed and its
// callback does not run. A tween still in its delay captures its start value first, because Apply
// blends from it.
void Tween::Kill(bool complete) {
  if (_finished || _killed) return;
  if (!complete || TargetGone()) {
    _killed = true;
    return;
  }
  if (!_begun) {
    _begun = true;
    Begin();
  }
  // A back-and-forth tween with an even number of loops ends where it began.
  const bool endsAtStart = _loopType == LoopType::Yoyo && _loops > 0 && _loops % 2 == 0;
  Apply(Eased(endsAtStart ? 0.0f : 1.0f));
  _finished = true;
  if (_onComplete) {
    // Moved to a local so that a callback which sets a new OnComplete does not replace the
    // function being run. _finished is already set, so a Kill from inside returns at once.
    const Callback<void()> callback = std::move(_onComplete);
    callback();
  }
}

bool Tween::IsActive() const { return IsAlive() && !_finished && !_killed && !TargetGone(); }

float Tween::Eased(float linear) const { return _curve ? _curve->Evaluate(linear) : Evaluate(_ease, linear); }

void Tween::ApplyLinear(double t) {
  // The mirroring is done on linear time, before the easing, so the way back retraces the way out:
  // a quarter into a returning loop applies Eased(0.75).
  const bool backwards = _loopType == LoopType::Yoyo && (_completedLoops % 2) == 1;
  const float f = static_cast<float>(backwards ? 1.0 - t : t);
  Apply(Eased(f));
}

// Spends dt in order: first the delay, then as many loops as fit. On return dt holds what was not
// used, which is 0 while the tween still runs. A negative or NaN dt counts as no time.
bool Tween::Step(float& dt) {
  if (_finished || _killed) return false;
  if (TargetGone()) {
    _killed = true;
    return false;
  }
  double left = dt > 0.0f ? dt : 0.0;
  if (_delayElapsed < _delay) {
    const double wait = _delay - _delayElapsed;
    if (left + kTimeEpsilon < wait) {
      _delayElapsed += left;
      dt = 0.0f;
      return true;
    }
    _delayElapsed = _delay;
    // What is left after the wait goes to the animation in the same step: with a delay of 0.2 and
    // a dt of 0.5, 0.3 seconds remain.
    left = std::max(0.0, left - wait);
  }
  if (!_begun) {
    _begun = true;
    Begin();
  }
  for (;;) {
    const double remain = _duration - _elapsed;
    // With a duration of 0.5, 0.4 elapsed and 0.25 to spend, 0.1 finishes this loop and the next
    // round applies 0.15 / 0.5 = 0.3. A duration of 0 cannot enter this branch, so the division is
    // never by zero.
    if (left + kTimeEpsilon < remain) {
      _elapsed += left;
      ApplyLinear(_elapsed / _duration);
      dt = 0.0f;
      return !(_killed || _finished);
    }
    left = std::max(0.0, left - remain);
    _elapsed = _duration;
    ApplyLinear(1.0);
    // Something run by the apply (a sequence's callback) may have ended this tween or its target.
    if (_killed || _finished || TargetGone()) {
      // A vanished target turns into killed here, while a tween that was completed during the
      // apply stays finished.
      _killed = _killed || !_finished;
      dt = static_cast<float>(left);
      return false;
    }
    ++_completedLoops;
    // The endless count of -1 fails the first test, so such a tween ends only by Kill or with its
    // target.
    if (_loops >= 0 && _completedLoops >= _loops) {
      // Set before the callback, so the tween already reads as inactive inside it. No member is
      // read once the callback has run.
      _finished = true;
      dt = static_cast<float>(left);
      if (_onComplete) {
        const Callback<void()> callback = std::move(_onComplete);
        callback();
      }
      return false;
    }
    _elapsed = 0.0;
    // A back-and-forth loop needs no rewind: the next loop sets out from where this one ended.
    if (_loopType == LoopType::Restart) Rewind();
    // An endless loop of no length plays once per step instead of spinning for ever.
    if (_duration <= 0.0f) {
      dt = 0.0f;
      return true;
    }
  }
}

// --- sequences ---

Sequence::Sequence(World& world, Node* target) : Tween(world, target, 0.0f) { _ease = Ease::Linear; }

// Takes the tween over from the engine and places it at the current end of the timeline. Appending
// the sequence to itself, or a tween that is already in a sequence, changes nothing.
Sequence& Sequence::Append(Tween& tween) {
  if (&tween == this || tween._inSequence) return *this;
  std::unique_ptr<Tween> owned = _engine->Adopt(tween);
  if (!owned) return *this;
  owned->_inSequence = true;
  // It takes its start value when the timeline reaches it.
  owned->_begun = false;
  Item item;
  item.tween = owned.get();
  item.start = _duration;
  // The delay is part of the item: after 0.5 seconds of timeline, a tween with delay 0.1 and
  // duration 0.3 starts at 0.5, begins to move at 0.6 and brings the total to 0.9.
  item.duration = owned->_delay + owned->_duration;
  _duration = item.start + item.duration;
  _items.push_back(std::move(item));
  _owned.push_back(std::move(owned));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Item item;
  item.start = _duration;
  item.duration = seconds > 0.0f ? seconds : 0.0f;
  _duration = item.start + item.duration;
  _items.push_back(std::move(item));
  return *this;
}

// Takes no time on the timeline. Callbacks at the same position run in the order they were
// appended.
Sequence& Sequence::AppendCallback(Callback<void()> callback) {
  Item item;
  item.start = _duration;
  item.callback = std::move(callback);
  _items.push_back(std::move(item));
  return *this;
}

// Nothing to capture: each child takes its own start value when GoTo reaches it.
void Sequence::Begin() {}

void Sequence::Apply(float p) { GoTo(p * _duration); }

// Goes from last to first, so that where several children animate one property, the earliest start
// value is written last and stays. Callbacks are armed again but not run. The children stay begun,
// so a new loop uses the start values of the first pass.
void Sequence::Rewind() {
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    it->fired = false;
    Tween* tw = it->tween;
    if (tw && tw->_begun && !tw->_killed && !tw->TargetGone()) tw->Apply(tw->Eased(0.0f));
  }
  _lastP = 0.0f;
}

// Forward moves apply children in order and fire callbacks; backward moves only undo and arm them
// again. In a back-and-forth sequence the callbacks therefore run on the way out, not on the way
// back.
void Sequence::GoTo(float pos) {
  const float last = _lastP;
  _lastP = pos;
  if (pos >= last) {
    // Indexed, with the size read anew each round, because a callback may append and so move the
    // items in memory. For the same reason `item` is not used after a callback has run.
    for (size_t i = 0; i < _items.size(); ++i) {
      if (_killed || _finished || TargetGone()) return;
      Item& item = _items[i];
      if (!item.tween) {
        if (item.callback && !item.fired && pos >= item.start) {
          item.fired = true;
          auto callback = item.callback;  // the callback may append to this sequence
          callback();
        }
        continue;
      }
      Tween& tw = *item.tween;
      if (tw._killed || tw.TargetGone()) continue;
      const float begin = item.start + tw._delay;
      const float end = item.start + item.duration;
      if (pos < begin) continue;
      if (!tw._begun) {
        tw._begun = true;
        tw.Begin();
      }
      if (end < last && item.fired) continue;  // passed before, already left at its end
      // A child that moves from 0.6 to 0.9 is at 0.15 / 0.3 = 0.5 when pos is 0.75. A step that
      // jumps past the end still applies exactly 1, and a child of no length is complete as soon
      // as it is reached.
      const float local = pos >= end ? 1.0f : (tw._duration > 0.0f ? Clamp01((pos - begin) / tw._duration) : 1.0f);
      tw.Apply(tw.Eased(local));
      if (local >= 1.0f && !item.fired) {
        item.fired = true;
        if (tw._onComplete) {
          const Callback<void()> callback = tw._onComplete;  // copied: it runs again on the next loop
          callback();
        }
      }
    }
  } else {
    // Last to first, as in Rewind, so that the earlier child has the final word on a shared
    // property.
    for (size_t n = _items.size(); n-- > 0;) {
      if (_killed || _finished || TargetGone()) return;
      Item& item = _items[n];
      if (!item.tween) {
        if (pos < item.start) item.fired = false;
        continue;
      }
      Tween& tw = *item.tween;
      if (tw._killed || tw.TargetGone() || !tw._begun) continue;
      const float begin = item.start + tw._delay;
      const float end = item.start + item.duration;
      // Only children whose span touches the stretch from pos to last need work. One that was
      // passed entirely clamps to 0 and so returns to its start value.
      if (end < pos || begin > last) continue;
      const float local = pos >= end ? 1.0f : (tw._duration > 0.0f ? Clamp01((pos - begin) / tw._duration) : 0.0f);
      tw.Apply(tw.Eased(local));
      if (local < 1.0f) item.fired = false;
    }
  }
}

// --- the tweens the factories make ---

namespace {

// The engine owns the tween from Add on; the reference is taken before the move. BeginNow captures
// the start value at creation, so changes made before the first step do not shift it.
template <class T>
T& Launch(World& world, std::unique_ptr<T> tween) {
  T& ref = *tween;
  world.Tweens().Add(std::move(tween));
  ref.BeginNow();
  return ref;
}

// A float through a getter and a setter, bound to an owner node.
class FloatTween final : public Tween {
 public:
  FloatTween(Node& owner, Callback<float()> getter, Callback<void(float)> setter, float to, float duration)
      : Tween(owner.GetWorld(), &owner, duration), _setter(std::move(setter)), _to(to), _getter(std::move(getter)) {}
  void BeginNow() {
    _begun = true;
    Begin();
  }

 protected:
  void Begin() override { _from = _getter ? _getter() : 0.0f; }
  void Apply(float p) override {
    if (_setter) _setter(Lerp(_from, _to, p));
  }

 private:
  Callback<void(float)> _setter;
  float _from = 0.0f;
  float _to;
  Callback<float()> _getter;
};

enum class VecProperty { Local, World, Anchored, Size, Scale };

// One class serves five node properties; Read and Write must pick the same one, or the blend would
// start from a foreign value.
class Vec2Tween final : public Tween {
 public:
  Vec2Tween(Node& node, VecProperty property, Vec2 to, float duration, bool snap)
      : Tween(node.GetWorld(), &node, duration), _property(property), _to(to), _snap(snap) {}
  void BeginNow() {
    _begun = true;
    Begin();
  }

 protected:
  void Begin() override {
    if (Node* n = _target.Get()) _from = Read(*n);
  }
  void Apply(float p) override {
    Node* n = _target.Get();
    if (!n) return;
    Vec2 v = Lerp(_from, _to, p);
    // Each applied value is rounded, the last one too, so a target of 10.4 ends at 10.
    if (_snap) v = {std::round(v.x), std::round(v.y)};
    Write(*n, v);
  }

 private:
  Vec2 Read(const Node& n) const {
    switch (_property) {
      case VecProperty::Local: return n.LocalPosition();
      case VecProperty::World: return n.WorldPosition();
      case VecProperty::Anchored: return n.AnchoredPosition();
      case VecProperty::Size: return n.SizeDelta();
      case VecProperty::Scale: return n.LocalScale();
    }
    return {};
  }
  void Write(Node& n, Vec2 v) const {
    switch (_property) {
      case VecProperty::Local: n.SetLocalPosition(v); break;
      case VecProperty::World: n.SetWorldPosition(v); break;
      case VecProperty::Anchored: n.SetAnchoredPosition(v); break;
      case VecProperty::Size: n.SetSizeDelta(v); break;
      case VecProperty::Scale: n.SetLocalScale(v); break;
    }
  }
  VecProperty _property;
  Vec2 _from{};
  Vec2 _to;
  bool _snap;
};

class RotationTween final : public Tween {
 public:
  RotationTween(Node& node, float to, float duration) : Tween(node.GetWorld(), &node, duration), _to(to) {}
  void BeginNow() {
    _begun = true;
    Begin();
  }

 protected:
  void Begin() override {
    Node* n = _target.Get();
    if (!n) return;
    _from = n->Rotation();
    // The shorter way round: the turn is brought into [-180, 180].
    float turn = std::fmod(_to - _from, 360.0f);
    // fmod keeps the sign of the difference, so both directions need correcting: from 350 to 10
    // the difference is -340, which becomes a turn of +20.
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    _turn = turn;
  }
  void Apply(float p) override {
    Node* n = _target.Get();
    if (!n) return;
    // At the very end the angle reads as asked, not as a multiple of a turn away from it.
    n->SetRotation(p == 1.0f ? _to : _from + _turn * p);
  }

 private:
  float _from = 0.0f;
  float _turn = 0.0f;
  float _to;
};

// Holds the graphic as well as the node, because TargetGone looks at the node only. If the graphic
// alone is gone, nothing is applied but the tween still runs to completion.
class ColorTween final : public Tween {
 public:
  ColorTween(Graphic& graphic, Color to, float duration)
      : Tween(graphic.GetNode().GetWorld(), &graphic.GetNode(), duration), _graphic(graphic), _to(to) {}
  void BeginNow() {
    _begun = true;
    Begin();
  }

 protected:
  void Begin() override {
    if (Graphic* g = _graphic.Get()) _from = g->GetColor();
  }
  void Apply(float p) override {
    if (Graphic* g = _graphic.Get()) g->SetColor(Lerp(_from, _to, p));
  }

 private:
  Ref<Graphic> _graphic;
  Color _from;
  Color _to;
};

// Like ColorTween it checks its own reference on each use. With snapping, the slider gets whole
// numbers throughout, not just at the end.
class SliderTween final : public Tween {
 public:
  SliderTween(Slider& slider, float to, float duration, bool snap)
      : Tween(slider.GetNode().GetWorld(), &slider.GetNode(), duration), _slider(slider), _to(to), _snap(snap) {}
  void BeginNow() {
    _begun = true;
    Begin();
  }

 protected:
  void Begin() override {
    if (Slider* s = _slider.Get()) _from = s->Value();
  }
  void Apply(float p) override {
    Slider* s = _slider.Get();
    if (!s) return;
    float v = Lerp(_from, _to, p);
    if (_snap) v = std::round(v);
    s->SetValue(v);
  }

 private:
  Ref<Slider> _slider;
  float _from = 0.0f;
  float _to;
  bool _snap;
};

}  // namespace

// The owner decides only how long the tween lives. The getter runs before this returns and the
// setter on later steps, so what they capture must last as long as the tween can run.
Tween& TweenFloat(Node& owner, Callback<float()> getter, Callback<void(float)> setter, float to, float duration) {
  return Launch(owner.GetWorld(),
                std::make_unique<FloatTween>(owner, std::move(getter), std::move(setter), to, duration));
}

Tween& TweenLocalPosition(Node& node, Vec2 to, float duration, bool snap) {
  return Launch(node.GetWorld(), std::make_unique<Vec2Tween>(node, VecProperty::Local, to, duration, snap));
}

Tween& TweenWorldPosition(Node& node, Vec2 to, float duration, bool snap) {
  return Launch(node.GetWorld(), std::make_unique<Vec2Tween>(node, VecProperty::World, to, duration, snap));
}

Tween& TweenAnchoredPosition(Node& node, Vec2 to, float duration, bool snap) {
  return Launch(node.GetWorld(), std::make_unique<Vec2Tween>(node, VecProperty::Anchored, to, duration, snap));
}

Tween& TweenSize(Node& node, Vec2 to, float duration) {
  return Launch(node.GetWorld(), std::make_unique<Vec2Tween>(node, VecProperty::Size, to, duration, false));
}

Tween& TweenScale(Node& node, Vec2 to, float duration) {
  return Launch(node.GetWorld(), std::make_unique<Vec2Tween>(node, VecProperty::Scale, to, duration, false));
}

Tween& TweenRotation(Node& node, float degrees, float duration) {
  return Launch(node.GetWorld(), std::make_unique<RotationTween>(node, degrees, duration));
}

Tween& TweenColor(Graphic& graphic, Color to, float duration) {
  return Launch(graphic.GetNode().GetWorld(), std::make_unique<ColorTween>(graphic, to, duration));
}

Tween& TweenSliderValue(Slider& slider, float to, float duration, bool snap) {
  return Launch(slider.GetNode().GetWorld(), std::make_unique<SliderTween>(slider, to, duration, snap));
}

// Does not begin at once, unlike the other factories. Fill it before its first step: an empty
// sequence has no length and finishes there.
Sequence& MakeSequence(Node& owner) {
  auto seq = std::make_unique<Sequence>(owner.GetWorld(), &owner);
  Sequence& ref = *seq;
  owner.GetWorld().Tweens().Add(std::move(seq));
  return ref;
}

}  // namespace platform
