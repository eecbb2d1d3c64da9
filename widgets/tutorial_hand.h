#pragma once
// TutorialHand: the pointing hand of the tutorials. It glides from a tile to where the tile must
// go, or pulses over something to press; it is always drawn above its siblings.

#include "platform/component.h"
#include "platform/easing.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/sprite.h"
#include "platform/tween.h"

namespace game {

class TutorialHand final : public platform::Component {
 public:
  // --- set on the hand template ---
  platform::Ref<platform::Image> _image;              // shows the hand picture
  platform::Ref<platform::Node> _rect;                // the hand's own rectangle (its node when empty)
  platform::Ease _ease = platform::Ease::InOutSine;   // glide and pulse easing
  float _moveDuration = 1.0f;                         // seconds of the glide
  float _waitDuration = 0.4f;                         // pause before and after the glide
  const platform::Sprite* _regularPicture = nullptr;  // fingertip at the top-right corner
  const platform::Sprite* _mirroredPicture = nullptr; // fingertip at the bottom-left corner

  // Endless glide: stands at origin, glides to destination, stands, jumps back, repeats.
  void MoveTo(platform::Vec2 origin, platform::Vec2 destination);
  // Endless pulse (grow to 1.5 and back) at position.
  void HoverOver(platform::Vec2 position);
  // Stops the running animation where it is.
  void StopTween();
  // The hand is not drawn until its next MoveTo or HoverOver gives it something to point at: a
  // hand that has just been made stands where its template put it.
  void HideUntilPointing();
  bool Pointing() const { return !_waitingForTarget; }
  // Which picture is used: the mirrored hand puts its bottom-left corner on the target, the
  // regular one its top-right corner.
  bool Mirrored() const { return _mirrored; }
  void Mirrored(bool v);

  const platform::Ref<platform::Sequence>& Seq() const { return _seq; }

 protected:
  void Update() override;

 private:
  platform::Node& Rect() const;
  void ShowPicture();

  platform::Ref<platform::Sequence> _seq;
  bool _mirrored = false;
  bool _waitingForTarget = false;
};

}  // namespace game
