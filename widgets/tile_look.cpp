/*
 * Each frame Update derives one mood from where the tile lies and whether it can be taken, then
 * the Show methods bring fade, veil and glow in line with it. The order matters: _frozenFor is
 * advanced before Judge compares it with asleepAfter, and _mood is set before the Show methods
 * read it. Tiles also read each other's mood, since one invites only while another in its stack
 * waits. A touch on a frozen tile arrives by event and starts a wiggle that later frames play out.
 */
#include "widgets/tile_look.h"

#include <cmath>

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"

namespace game {

namespace {
constexpr float kGlowPeriod = 1.2f;     // seconds of one breath of the glow
constexpr int kGlowBreaths = 3;         // then it rests, faint, so that a still screen stays still
constexpr float kCueGap = 0.25f;        // a finger drumming on a sleeping tile is not a drum roll
constexpr float kTwoPi = 6.2831853f;
}  // namespace

bool LiesOnALine(const platform::Node& tile) {
  const platform::Node* parent = tile.Parent();
  return parent && parent->GetComponentInParent<NumberLineController>() != nullptr;
}

void TileLook::Awake() {
  DragButton* tile = GetComponent<DragButton>();
  if (!tile || _subscribed) return;
  _subscribed = true;
  platform::Ref<TileLook> self(this);
  tile->PressedWhileFrozen.Subscribe(platform::ListenerKey::Of(this), [self](DragButton&) {
    if (TileLook* look = self.Get()) look->Touched();
  });
}

void TileLook::OnDestroy() {
  if (DragButton* tile = GetComponent<DragButton>(); tile && _subscribed)
    tile->PressedWhileFrozen.Unsubscribe(platform::ListenerKey::Of(this));
}

// The first match wins: a tile on a line is Laid even if hidden or frozen, and a hidden one is
// Faded however long it has been frozen.
TileMood TileLook::Judge(const DragButton& tile) const {
  if (LiesOnALine(GetNode())) return TileMood::Laid;
  if (tile.Hidden()) return TileMood::Faded;
  const bool frozen = !tile.Enabled() || (!tile.Draggable() && !tile.Dragging());
  // A freeze shorter than asleepAfter still reads as Live, so brief locks don't show as sleep.
  if (frozen) return _frozenFor >= asleepAfter ? TileMood::Asleep : TileMood::Live;
  return SomeOtherTileWaits(tile) ? TileMood::Inviting : TileMood::Live;
}

bool TileLook::SomeOtherTileWaits(const DragButton& tile) const {
  // Only a tile of the stack invites: a zero tile beside it, live while the stack waits for a
  // choice, must not ask to be taken first.
  const NumberStackControls* stack = GetNode().GetComponentInParent<NumberStackControls>();
  if (!stack) return false;
  for (const platform::Ref<DragButton>& slot : stack->_numbers) {
    const DragButton* other = slot.Get();
    if (!other || other == &tile) continue;
    if (other->Hidden()) return true;
    // This is the mood from the other tile's latest Update, so it may be a frame old.
    if (const TileLook* look = other->GetComponent<TileLook>(); look && look->Mood() == TileMood::Asleep) return true;
  }
  return false;
}

void TileLook::Update() {
  const DragButton* tile = GetComponent<DragButton>();
  if (!tile) return;
  const float dt = GetWorld().DeltaTime();
  const bool frozen = !tile->Enabled() || (!tile->Draggable() && !tile->Dragging());
  _frozenFor = frozen ? _frozenFor + dt : 0.0f;
  _mood = Judge(*tile);
  if (_mood != TileMood::Laid) ShowFade(*tile);
  ShowSleep(dt);
  ShowGlow();
  ShowWiggle(dt);
  // Advanced after drawing, so the first inviting frame shows phase 0. The cap is 1.2 · 3 = 3.6 s,
  // a whole number of breaths, so the glow comes to rest at its faintest.
  if (_mood == TileMood::Inviting) _glowPhase = std::fmin(_glowPhase + dt, kGlowPeriod * kGlowBreaths);
}

void TileLook::Touched() {
  // The mood dates from the last Update, so the parent is checked again for a tile laid since
  // then.
  if (_mood == TileMood::Laid || LiesOnALine(GetNode())) return;
  _wiggleLeft = wiggleSeconds;
  const double now = GetWorld().Time();
  // Only the sound is held back; the wiggle has already restarted. A negative time lets the cue
  // through.
  if (_lastCueAt >= 0.0 && now - _lastCueAt < kCueGap) return;
  _lastCueAt = now;
  AudioController::Play(ZorvikAudio::TileAsleep, 0.0f);
}

void TileLook::ShowFade(const DragButton& tile) {
  const platform::Image* face = tile.BackgroundImage();
  if (!face) return;
  const float a = face->GetColor().a;
  auto follow = [a](platform::Graphic* g) {
    if (g && g->GetColor().a != a) g->SetColor(g->GetColor().WithAlpha(a));
  };
  for (const platform::Ref<platform::Image>& icon : tile._icons) follow(icon.Get());
  for (const platform::Ref<platform::Graphic>& g : followers) follow(g.Get());
}

void TileLook::ShowSleep(float dt) {
  const float target = _mood == TileMood::Asleep ? 1.0f : 0.0f;
  const float step = veilSeconds > 0.0f ? dt / veilSeconds : 1.0f;
  // Moves at a steady rate and stops exactly at the target: with veilSeconds 0.5 and frames of 0.1
  // s, each step is 0.2.
  _sleepiness = _sleepiness < target ? std::fmin(target, _sleepiness + step) : std::fmax(target, _sleepiness - step);
  platform::Image* v = veil.Get();
  if (!v) return;
  v->GetNode().SetActive(_sleepiness > 0.0f);
  v->SetTint(platform::Color::White().WithAlpha(_sleepiness));
}

void TileLook::ShowGlow() {
  platform::Image* g = glow.Get();
  if (!g) return;
  const bool on = _mood == TileMood::Inviting;
  g->GetNode().SetActive(on);
  if (!on) {
    // The next invitation then starts faint and gets its full run of breaths.
    _glowPhase = 0.0f;
    return;
  }
  // It breathes: from faint to bright and back, starting faint.
  const float breath = 0.5f - 0.5f * std::cos(kTwoPi * _glowPhase / kGlowPeriod);
  // At phase 0.6, half a period, breath is 1, giving alpha 1 and scale 1.03; at phase 0 they are
  // 0.35 and 1.
  g->SetTint(platform::Color::White().WithAlpha(0.35f + 0.65f * breath));
  g->GetNode().SetLocalScale(1.0f + 0.03f * breath);
}

void TileLook::ShowWiggle(float dt) {
  if (_wiggleLeft <= 0.0f) return;
  _wiggleLeft = std::fmax(0.0f, _wiggleLeft - dt);
  // Runs from 0 to 1 over the wiggle. At t = 0.1 the sine peaks and the angle is 0.9 ·
  // wiggleDegrees. A zero wiggleSeconds leaves no time to play, so the return above comes before
  // this division.
  const float t = 1.0f - _wiggleLeft / wiggleSeconds;
  // Two and a half swings, dying away, ending straight.
  GetNode().SetRotation(_wiggleLeft > 0.0f ? wiggleDegrees * std::sin(kTwoPi * 2.5f * t) * (1.0f - t) : 0.0f);
}

}  // namespace game
