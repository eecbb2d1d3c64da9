#pragma once
// TileLook: how a tile in the stack shows whether it can be taken now.
// - Live: as drawn. The one to take — a tile of the stack, live while some other tile of it is
//   not — glows gently, in and out three times, to invite the child, and then rests faintly.
// - Asleep (in the stack and frozen for a moment, as between the steps of an exercise, during a
//   tutorial for every tile but the one it points at, and when the exercise is done): a grey veil
//   dims it and takes its colours down, icons and all. Touched, it gives a little wiggle and a
//   soft cue, as if it turned over in its sleep.
// - Faded (hidden by the screen): everything on it — icons, their band, the count badges — fades
//   with its face, so faded means faded.
// A tile laid on a line is none of these: it is left as the line and the screen make it.

#include <vector>

#include "platform/component.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace game {

class DragButton;

enum class TileMood { Live, Inviting, Asleep, Faded, Laid };

// Whether a tile lies on a line (laid by the screen) rather than in the stack or in a finger.
bool LiesOnALine(const platform::Node& tile);

class TileLook final : public platform::Component {
 public:
  // --- set on the tile template ---
  platform::Ref<platform::Image> veil;    // covers the whole tile; its colour is the veil's at full strength
  platform::Ref<platform::Image> glow;    // the halo around the tile; its colour is the glow's
  std::vector<platform::Ref<platform::Graphic>> followers;  // fade with the face (band, badges)
  float asleepAfter = 0.6f;    // seconds frozen before the veil comes: the pause after a step stays awake
  float veilSeconds = 0.25f;   // the veil's fade in and out
  float wiggleSeconds = 0.4f;
  float wiggleDegrees = 7.0f;

  TileMood Mood() const { return _mood; }
  // The veil's strength now, 0 (none) to 1 (asleep).
  float Sleepiness() const { return _sleepiness; }
  bool Wiggling() const { return _wiggleLeft > 0.0f; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  TileMood Judge(const DragButton& tile) const;
  bool SomeOtherTileWaits(const DragButton& tile) const;
  void Touched();
  void ShowFade(const DragButton& tile);
  void ShowSleep(float dt);
  void ShowGlow();
  void ShowWiggle(float dt);
  TileMood _mood = TileMood::Live;
  float _frozenFor = 0.0f;
  float _sleepiness = 0.0f;
  float _wiggleLeft = 0.0f;
  float _glowPhase = 0.0f;
  double _lastCueAt = -1.0;
  bool _subscribed = false;
};

}  // namespace game
