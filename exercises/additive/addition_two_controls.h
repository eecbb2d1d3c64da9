#pragma once
// AdditionTwoControls: the screen "Addition_2". The child drags a first tile a onto the field (it
// covers the cells 1 to a), then a second tile b (it covers a + 1 to a + b); the texts read a, b and
// a + b, and only the cell a + b stays at full alpha. The line has the cells 0 to 20.

#include <string_view>

#include "exercises/frame/exercise_controls.h"

namespace game {

class AdditionTwoControls final : public ExerciseControls {
 public:
  static constexpr int kLineLength = 21;
  static constexpr std::string_view kScreenName = "Addition_2";

  AdditionTwoControls() : ExerciseControls(kLineLength) {}

  bool IsComplete() const override { return _secondNumberDropped; }
  bool FirstNumberDropped() const { return _firstNumberDropped; }

  // --- the steps, run by the drop test with the accepted tile ---
  // The first addend a: laid over the cells 1 to a, the stack refilled and frozen.
  void OnFirstNumberDropped(DragButton& tile);
  // The second addend b: laid over a + 1 to a + b; the sum is written and alone stays bright.
  void OnSecondNumberDropped(DragButton& tile);
  platform::Routine TutorialRoutine() override;

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  // The first hit is the first addend; once _button1 holds a tile, the second.
  void RouteStep(DragButton& tile) override;

 private:
  platform::Ref<DragButton> _button1;
  platform::Ref<DragButton> _button2;
  bool _firstNumberDropped = false;
  bool _secondNumberDropped = false;
};

}  // namespace game
