#pragma once
// RhytmicalControlsv2: counting back from a chosen number in equal jumps on the screen
// "Rythmical", ending with how many jumps fit and what is left. The child taps a decade, then a
// number m on the line 1 to 100; the line is rebuilt as 1 to m. Each tile d is laid as a jump of d
// cells, the first ending at m and each next one right before the last; when the quotient's jumps
// lie on the line the texts show d, the number of jumps and the remainder, the cells 1 to the
// remainder stay at full alpha and the remainder display slides in.

#include <string_view>

#include "exercises/groups/remainder_controls.h"

namespace game {

class RhytmicalControlsv2 final : public RemainderControls {
 public:
  static constexpr std::string_view kScreenName = "Rythmical";

  RhytmicalControlsv2() : RemainderControls(100) {}

  Exercise NarratedExercise() const override { return Exercise::CountingBackWithRemainder; }

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  int FirstLabel() const override { return 1; }
  // The cells 1 to 100 at scale 1, the decade's next ten in view.
  void BuildDecadeLine(int number) override;
  void RouteStep(DragButton& tile) override { OnNumberDropped(tile); }
  int PickNumberIndex() override;
  void NarrateGroup() override;
};

}  // namespace game
