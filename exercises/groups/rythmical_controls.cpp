#include "exercises/groups/rythmical_controls.h"

#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"

namespace game {

bool RythmicalControls::TutorialSeen() const { return ConsistentData::RythmicalTutorial(); }

void RythmicalControls::MarkTutorialSeen() { ConsistentData::SetRythmicalTutorial(true); }

void RythmicalControls::OnNumberDropped(DragButton& tile) {
  const int k = _placedButtonCount;
  const int n = tile.Number();
  rhsNumber = n;
  const float length = static_cast<float>(_lineLength);
  if (_bottomControls)
    _bottomControls->PlaceDragButton(tile, static_cast<float>(n) / length, static_cast<float>(n * k + 1) / length,
                                     OnPlacedCallback(), true);
  if (_numberStack) _numberStack->HideAllExcept(rhsNumber - 1);
  _bottomButton = tile;
  _placedButtonCount = k + 1;
  lhsNumber = k + 1;
  AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
  _bottomButton->CountRight(_placedButtonCount);
  if (_numberStack) {
    _numberStack->DiscardButton(tile, false);
    for (DragButton* fresh : _numberStack->FillNumbers(true)) ListenToFreshTile(*fresh);
  }
  const int p = lhsNumber * rhsNumber;
  Narrator::SaySkipCountStep(rhsNumber, p, IsComplete());
  ShowCount(p);
  if (_numberLineControls) _numberLineControls->HideAllExcept(p);
  FreezeStack();
  if (_refreshButton) _refreshButton->SetActive(true);
  _numberDropped = true;
  if (_tutorialButton) _tutorialButton->SetActive(false);
}

}  // namespace game
