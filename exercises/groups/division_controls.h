#pragma once
// DivisionControls: the screen "Division". The child chooses the dividend m in two taps (a decade,
// then a number of it); the line is rebuilt as 0 to m. Each tile d dropped is laid as a group of d
// cells, the first ending at m and each next one right before the last; when the quotient's groups
// lie on the line the texts show divisor, quotient and remainder, the cells 0 to the remainder stay
// at full alpha and the remainder display slides in. The zero tile shows that dividing by zero is
// undefined.

#include <string_view>

#include "exercises/groups/remainder_controls.h"

namespace game {

class DivisionControls final : public RemainderControls {
 public:
  static constexpr std::string_view kScreenName = "Division";

  DivisionControls() : RemainderControls(100) {}

  // --- configuration (written by the screen builder only) ---
  platform::Ref<DragButton> _buttonZero;    // the zero tile; not part of the stack

  // A dividend chosen after the zero tile starts a division of its own: the undefined word and
  // the divisor 0 go.
  void NumberSelection(int number) override;

  // --- what the screen shows about itself ---
  bool Undefined() const { return _undefinedShown; }
  bool IsComplete() const override;

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  int FirstLabel() const override { return 0; }
  // The cells 0 to 100 at scale 1, the decade's last ten in view.
  void BuildDecadeLine(int number) override;
  // The zero tile can be dropped in every state; the field takes it even after the last group.
  bool AcceptsField(const platform::BoxCollider& box) const override;
  void RouteStep(DragButton& tile) override;
  int PickNumberIndex() override;
  void NarrateGroup() override;

 private:
  void ShowUndefined(DragButton& tile);

  bool _undefinedShown = false;
};

}  // namespace game
