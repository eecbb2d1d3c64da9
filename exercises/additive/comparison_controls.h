#pragma once
// ComparisonControls: the screen "Comparison". A first tile a dropped on the upper field is laid
// over the cells 1 to a of the upper tile line; a second tile b dropped on the lower field over the
// cells 1 to b of the lower tile line, and the sign between the two numbers appears, mirrored when
// b is the smaller. Cells 0 to 10; the line is never faded.

#include <string_view>

#include "exercises/frame/exercise_controls.h"

namespace game {

class ComparisonControls final : public ExerciseControls {
 public:
  static constexpr int kLineLength = 11;
  static constexpr std::string_view kScreenName = "Comparison";

  ComparisonControls() : ExerciseControls(kLineLength) {}

  // --- configuration ---
  platform::Ref<platform::Node> operation;                 // the sign; reads "first < second" unmirrored
  platform::Ref<platform::Node> _fieldInteractableBottom;  // the lower field as drawn
  platform::Ref<platform::BoxCollider> _fieldBoxBottom;    // the lower field's box
  platform::Ref<NumberLineController> _bottomControls;     // the lower tile line

  bool IsComplete() const override { return _secondNumberDropped; }

  // --- the steps, run by the drop test with the accepted tile ---
  // The first number a: laid over the cells 1 to a of the upper tile line; its slot stays empty.
  void OnFirstNumberDropped(DragButton& tile);
  // The second number b: laid over the cells 1 to b of the lower tile line; the sign shows.
  void OnSecondNumberDropped(DragButton& tile);
  platform::Routine TutorialRoutine() override;

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  void Start() override;
  void ClearTexts() override;
  // The upper field until the first number lies, the lower one afterwards.
  bool AcceptsField(const platform::BoxCollider& box) const override;
  // Every box the drop touched switches the tile to fit mode before it is tested.
  void OnBoxExamined(DragButton& tile) override;
  void RouteStep(DragButton& tile) override;

 private:
  platform::Ref<DragButton> _button1;
  platform::Ref<DragButton> _button2;
  bool _firstNumberDropped = false;
  bool _secondNumberDropped = false;
};

}  // namespace game
