#pragma once
// NumberLineBinder: keeps a group of number lines at the position of the member that moved last.

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace game {

class NumberLineController;

class NumberLineBinder final : public platform::Component {
 public:
  // --- set on the screen: the lines of the group, in a fixed order ---
  std::vector<platform::Ref<NumberLineController>> _numberLines;

  // Moves every line other than `owner` to `delta`.
  void Controller_Scrolled(NumberLineController& owner, float delta);

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
