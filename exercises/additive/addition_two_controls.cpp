#include "exercises/additive/addition_two_controls.h"

#include <string>

#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"

namespace game {

bool AdditionTwoControls::TutorialSeen() const { return ConsistentData::AdditionTutorial(); }

void AdditionTwoControls::MarkTutorialSeen() { ConsistentData::SetAdditionTutorial(true); }

void AdditionTwoControls::RouteStep(DragButton& tile) {
  if (_button1)
    OnSecondNumberDropped(tile);
  else
    OnFirstNumberDropped(tile);
}

void AdditionTwoControls::OnFirstNumberDropped(DragButton& tile) {
  _button1 = tile;
  if (lhs) lhs->SetText(TileText(tile));
  const int a = ParseOrZero(lhs ? lhs->GetText() : TileText(tile));
  lhsNumber = a;
  Narrator::SayOperand(a);
  LayTile(*_controls, tile, a, 1, ThawUnlessTutorial());
  RefillStack(tile);
  _firstNumberDropped = true;
  if (_tutorialButton) _tutorialButton->SetActive(false);
  // Last, so that the tile that just popped in is frozen too until the placement ends.
  FreezeStack();
}

void AdditionTwoControls::OnSecondNumberDropped(DragButton& tile) {
  _button2 = tile;
  FreezeStack();
  if (rhs) rhs->SetText(TileText(tile));
  const int b = tile.Number();
  rhsNumber = b;
  const int sum = lhsNumber + b;
  if (result) result->SetText(std::to_string(sum));
  // Right after the first tile: the two runs lie end to end.
  LayTile(*_controls, tile, b, lhsNumber + 1, {});
  _numberLineControls->ScrollToEnd();
  _numberLineControls->HideAllExcept(sum);
  AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
  Narrator::SaySum(lhsNumber, b);
  _secondNumberDropped = true;
  if (_refreshButton) _refreshButton->SetActive(true);
}

platform::Routine AdditionTwoControls::TutorialRoutine() {
  co_await WaitForScreen();
  const platform::Vec2 target = CaptureTarget();
  LogTutorialTile();
  if (!_firstNumberDropped) {
    Instruct(0);
    PointAt(target);
    co_await platform::WaitUntil([this] { return _firstNumberDropped; });
    co_await platform::WaitForSecondsRealtime(0.4f);
    NextTutorialTile();
    co_await platform::NextFrame();
  }
  LogTutorialTile();
  Instruct(1);
  PointAt(target);
  co_await platform::WaitUntil([this] { return _secondNumberDropped; });
  FinishTutorial();
}

}  // namespace game
