#pragma once
// HoldButton: a button that acts only when it is held, as a grown-up does and a tapping child does
// not. While it is held a ring around it fills (in holdSeconds); when the ring is full onHeld runs
// once. Let go early, or slide off it, and the ring empties again and nothing happens. A back key
// that the world hands to it (platform::PointerEventData::byKey) holds it the same way.

#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/graphic.h"
#include "platform/input.h"
#include "platform/ref.h"

namespace game {

class HoldButton final : public platform::Component,
                         public platform::IPointerDownHandler,
                         public platform::IPointerUpHandler {
 public:
  // --- set on the screen ---
  std::function<void()> onHeld;                     // runs once, when the ring is full
  float holdSeconds = 1.0f;                         // how long a hold takes
  float drainSeconds = 0.3f;                        // how fast a full ring empties after letting go
  platform::Ref<platform::Graphic> targetGraphic;  // tinted while held
  platform::Ref<platform::Graphic> ringTrack;      // the faint ring, seen while the ring is not empty
  std::vector<platform::Ref<platform::Graphic>> ringDots;  // lit one after another, clockwise from the top
  platform::Color ringColor = platform::Color::White();

  // How full the ring is, 0 to 1.
  float Progress() const { return _progress; }
  bool Holding() const { return _holding; }
  bool Fired() const { return _fired; }

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;

 protected:
  void Awake() override { ShowRing(); }
  void Update() override;
  void OnDisable() override { Release(); }

 private:
  void Release();
  void ShowRing();
  bool _holding = false;
  bool _byKey = false;
  bool _fired = false;
  float _progress = 0.0f;
};

}  // namespace game
