/*
 * Runs one endless animation at a time on the hand. MoveTo and HoverOver both reveal the picture,
 * place the rectangle, kill the sequence held in _seq and store its replacement there. Hiding
 * touches only the image, so the node stays active.
 */
#include "widgets/tutorial_hand.h"

#include "platform/world.h"

namespace game {

using platform::Vec2;

platform::Node& TutorialHand::Rect() const { return _rect ? *_rect : GetNode(); }

void TutorialHand::Mirrored(bool v) {
  _mirrored = v;
  if (_image) _image->SetSprite(v ? _mirroredPicture : _regularPicture);
  // The pivot is the fingertip: the point put on the target.
  Rect().SetPivot(v ? Vec2{0.0f, 0.0f} : Vec2{1.0f, 1.0f});
}

void TutorialHand::HideUntilPointing() {
  _waitingForTarget = true;
  if (_image) _image->SetEnabled(false);
}

// Does nothing unless HideUntilPointing came first, so repeated pointing leaves the image's
// enabled state alone.
void TutorialHand::ShowPicture() {
  if (!_waitingForTarget) return;
  _waitingForTarget = false;
  if (_image) _image->SetEnabled(true);
}

void TutorialHand::MoveTo(Vec2 origin, Vec2 destination) {
  ShowPicture();
  platform::Node& rect = Rect();
  rect.SetWorldPosition(origin);
  // An endless loop never finishes by itself; left alive, it would keep moving the same rectangle.
  if (_seq) _seq->Kill(false);
  platform::Sequence& seq = platform::MakeSequence(rect);
  seq.AppendInterval(_waitDuration);
  seq.Append(platform::TweenWorldPosition(rect, destination, _moveDuration).SetEase(_ease));
  seq.AppendInterval(_waitDuration);
  // With the defaults a round lasts 0.4 + 1.0 + 0.4 = 1.8 seconds.
  seq.SetLoops(-1, platform::LoopType::Restart);
  _seq = seq;
}

void TutorialHand::HoverOver(Vec2 position) {
  ShowPicture();
  platform::Node& rect = Rect();
  rect.SetWorldPosition(position);
  if (_seq) _seq->Kill(false);
  platform::Sequence& seq = platform::MakeSequence(rect);
  seq.AppendInterval(0.1f);
  seq.Append(platform::TweenScale(rect, {1.5f, 1.5f}, 0.3f));
  seq.SetEase(_ease);
  // Yoyo plays every second round backwards, which shrinks the hand again without a second tween.
  seq.SetLoops(-1, platform::LoopType::Yoyo);
  _seq = seq;
}

void TutorialHand::StopTween() {
  if (_seq) _seq->Kill(false);
}

// Repeated each frame because siblings added later would otherwise cover the hand.
void TutorialHand::Update() {
  // Drawn above everything else under the same parent.
  GetNode().SetAsLastSibling();
}

}  // namespace game
