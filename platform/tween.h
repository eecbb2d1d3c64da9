#pragma once
// Tweens and sequences. A tween animates one value from its value when the tween starts (at
// creation, or when its delay has passed) to a target over a duration, eased (out-quad unless told
// otherwise). Tweens advance in step 5 of the frame, in the order they were created; a tween made
// during a frame first advances in the next frame; its completion callback runs in the step in
// which its time is used up. A tween bound to a node dies with that node: a destroyed target never
// crashes and never completes. Two tweens on one property both run; the newer is applied last.
//
//   Ref<Tween> t = TweenLocalPosition(node, {10, 0}, 0.5f).SetEase(Ease::OutCubic).OnComplete(fn);
//   t->Kill();   // stops it without completing: fn never runs

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/block_pool.h"
#include "platform/callback.h"
#include "platform/easing.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class Node;
class Graphic;
class Slider;
class World;
class TweenEngine;

enum class LoopType { Restart, Yoyo };

class Tween : public Object {
 public:
  ~Tween() override;

  Tween& SetEase(Ease ease);
  Tween& SetEase(AnimationCurve curve);
  Tween& SetDelay(float seconds);
  // Runs on real (unscaled) time instead of scaled game time.
  Tween& SetUnscaled(bool unscaled = true);
  // -1 loops for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& OnComplete(Callback<void()> callback);

  // Stops the tween. With complete = true it first jumps to its end and runs its callback.
  void Kill(bool complete = false);
  // Alive and not yet completed or killed.
  bool IsActive() const;
  float Duration() const { return _duration; }
  float Delay() const { return _delay; }
  // Advances by dt; returns true while still running and leaves unused time in dt.
  bool Step(float& dt);
  // Tweens come from the block pool: starting one in a frame asks nothing of the heap.
  static void* operator new(std::size_t size) { return AllocateBlock(size); }
  static void operator delete(void* tween, std::size_t size) noexcept { FreeBlock(tween, size); }

 protected:
  friend class World;
  friend class Sequence;
  friend class TweenEngine;
  Tween(World& world, Node* target, float duration);
  // Frame deltas are floats: thirty frames of 1/60 s must use up a half-second tween exactly.
  static constexpr double kTimeEpsilon = 1e-6;
  // Captures the start value; called when the tween starts (and again never).
  virtual void Begin() {}
  // Applies eased progress p (0..1, may overshoot).
  virtual void Apply(float p) = 0;
  // Rewinds to the start for a restart loop.
  virtual void Rewind() { Apply(0.0f); }
  float Eased(float linear) const;
  // True when the tween is bound to a node that has been destroyed.
  bool TargetGone() const { return _hasTarget && !_target; }
  // Applies linear progress t of the current loop (mirrored on the way back of a back-and-forth loop).
  void ApplyLinear(double t);

  // What the engine reads every frame comes first, so that a running tween touches few cache lines.
  double _elapsed = 0.0;      // time within the current loop, after the delay
  double _delayElapsed = 0.0;
  long long _createdFrame = 0;
  float _duration;
  float _delay = 0.0f;
  Ease _ease = Ease::OutQuad;
  int _completedLoops = 0;
  LoopType _loopType = LoopType::Restart;
  bool _hasTarget = false;
  bool _unscaled = false;
  bool _begun = false;
  bool _finished = false;
  bool _killed = false;
  bool _inSequence = false;
  Ref<Node> _target;
  std::unique_ptr<AnimationCurve> _curve;
  // Read when a tween starts, loops or ends.
  int _loops = 1;
  TweenEngine* _engine;
  // Last: a callback is big and only read at the end.
  Callback<void()> _onComplete;
};

// A timeline of tweens and pauses played one after the other. Appended tweens are owned by the
// sequence and do not run on their own. Eased as a whole it maps its timeline through the easing;
// otherwise the timeline runs linearly and each tween keeps its own easing.
class Sequence final : public Tween {
 public:
  Sequence& Append(Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Callback<void()> callback);
  // Sequence easing is linear unless set.
  Sequence(World& world, Node* target);

 protected:
  void Begin() override;
  void Apply(float p) override;
  void Rewind() override;

 private:
  struct Item {
    Tween* tween = nullptr;  // owned by the sequence (kept alive in _owned)
    float start = 0.0f;
    float duration = 0.0f;
    Callback<void()> callback;
    bool fired = false;  // callback run (or the tween's completion) in the current pass
  };
  // Moves the timeline to `pos` seconds, applying the tweens it passes and firing callbacks.
  void GoTo(float pos);
  std::vector<Item, BlockAllocator<Item>> _items;
  std::vector<std::unique_ptr<Tween>, BlockAllocator<std::unique_ptr<Tween>>> _owned;
  float _lastP = 0.0f;
};

// Factories. Each makes a running tween bound to the node it animates (its lifetime follows it).
Tween& TweenFloat(Node& owner, Callback<float()> getter, Callback<void(float)> setter, float to, float duration);
Tween& TweenLocalPosition(Node& node, Vec2 to, float duration, bool snap = false);
Tween& TweenWorldPosition(Node& node, Vec2 to, float duration, bool snap = false);
Tween& TweenAnchoredPosition(Node& node, Vec2 to, float duration, bool snap = false);
// The size relative to the anchors (SizeDelta).
Tween& TweenSize(Node& node, Vec2 to, float duration);
Tween& TweenScale(Node& node, Vec2 to, float duration);
// Signed degrees about the screen axis, the shorter way round.
Tween& TweenRotation(Node& node, float degrees, float duration);
Tween& TweenColor(Graphic& graphic, Color to, float duration);
Tween& TweenSliderValue(Slider& slider, float to, float duration, bool snap = false);
// An empty sequence bound to `owner`.
Sequence& MakeSequence(Node& owner);

}  // namespace platform
