#pragma once
// RythmicalControls: skip counting on the screen "Rythmical". The child drops a tile n again and
// again; each drop adds a jump of n cells after the last, and the cell of the count reached (n, 2n,
// 3n, …) is the one cell at full alpha. The laid tiles carry their jump's ordinal.

#include <string_view>

#include "exercises/groups/repeated_group_controls.h"

namespace game {

class RythmicalControls final : public RepeatedGroupControls {
 public:
  static constexpr std::string_view kScreenName = "Rythmical";

  // Lays an accepted tile as the next jump and shows only the count's cell.
  void OnNumberDropped(DragButton& tile);

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  void RouteStep(DragButton& tile) override { OnNumberDropped(tile); }
};

}  // namespace game
