#pragma once
// HeadAnimator: brings the mascot to life — at random moments the head leans one way and then the
// other, and, independently, the eyes blink.

#include "platform/component.h"
#include "platform/easing.h"
#include "platform/node.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace game {

enum class HeadState { Still = 0, Shake = 1, Tilt = 2 };

class HeadAnimator : public platform::Component {
 public:
  // May be set on the screen; these are the construction defaults.
  float minTiltAngle = -10.0f;
  float maxTiltAngle = 10.0f;
  float maxTiltDuration = 5.0f;
  float maxStillDuration = 7.0f;
  float maxBlinkingInterval = 7.0f;
  // Configured on the screen.
  platform::Ease tiltEase = platform::Ease::InOutSine;
  platform::Ref<platform::Node> head;
  platform::Ref<platform::Node> _leftEyelid;
  platform::Ref<platform::Node> _rightEyelid;

  // What the head is doing, and the time left before a tilt may begin and before the next blink.
  HeadState CurrentState() const { return _currentState; }
  float StillTimer() const { return _stillTimer; }
  float BlinkTimer() const { return _blinkTimer; }

  // The last tilt drawn: its angle, the length of each half and the pause between them (the pause
  // is known once the first half has ended).
  struct TiltRecord {
    float angle = 0.0f;
    float duration = 0.0f;
    float pause = 0.0f;
  };
  const TiltRecord& LastTilt() const { return _lastTilt; }
  // The closed time of the last blink drawn.
  float LastBlinkClosedTime() const { return _lastClosed; }

 protected:
  void Start() override;
  void Update() override;
  // The next blink, or the next tilt of a still head.
  double SecondsUntilDue() const override;

 private:
  void StartTilt(float angle, float duration);
  void StartBlink();
  platform::Routine Blink(float closedTime);

  float _stillTimer = 0.0f;
  float _blinkTimer = 0.0f;
  HeadState _currentState = HeadState::Still;
  TiltRecord _lastTilt;
  float _lastClosed = 0.0f;
};

}  // namespace game
