#pragma once
// RythmicalControlsv2: skip counting from a chosen start on the screen "Rythmical". The child taps
// a decade, then a starting number s on the line 0 to 100, then drops tiles n: a tile dropped right
// of the count's cell (the starting cell before the first jump) jumps n cells forward from the
// count reached, one dropped left of it n cells back. After each jump the line scrolls by n cells and only the count's cell stays at full alpha.
// Counting ends when the count reaches 100 or the next jump back would pass below 0; a jump that
// would leave the line is refused like a drop beside the field.

#include <string_view>

#include "exercises/groups/decade_choice_controls.h"

namespace game {

class RythmicalControlsv2 final : public DecadeChoiceControls {
 public:
  static constexpr std::string_view kScreenName = "Rythmical";
  static constexpr int kLastCell = 100;

  RythmicalControlsv2() : DecadeChoiceControls(101) {}

  void NumberSelection(int number) override;
  // Lays an accepted tile as a jump forward or back from the count reached.
  void OnNumberDropped(DragButton& tile);

  // --- what the screen shows about itself ---
  // The count reached by the jumps laid so far (the starting number before the first).
  int CurrentCount() const { return _currentCount; }
  Number* StartingNumber() const { return _startingNumber.Get(); }
  bool IsComplete() const override { return _over; }
  Exercise NarratedExercise() const override { return Exercise::CountingFromStart; }

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  // The tutorial starts only from its button here; it marks the skip-counting tutorial seen.
  bool StartsTutorialByItself() const override { return false; }
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  // A jump that would end outside 0 .. 100 is a miss: the tile flies back and stays usable.
  void OnHit(DragButton& tile) override;
  void RouteStep(DragButton& tile) override { OnNumberDropped(tile); }
  int PickNumberIndex() override;
  int TutorialTileBound() const override;
  // The cells 0 to 100, ten in view, the ten before the decade in view.
  void BuildDecadeLine(int number) override;

 private:
  // A drop at or right of the count's cell counts forward, one left of it counts back.
  bool IsForward(const DragButton& tile) const;
  // The jump's tile has slid into place: the stack comes back unless counting is over.
  void OnJumpPlaced(DragButton* tile, int currentCount, int n, bool forward);

  platform::Ref<Number> _startingNumber;
  int _currentCount = 0;
  bool _over = false;
};

}  // namespace game
