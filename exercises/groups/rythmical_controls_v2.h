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

  // --- configuration (written by the screen builder only) ---
  // Shown on the field while a tile is dragged: a mark under the count's cell with the jump back
  // ("← n") on its left and the jump forward ("n →") on its right, the side under the tile bright.
  platform::Ref<platform::Node> _jumpGuide;
  platform::Ref<platform::Text> _backText;
  platform::Ref<platform::Text> _forwardText;
  platform::Ref<platform::Node> _fieldHint;  // the field's own words, hidden while the guide shows

  // A drag begins: the count's cell is brought into view if the child has scrolled it away, so
  // that the side of it where the tile is dropped can be seen.
  void DragButton_DragStarted(DragButton& tile, const platform::PointerEventData& data) override;

  void NumberSelection(int number) override;
  // Lays an accepted tile as a jump forward or back from the count reached.
  void OnNumberDropped(DragButton& tile);

  // --- what the screen shows about itself ---
  // The count reached by the jumps laid so far (the starting number before the first).
  int CurrentCount() const { return _currentCount; }
  // The cell where the tile being dragged would land if it were dropped now, over the field (-1:
  // none).
  int PreviewCell() const { return _previewCell; }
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
  // While a tile is dragged: the cell it would land on pulses, and the guide on the field shows
  // which way it would jump.
  void Update() override;
  void ShowJumpPreview();
  void ShowGuide(const DragButton* dragged, bool forward);
  // The jump's tile has slid into place: the stack comes back unless counting is over.
  void OnJumpPlaced(DragButton* tile, int currentCount, int n, bool forward);

  platform::Ref<Number> _startingNumber;
  int _currentCount = 0;
  bool _over = false;
  int _previewCell = -1;
};

}  // namespace game
