/*
 * Runs a choice made in two taps and the tutorial that leads through it. Start fills the line with
 * decade cells whose taps go to RangeSelection; that has the subclass build the line for the
 * decade and binds the new cells to the subclass's NumberSelection. The flags _rangeSelected,
 * _numberSelected and _numberDropped record the progress, and the tutorial coroutine waits on them
 * instead of being called by the tap handlers. Cell taps belong to the cells of the current line,
 * so binding has to follow each rebuild.
 */
#include "exercises/groups/decade_choice_controls.h"

#include <string>

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"
#include "widgets/tutorial_hand.h"

namespace game {

using platform::Ref;

namespace {
// What a cell's tap subscription is known by.
platform::ListenerKey CellTapKey(const DecadeChoiceControls* owner) { return platform::ListenerKey::Of(owner, 20); }
}  // namespace

DecadeChoiceControls::DecadeChoiceControls(int lineLength)
    : ExerciseControls(lineLength), _lineLength(lineLength) {}

void DecadeChoiceControls::Start() {
  if (_refreshButton) _refreshButton->SetActive(false);
  InitializeConfiguredTiles(false);
  ClearTexts();
  if (_numberLineControls) {
    const float width = _numberLineControls->SetNumbers(false, platform::Color::White(), 1.0f,
                                                        NumberUtils::GetNumberSeries(10, 10, false));
    // SetNumbers returns the width of the cells it built. The tile line takes the same width,
    // because subclasses place tiles by fractions of the line and those must match the cells
    // above.
    if (_bottomControls) _bottomControls->SetAreaWidth(width);
  }
  ListenToArrows(*this, _leftArrow.Get(), _rightArrow.Get());
  Ref<DecadeChoiceControls> self(this);
  BindCells([self](int value) { if (self) self->RangeSelection(value); }, true);
  // No tile can be dragged before a number is chosen.
  FreezeStack();
  // Comes after the cells are built and bound, because the tutorial strips those taps and leaves
  // one cell listening; binding later would undo that.
  if (StartsTutorialByItself()) StartTutorialIfUnseen();
}

void DecadeChoiceControls::RangeSelection(int n) {
  // The line is built before the binding, which walks the cells present at that moment.
  // _selectedRange still holds the previous decade during the build, so an override has to use its
  // argument.
  BuildDecadeLine(n);
  Ref<DecadeChoiceControls> self(this);
  // No cue is asked for here: RemainderControls::NumberSelection plays the slide cue itself, and
  // the tap would sound twice.
  BindCells([self](int value) { if (self) self->NumberSelection(value); }, false);
  _selectedRange = n;
  _rangeSelected = true;
  if (_tutorialButton) _tutorialButton->SetActive(false);
}

void DecadeChoiceControls::OnLeftArrowClicked() {
  AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
  if (_numberLineControls) _numberLineControls->ScrollByIndex(-1);
}

void DecadeChoiceControls::OnRightArrowClicked() {
  AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
  if (_numberLineControls) _numberLineControls->ScrollByIndex(1);
}

void DecadeChoiceControls::BindCells(const std::function<void(int)>& onTap, bool withCue) {
  if (!_numberLineControls) return;
  for (const Ref<Number>& cell : _numberLineControls->Numbers()) {
    if (!cell || !cell->_button) continue;
    // The value is copied at binding time, so the tap reports the number the cell had then and
    // does not touch the cell later.
    const int value = cell->Value();
    cell->_button->AddListener(CellTapKey(this), [onTap, value, withCue] {
      if (withCue) AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
      Narrator::SayNumber(value);
      onTap(value);
    });
  }
}

Number* DecadeChoiceControls::SelectRandomNumber(bool range) {
  if (!_numberLineControls) return nullptr;
  // Only the cell chosen here reacts to a tap.
  for (const Ref<Number>& cell : _numberLineControls->Numbers())
    if (cell && cell->_button) cell->_button->RemoveAllListeners();
  const int count = _numberLineControls->NumberCount();
  int index = range ? GetWorld().Rng().Range(0, count) : PickNumberIndex();
  GetWorld().GetLog().Info("[SELECTED INDEX] " + std::to_string(index) +
                           ", _selectedRange: " + std::to_string(_selectedRange));
  // With no cells, count − 1 would be −1 and the clamp below could not yield a usable index.
  if (count <= 0) return nullptr;
  // The pick always names a cell of the line.
  if (index < 0) index = 0;
  if (index > count - 1) index = count - 1;
  Number* cell = _numberLineControls->At(index);
  if (!cell || !cell->_button) return cell;
  const int value = cell->Value();
  Ref<DecadeChoiceControls> self(this);
  // A tap on a decade ends the restriction to one cell, since RangeSelection rebuilds the line and
  // binds all its cells again.
  cell->_button->AddListener(CellTapKey(this), [self, value, range] {
    if (!self) return;
    Narrator::SayNumber(value);
    if (range)
      self->RangeSelection(value);
    else
      self->NumberSelection(value);
  });
  return cell;
}

DragButton* DecadeChoiceControls::SelectRandomDraggableButton() {
  for (auto& tile : _draggableButtons)
    if (tile) tile->ToggleDraggable(false);
  if (!_numberStack) return nullptr;
  const int bound = TutorialTileBound();
  const int drawnBefore = _tutorialDragButton ? _tutorialDragButton->Number() : -1;
  // A restarted tutorial may draw the earlier number again even when it exceeds the bound. With a
  // bound of 7 and an earlier 9, tiles up to 7 and the 9 qualify.
  auto qualifies = [&](const DragButton& t) { return t.Number() <= bound || t.Number() == drawnBefore; };
  bool anyFilled = false;
  bool anyQualifies = false;
  for (int i = 0; i < _numberStack->SlotCount(); ++i) {
    if (DragButton* t = _numberStack->Slot(i)) {
      anyFilled = true;
      anyQualifies = anyQualifies || qualifies(*t);
    }
  }
  if (!anyFilled) return nullptr;
  // With a chosen number of 0 no tile fits; the tutorial then points at any tile rather than
  // drawing for ever.
  DragButton* drawn = nullptr;
  // Draws until a tile is accepted. The scan above keeps this from running on without a match: it
  // returns when no slot is filled and lifts the bound when no tile meets it.
  while (!drawn) {
    DragButton* candidate = _numberStack->GetRandomButton();
    if (candidate && (!anyQualifies || qualifies(*candidate))) drawn = candidate;
  }
  drawn->ToggleDraggable(true);
  return drawn;
}

void DecadeChoiceControls::OnHit(DragButton& tile) {
  tile.SetEnabled(false);
  tile.ToggleFit(true);
  // RouteStep comes last, since it may send the tile back to its slot, as DivisionControls does
  // with a tile of 0, and that state has to stand.
  RouteStep(tile);
}

platform::Routine DecadeChoiceControls::TutorialRoutine() {
  co_await WaitForScreen();
  const platform::Vec2 destination = CaptureTarget();
  if (!_rangeSelected) {
    Number* cell = SelectRandomNumber(true);
    Instruct(0);
    if (_tutorialHand && cell) {
      _tutorialHand->Mirrored(true);
      _tutorialHand->HoverOver(TouchPoint(cell->GetNode()));
    }
    co_await platform::WaitUntil([this] { return _rangeSelected; });
    if (_tutorialHand) _tutorialHand->GetNode().SetActive(false);
    co_await platform::WaitForSecondsRealtime(1.0f);
  }
  // Tested after the pause: RangeSelection made all cells react, so a number can already be chosen
  // during that second, and this step is then skipped.
  if (!_numberSelected) {
    _tutorialNumber = SelectRandomNumber(false);
    Instruct(1);
    if (_tutorialHand) {
      _tutorialHand->GetNode().SetActive(true);
      _tutorialHand->Mirrored(true);
      if (_tutorialNumber) _tutorialHand->HoverOver(TouchPoint(_tutorialNumber->GetNode()));
    }
    co_await platform::WaitUntil([this] { return _numberSelected; });
    if (_tutorialHand) _tutorialHand->GetNode().SetActive(false);
    co_await platform::WaitForSecondsRealtime(1.0f);
  }
  // Drawn only now because the bound can depend on the number chosen. The tile is kept in the
  // field so that a later draw can accept its number again.
  _tutorialDragButton = SelectRandomDraggableButton();
  Instruct(2);
  if (_tutorialHand) {
    _tutorialHand->StopTween();
    _tutorialHand->GetNode().SetActive(true);
    _tutorialHand->Mirrored(false);
    if (_tutorialDragButton) _tutorialHand->MoveTo(TouchPoint(_tutorialDragButton->GetNode()), destination);
  }
  co_await platform::WaitUntil([this] { return _numberDropped; });
  if (_tutorialHand) {
    _tutorialHand->StopTween();
    _tutorialHand->GetNode().Destroy();
  }
  _tutorialHand.Reset();
  // Reached only after a tile was dropped, so a tutorial left earlier is not recorded as seen
  // here.
  MarkTutorialSeen();
}

}  // namespace game
