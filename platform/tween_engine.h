#pragma once
// Engine internal: owns every running tween and advances them in step 5 of the frame.
//
// The engine keeps one compact entry per tween, in creation order. A float tween that is simply
// running (started, past its delay, eased by a named curve, not on the way back of a loop) is
// advanced from its entry alone: the entry holds its time, ends, curve, target and setter, so ten
// thousand of them walk contiguous memory with one call each, to the setter. Anything else about
// a tween (its delay, loops, completion, being killed) goes through the tween object itself; the
// tween takes its time back from the entry before any of that is read or changed.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween.h"

namespace platform {

// A tween of one float through a getter and a setter, bound to an owner node.
class FloatTween final : public Tween {
 public:
  FloatTween(Node& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
             float duration);
  ~FloatTween() override;
  void BeginNow() {
    _begun = true;
    Begin();
  }

 protected:
  void Begin() override { _from = _getter ? _getter() : 0.0f; }
  void Apply(float p) override;

 private:
  friend class TweenEngine;
  // Held here only until the tween joins the engine's list; the tween's entry there holds it from
  // then on, also once a sequence has taken the tween over.
  std::function<void(float)> _setter;
  float _from = 0.0f;
  float _to;
  std::function<float()> _getter;
};

class TweenEngine {
 public:
  explicit TweenEngine(World& world) : _world(world) {}
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;
  // Takes ownership of a new tween; it first advances in the frame after `frame`.
  Tween& Add(std::unique_ptr<Tween> tween);
  // Moves a tween into a sequence: it stops running on its own; the sequence owns it now.
  std::unique_ptr<Tween> Adopt(Tween& tween);
  // Advances every running tween created before this frame, in creation order, then drops the
  // finished and killed ones and those whose target node is gone.
  void Advance(float scaledDelta, float unscaledDelta, long long frame);
  int RunningCount() const;

 private:
  friend class Tween;
  friend class FloatTween;
  enum class Mode : uint8_t {
    Object,  // the tween object holds its state; the walk goes through it
    Float,   // a running float tween advanced from this entry alone
    Adopted, // a float tween inside a sequence: the entry only keeps its setter
    Dead,    // waiting to be compacted out
  };
  struct Entry {
    std::function<void(float)> setter;  // float tweens only
    Ref<Node> target;                   // Float: checked every frame
    double elapsed = 0.0;               // Float: the tween's time (its own copy is stale)
    float duration = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    Ease ease = Ease::Linear;
    Mode mode = Mode::Object;
    bool unscaled = false;
  };
  // Hands an entry's time back to its tween; the walk then goes through the tween object.
  void TakeBack(uint32_t slot);
  // Lets the entry run a float tween on its own when nothing but its time is left to change.
  void MaybeRunFromEntry(uint32_t slot);
  // A float tween inside a sequence is going: its entry goes too.
  void Release(uint32_t slot);
  // Moves the tweens made since the last walk into the list (never while a setter runs: the list
  // holds the setters, and it may move).
  void JoinPending();
  // Drops the entries of finished, killed, adopted and orphaned tweens.
  void Compact();

  [[maybe_unused]] World& _world;  // the world whose frames drive these tweens
  std::vector<Entry> _entries;
  // Same order as _entries: the owner (empty once adopted) and the tween itself (until it goes).
  std::vector<std::unique_ptr<Tween>> _owned;
  std::vector<Tween*> _objects;
  std::vector<std::unique_ptr<Tween>> _pending;  // made since the last walk began
  std::vector<std::unique_ptr<Tween>> _dying;   // reused: tweens dropped by a compaction
  bool _needsCompact = false;
};

}  // namespace platform
