#pragma once
// RemainderControls: what the division screen and the counting-back-with-remainder screen share.
// The child chooses a number m in two taps (a decade, then a number of it); the line is rebuilt to
// end at m. Each tile d dropped is laid as a group of d cells, the first ending at m and each next
// one right before the last; when the quotient's groups lie on the line the texts show d, the
// number of groups and the remainder, the cells up to the remainder stay at full alpha and the
// remainder display slides in. The two screens differ in where their line starts: at 0 for the
// division, at 1 for the counting.

#include "exercises/groups/decade_choice_controls.h"

namespace game {

class SlideIn;

class RemainderControls : public DecadeChoiceControls {
 public:
  explicit RemainderControls(int lineLength) : DecadeChoiceControls(lineLength) {}

  // --- configuration (written by the screen builder only) ---
  platform::Ref<platform::Text> reminder;   // the remainder, shown by the remainder display
  platform::Ref<SlideIn> _reminderHandle;   // the remainder display

  // The number m was tapped: the line is rebuilt to end at m, and the tiles up to m stay usable.
  void NumberSelection(int number) override;
  // Lays an accepted tile as the next group, left of the last; the last one completes the exercise.
  void OnNumberDropped(DragButton& tile);

  // --- what the screen shows about itself ---
  int Quotient() const { return resultNumber; }
  int Remainder() const { return reminderNumber; }
  bool IsComplete() const override { return _bottomButton && placedButtonCount >= resultNumber; }

 protected:
  // The label of the line's first cell once the number is chosen: 0 or 1.
  virtual int FirstLabel() const = 0;
  // The voice says what the group just laid makes.
  virtual void NarrateGroup() = 0;
  // Both screens share one seen flag: finishing the tutorial on either stops it on both.
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  int TutorialTileBound() const override { return lhsNumber; }

  int resultNumber = 0;
  int reminderNumber = 0;

 private:
  // The group has slid into place: the stack comes back unless the last group is laid.
  void OnGroupPlaced(DragButton* tile);
  // The texts, the cue, the remainder's cells and display, and the refresh button.
  void ShowCompletion();
  // Brings the number chosen into view on both lines.
  void ShowChosenNumber(int m);
};

}  // namespace game
