#pragma once
// RhytmicalControlsv2: counting back from a chosen number in equal jumps on the screen
// "Rythmical", ending with how many jumps fit and what is left. The child taps a decade, then a
// number m on the line 1 to 100; the line is rebuilt as 1 to m. Each tile d is laid as a jump of d
// cells, the first ending at m and each next one right before the last; when the quotient's jumps
// lie on the line the texts show d, the number of jumps and the remainder, the cells 1 to the
// remainder stay at full alpha and the remainder display slides in.

#include <string_view>

#include "exercises/groups/decade_choice_controls.h"

namespace game {

class SlideIn;

class RhytmicalControlsv2 final : public DecadeChoiceControls {
 public:
  static constexpr std::string_view kScreenName = "Rythmical";

  RhytmicalControlsv2() : DecadeChoiceControls(100) {}

  // --- configuration (written by the screen builder only) ---
  platform::Ref<platform::Text> reminder;   // the remainder, shown by the remainder display
  platform::Ref<SlideIn> _reminderHandle;   // the remainder display

  void RangeSelection(int number) override;
  void NumberSelection(int number) override;
  // Lays an accepted tile as the next jump back, left of the last; completes the count.
  void OnNumberDropped(DragButton& tile);

  int Quotient() const { return resultNumber; }
  int Remainder() const { return reminderNumber; }
  bool IsComplete() const override { return _bottomButton && placedButtonCount >= resultNumber; }
  Exercise NarratedExercise() const override { return Exercise::CountingBackWithRemainder; }

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  // Shared with the division screen.
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  void RouteStep(DragButton& tile) override { OnNumberDropped(tile); }
  int PickNumberIndex() override;
  int TutorialTileBound() const override { return lhsNumber; }

 private:

  int resultNumber = 0;
  int reminderNumber = 0;
};

}  // namespace game
