#include "presentation/head_animator.h"

#include "platform/tween.h"
#include "platform/world.h"

namespace game {

void HeadAnimator::Start() {
  platform::Random& rng = GetWorld().Rng();
  _currentState = HeadState::Still;
  _stillTimer = rng.Range(3.0f, maxStillDuration);
  _blinkTimer = rng.Range(3.0f, maxBlinkingInterval);
}

void HeadAnimator::Update() {
  platform::World& world = GetWorld();
  const float dt = world.DeltaTime();
  if (_currentState == HeadState::Still) {
    _stillTimer -= dt;
    // A failed one-in-two draw leaves the timer below zero, so the draw comes again next frame.
    if (_stillTimer < 0.0f && world.Rng().Value() < 0.5f) {
      const float angle = world.Rng().Range(minTiltAngle, maxTiltAngle);
      const float duration = world.Rng().Range(0.3f, maxTiltDuration);
      StartTilt(angle, duration);
    }
  }
  _blinkTimer -= dt;
  if (_blinkTimer < 0.0f) StartBlink();
}

double HeadAnimator::SecondsUntilDue() const {
  // The timers run on scaled time; a tilt under way is its tweens' to time.
  const float scale = GetWorld().TimeScale();
  if (!(scale > 0.0f)) return platform::kNothingDue;
  float next = _blinkTimer;
  if (_currentState == HeadState::Still && _stillTimer < next) next = _stillTimer;
  // A hair past the timer, so that the step which ends a rest takes it below zero.
  constexpr double kPast = 1e-4;
  return next > 0.0f ? next / scale + kPast : 0.0;
}

void HeadAnimator::StartTilt(float angle, float duration) {
  _currentState = HeadState::Tilt;
  _lastTilt = {angle, duration, 0.0f};
  platform::Node* headNode = head.Get();
  if (headNode == nullptr) {
    // Nothing to turn: stay still rather than waiting for ever in Tilt.
    _currentState = HeadState::Still;
    _stillTimer = GetWorld().Rng().Range(3.0f, maxStillDuration);
    return;
  }
  platform::Ref<HeadAnimator> self(this);
  platform::TweenRotation(*headNode, angle, duration).SetEase(tiltEase).OnComplete([self, angle, duration] {
    HeadAnimator* me = self.Get();
    if (me == nullptr) return;
    platform::Node* h = me->head.Get();
    if (h == nullptr) return;
    const float pause = me->GetWorld().Rng().Value() * me->maxTiltDuration;
    me->_lastTilt.pause = pause;
    // The head comes back past upright and rests leaning the other way until the next tilt.
    platform::TweenRotation(*h, -angle, duration).SetEase(me->tiltEase).SetDelay(pause).OnComplete([self] {
      HeadAnimator* m = self.Get();
      if (m == nullptr) return;
      m->_stillTimer = m->GetWorld().Rng().Range(3.0f, m->maxStillDuration);
      m->_currentState = HeadState::Still;
    });
  });
}

void HeadAnimator::StartBlink() {
  const float closed = GetWorld().Rng().Range(0.1f, 0.3f);
  _lastClosed = closed;
  StartRoutine(Blink(closed));
}

platform::Routine HeadAnimator::Blink(float closedTime) {
  if (platform::Node* n = _leftEyelid.Get()) n->SetActive(true);
  if (platform::Node* n = _rightEyelid.Get()) n->SetActive(true);
  co_await platform::WaitForSeconds(closedTime);
  if (platform::Node* n = _leftEyelid.Get()) n->SetActive(false);
  if (platform::Node* n = _rightEyelid.Get()) n->SetActive(false);
  _blinkTimer = GetWorld().Rng().Range(1.0f, maxBlinkingInterval);
}

}  // namespace game
