#pragma once
// AdditionControls: the screen "Addition_3". Three tiles a, b, c are laid end to end over the
// cells 1 to a, a + 1 to a + b and a + b + 1 to a + b + c. After the second tile the partial sum
// a + b is marked on the line; after the third the sum is written and marked. Cells 0 to 30.

#include <string_view>

#include "exercises/frame/exercise_controls.h"

namespace game {

class AdditionControls final : public ExerciseControls {
 public:
  static constexpr int kLineLength = 31;
  static constexpr std::string_view kScreenName = "Addition_3";

  AdditionControls() : ExerciseControls(kLineLength) {}

  // The third addend's text.
  platform::Ref<platform::Text> rhs2;

  bool IsComplete() const override { return _thirdNumberDropped; }

  // --- the steps, run by the drop test with the accepted tile ---
  // The first addend a: laid over the cells 1 to a, the stack refilled and frozen.
  void OnFirstNumberDropped(DragButton& tile);
  // The second addend b: laid over a + 1 to a + b, the partial sum marked, the stack refilled.
  void OnSecondNumberDropped(DragButton& tile);
  // The third addend c: laid over a + b + 1 to a + b + c; the sum is written and marked.
  void OnThirdNumberDropped(DragButton& tile);
  platform::Routine TutorialRoutine() override;

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  void ClearTexts() override;
  // Third once _button2 holds a tile, else second once _button1 does, else first.
  void RouteStep(DragButton& tile) override;

 private:
  platform::Ref<DragButton> _button1;
  platform::Ref<DragButton> _button2;
  platform::Ref<DragButton> _button3;
  int rhsNumber2 = 0;
  bool _firstNumberDropped = false;
  bool _secondNumberDropped = false;
  bool _thirdNumberDropped = false;
};

}  // namespace game
