#pragma once
// MultiplicationControls: the screen "Multiplication". The child drops a tile n again and again;
// after k drops the line carries k groups of n from cell 1, the texts read k, n and k·n, and only
// the cell k·n stays at full alpha. The zero tile shows k × 0 = 0: it comes back after every drop.

#include <string_view>

#include "exercises/groups/repeated_group_controls.h"

namespace game {

class MultiplicationControls final : public RepeatedGroupControls {
 public:
  static constexpr std::string_view kScreenName = "Multiplication";

  // --- configuration (written by the screen builder only) ---
  platform::Ref<DragButton> _buttonZero;  // the zero tile; not part of the stack

  // The first accepted tile was the zero tile: only it can be dropped from then on.
  bool ZeroMode() const { return _numberDropped && rhsNumber == 0; }
  bool IsComplete() const override { return !ZeroMode() && RepeatedGroupControls::IsComplete(); }

  // Before anything is laid, the dragged tile's number previews the product "0 × n = 0".
  void DragButton_DragStarted(DragButton& tile, const platform::PointerEventData& data) override;
  // A fresh tile pressed before anything is laid previews its product as a drag does.
  void DragButton_PointerDown(DragButton& tile, const platform::PointerEventData& data);
  // Lays an accepted tile as the next group, writes the texts and shows only the product's cell.
  void OnNumberDropped(DragButton& tile);

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  void RouteStep(DragButton& tile) override { OnNumberDropped(tile); }
  void ListenToFreshTile(DragButton& tile) override;

 private:
  void ShowPreview(DragButton& tile);
};

}  // namespace game
