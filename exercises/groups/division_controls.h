#pragma once
// DivisionControls: the screen "Division". The child chooses the dividend m in two taps (a decade,
// then a number of it); the line is rebuilt as 0 to m. Each tile d dropped is laid as a group of d
// cells, the first ending at m and each next one right before the last; when the quotient's groups
// lie on the line the texts show divisor, quotient and remainder, the cells 0 to the remainder stay
// at full alpha and the remainder display slides in. The zero tile shows that dividing by zero is
// undefined.

#include <string_view>

#include "exercises/groups/decade_choice_controls.h"

namespace game {

class SlideIn;

class DivisionControls final : public DecadeChoiceControls {
 public:
  static constexpr std::string_view kScreenName = "Division";

  DivisionControls() : DecadeChoiceControls(100) {}

  // --- configuration (written by the screen builder only) ---
  platform::Ref<platform::Text> reminder;   // the remainder, shown by the remainder display
  platform::Ref<DragButton> _buttonZero;    // the zero tile; not part of the stack
  platform::Ref<SlideIn> _reminderHandle;   // the remainder display

  void RangeSelection(int number) override;
  void NumberSelection(int number) override;
  // Lays an accepted divisor tile as the next group left of the last; completes the division.
  void OnNumberDropped(DragButton& tile);

  // --- what the screen shows about itself ---
  int Quotient() const { return resultNumber; }
  int Remainder() const { return reminderNumber; }
  bool Undefined() const { return _undefinedShown; }
  bool IsComplete() const override;

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  // The zero tile can be dropped in every state; the field takes it even after the last group.
  bool AcceptsField(const platform::BoxCollider& box) const override;
  void RouteStep(DragButton& tile) override;
  int PickNumberIndex() override;
  int TutorialTileBound() const override { return lhsNumber; }

 private:
  void ShowUndefined(DragButton& tile);

  int resultNumber = 0;
  int reminderNumber = 0;
  bool _undefinedShown = false;
};

}  // namespace game
