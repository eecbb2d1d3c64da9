#include "exercises/groups/rhytmical_controls_v2.h"

#include "platform/world.h"
#include "presentation/voice/narrator.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_utils.h"

namespace game {

void RhytmicalControlsv2::BuildDecadeLine(int n) {
  if (!_numberLineControls) return;
  _numberLineControls->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 100, false));
  // The cells n + 1 to n + 10 come into view (91 to 100 for the decade 100: the line ends there).
  _numberLineControls->ScrollByIndex((n / 10) * 10);
}

void RhytmicalControlsv2::NarrateGroup() { Narrator::SayJumpsStep(lhsNumber, rhsNumber, placedButtonCount); }

int RhytmicalControlsv2::PickNumberIndex() {
  // The ten cells in view after the decade choice (91 to 100 for the decade 100).
  int first = (_selectedRange / 10) * 10;
  if (_numberLineControls) {
    const int last = _numberLineControls->NumberCount() - _numberLineControls->VisibleNumberCount();
    if (first > last) first = last;
  }
  if (first < 0) first = 0;
  return GetWorld().Rng().Range(first, first + 10);
}

}  // namespace game
