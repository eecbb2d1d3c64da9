#include "exercises/additive/subtraction_controls.h"

#include <string>

#include "platform/format.h"
#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/tutorial_hand.h"

namespace game {

using platform::ListenerKey;
using platform::Ref;

namespace {

// The press listeners this screen puts on the number cells.
ListenerKey CellKey(const SubtractionControls* owner) { return ListenerKey::Of(owner, 7); }

}  // namespace

bool SubtractionControls::TutorialSeen() const { return ConsistentData::SubtractionTutorial(); }

void SubtractionControls::MarkTutorialSeen() { ConsistentData::SetSubtractionTutorial(true); }

void SubtractionControls::Start() {
  if (_refreshButton) _refreshButton->SetActive(false);
  InitializeConfiguredTiles(true);
  ClearTexts();
  const float width = BuildNumberLine(numberScale());
  if (_controls) _controls->SetAreaWidth(width);
  if (_zeroButton) _zeroButton->ToggleVisibility(false);
  if (_numberLineControls) {
    Ref<SubtractionControls> self(this);
    for (const Ref<Number>& cell : _numberLineControls->Numbers()) {
      if (!cell || !cell->_button) continue;
      const platform::Text* label = cell->_button->GetNode().GetComponentInChildren<platform::Text>(true);
      const int k = label ? ParseOrZero(label->GetText()) : 0;
      cell->_button->AddListener(CellKey(this), [self, k] {
        if (!self) return;
        AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
        Narrator::SayNumber(k);
        self->NumberSelection(k);
      });
    }
  }
  StartTutorialIfUnseen();
}

void SubtractionControls::NumberSelection(int n) {
  // Continuing from a difference starts a new subtraction: the last subtrahend and result belong
  // to the one before, and "9 − 3 = 9" would be a false sum on the screen.
  if (_plateUsed) {
    if (rhs) rhs->SetText("");
    if (result) result->SetText("");
  }
  lhsNumber = n;
  if (lhs) lhs->SetText(std::to_string(n));

  // A new choice before anything was taken away replaces the plate: a longer plate showing under a
  // shorter one would read as a wrong minuend. Plates that were subtracted from stay.
  if (_button && !_plateUsed) _button->GetNode().Destroy();
  _button.Reset();
  if (_numberPlate && _controls && _controls->_numberArea) {
    platform::Node& plate = platform::Instantiate(_numberPlate, *_controls->_numberArea);
    _button = plate.GetComponent<DragButton>();
    if (!_button) _button = plate.GetComponentInChildren<DragButton>(true);
  }
  const float length = static_cast<float>(_lineLength);
  if (_button) {
    _button->Initialize(true);
    // The plate grows from its place at cell 1 rather than flying in from the middle.
    platform::Node& plateNode = _button->GetNode();
    plateNode.SetPivot({0.0f, 1.0f});
    plateNode.SetLocalPosition({_controls->_numberArea->RectSize().x / length, 0.0f});
    _controls->PlaceDragButton(*_button, static_cast<float>(n) / length, 1.0f / length, ThawUnlessTutorial(), true, n);
    // One counting icon under each cell of the plate, not squeezed to its left.
    _button->SetIconsPerCell(LaidSize(n), n);
    _button->Count(0);
    _button->CountRight(0);
    _button->Label(std::to_string(n));
  }
  _plateUsed = false;
  _numberSelected = true;
  if (_tutorialButton) _tutorialButton->SetActive(false);
  FreezeStack();
  // Only the tiles 1 to n stay usable (tile k lies in slot k − 1).
  if (_numberStack) _numberStack->HideAllAfter(n - 1);
  if (lhs) {
    lhs->SetText(std::to_string(n));
    lhsNumber = ParseOrZero(lhs->GetText());
  }
  _button1Selected = true;
}

platform::Vec2 SubtractionControls::LaidSize(int cells) const {
  if (!_controls || !_controls->_numberArea) return {};
  const platform::Vec2 area = _controls->_numberArea->RectSize();
  return {area.x * static_cast<float>(cells) / static_cast<float>(_lineLength), area.y};
}

bool SubtractionControls::AcceptsField(const platform::BoxCollider& box) const {
  return _button1Selected && !_plateUsed && _fieldBox && _fieldBox.Get() == &box;
}

void SubtractionControls::RouteStep(DragButton& tile) { OnSecondNumberDropped(tile); }

void SubtractionControls::OnSecondNumberDropped(DragButton& tile) {
  _button2 = tile;
  FreezeStack();
  // Out of its slot for good: a later thaw must not make a laid tile draggable again.
  if (_numberStack) _numberStack->DiscardButton(tile, false);
  const std::string subtrahend = TileText(tile);
  if (rhs) rhs->SetText(subtrahend);
  const int m = ParseOrZero(subtrahend);
  rhsNumber = m;
  const int n = lhsNumber;
  const int difference = n - m;
  if (result) result->SetText(std::to_string(difference));
  Narrator::SayDifference(n, m);
  const float length = static_cast<float>(_lineLength);
  _controls->PlaceDragButton(tile, static_cast<float>(m) / length,
                             (static_cast<float>(n) + 1.0f - static_cast<float>(m)) / length, {}, true);
  // Its icons stand right over the plate's icons that it takes away, one a cell.
  tile.SetIconsPerCell(LaidSize(m), m);
  _numberLineControls->HideAllExcept(difference);
  if (_refreshButton) _refreshButton->SetActive(true);
  _button2->SetTransparency();
  _button2->SetIconTransparency(0);
  if (_button) {
    _button->SetIconTransparency(difference > 0 ? difference : 0);
    GetWorld().GetLog().Info(std::to_string(_button->Number()));
    // The label moves to the middle of what is left; a minuend of 0 never gets here, but the
    // division must not be able to fail.
    const float left = n >= 1 ? (static_cast<float>(difference) / static_cast<float>(n)) * 0.5f : 0.0f;
    _button->MoveNumber(left);
    _button->Label(result ? result->GetText() : std::to_string(difference));
  }
  _plateUsed = true;
  _secondNumberDropped = true;
  Celebrate(CellNode(difference));
}

DragButton* SubtractionControls::DrawTutorialTile() {
  if (!_numberSelected) return SelectRandomDraggableButton(100);
  return _tutorialDragButton.Get();
}

void SubtractionControls::RemoveCellListeners() {
  if (!_numberLineControls) return;
  for (const Ref<Number>& cell : _numberLineControls->Numbers()) {
    if (!cell || !cell->_button) continue;
    platform::Button& button = *cell->_button;
    for (int before = button.ListenerCount(); before > 0; before = button.ListenerCount()) {
      button.RemoveListener(CellKey(this));
      if (button.ListenerCount() == before) break;
    }
  }
}

Number* SubtractionControls::SelectRandomNumber() {
  RemoveCellListeners();
  if (!_numberLineControls || _numberLineControls->NumberCount() < 2) return nullptr;
  const int i = GetWorld().Rng().Range(1, _numberLineControls->NumberCount());
  Number* cell = _numberLineControls->At(i);
  if (!cell || !cell->_button) return cell;
  Ref<SubtractionControls> self(this);
  Ref<Number> chosen(cell);
  cell->_button->AddListener(CellKey(this), [self, chosen] {
    if (!self || !chosen) return;
    // Acts once: pressing the cell again after the tile was drawn would freeze the stack and
    // leave the tutorial waiting for a choice it already has.
    if (chosen->_button) chosen->_button->RemoveListener(CellKey(self.Get()));
    Narrator::SayNumber(chosen->Value());
    self->NumberSelection(chosen->Value());
  });
  return cell;
}

platform::Routine SubtractionControls::TutorialRoutine() {
  co_await WaitForScreen();
  const platform::Vec2 target = CaptureTarget();
  if (!_numberSelected) {
    _tutorialNumber = SelectRandomNumber();
    Instruct(0);
    if (_tutorialHand) {
      _tutorialHand->GetNode().SetActive(true);
      _tutorialHand->Mirrored(true);
      if (_tutorialNumber) _tutorialHand->HoverOver(TouchPoint(_tutorialNumber->GetNode()));
    }
    co_await platform::WaitUntil([this] { return _numberSelected; });
    co_await platform::WaitForSecondsRealtime(0.4f);
    if (!IsComplete())
      _tutorialDragButton = SelectRandomDraggableButton(_tutorialNumber ? _tutorialNumber->Value() : lhsNumber);
    StopTutorialHand();
    co_await platform::NextFrame();
  }
  LogTutorialTile();
  if (_tutorialHand) _tutorialHand->Mirrored(false);
  Instruct(1);
  PointAt(target);
  co_await platform::WaitUntil([this] { return _secondNumberDropped; });
  FinishTutorial();
}

}  // namespace game
