#pragma once
// StarBurst: the celebration of a finished exercise. Stars fly out in a ring from the middle of the
// answer, grow, spin and fade; the burst follows the answer if it moves (a line that scrolls) and
// is gone, node and all, after `_duration` seconds.

#include <vector>

#include "platform/component.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/ref.h"

namespace game {

class StarBurst final : public platform::Component {
 public:
  // --- set on the template ---
  platform::Template _starTemplate;  // one star: an image, about as large as a numeral
  int _count = 14;                   // stars in the ring
  float _duration = 1.4f;            // seconds from the burst until the last star has faded
  float _distance = 300.0f;          // how far the stars fly, in the burst's own units

  // Stars burst from the middle of `answer` (or, without one, from `fallback` in world units).
  void Burst(platform::Node* answer, platform::Vec2 fallback);

  // --- read by tests ---
  // Where the burst starts now: the answer's middle while it exists, else where it was last.
  platform::Vec2 Origin() const;
  const std::vector<platform::Ref<platform::Node>>& Stars() const { return _stars; }

 protected:
  void Update() override;

 private:
  void Place(float elapsed);

  platform::Ref<platform::Node> _answer;
  mutable platform::Vec2 _origin{};
  std::vector<platform::Ref<platform::Node>> _stars;
  float _elapsed = 0.0f;
};

}  // namespace game
