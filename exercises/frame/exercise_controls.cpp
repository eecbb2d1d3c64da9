#include "exercises/frame/exercise_controls.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/game_controller.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"
#include "widgets/slide_in.h"
#include "widgets/star_burst.h"
#include "widgets/tutorial_hand.h"

namespace game {

using platform::BoxCollider;
using platform::ListenerKey;
using platform::Node;
using platform::PointerEventData;
using platform::Ref;
using platform::Vec2;

namespace {

// What the drag-start and drop subscriptions of a controller are known by, so that the very
// subscription made can be taken back.
ListenerKey DragStartedKey(const ExerciseControls* owner) { return ListenerKey::Of(owner, 1); }
ListenerKey DroppedKey(const ExerciseControls* owner) { return ListenerKey::Of(owner, 2); }

}  // namespace

ExerciseControls::ExerciseControls(int lineLength) : _lineLength(lineLength) {}

ExerciseControls::~ExerciseControls() = default;

// --- buttons ---

void ExerciseControls::OnExitButtonClicked() {
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
  GetWorld().OpenScreen("MainMenu");
}

void ExerciseControls::OnRefreshButtonClicked() {
  AudioController::Play(ZorvikAudio::GamePlayStart, 0.0f);
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
  GetWorld().OpenScreen(ScreenName());
}

void ExerciseControls::StartTutorial() {
  // A tutorial runs or has run on this screen: the button does nothing more.
  if (_tutorialRoutine) return;
  if (_tutorialButton) _tutorialButton->SetActive(false);
  _tutorialDragButton = DrawTutorialTile();

  GameController* gameController = GameController::Instance();
  if (gameController && gameController->TutorialHandTemplate() && _gameUIParent) {
    Node& hand = platform::Instantiate(gameController->TutorialHandTemplate(), *_gameUIParent);
    hand.SetParent(_gameUIParent.Get(), true);
    hand.SetAsLastSibling();
    _tutorialHand = hand.GetComponentInChildren<TutorialHand>(true);
    // Until the routine has a first target (the screen may still be sliding in) the hand is not
    // drawn: a hand pointing at nothing in the middle of the screen puzzles.
    if (_tutorialHand) _tutorialHand->HideUntilPointing();
  }
  _tutorialRoutine = StartRoutine(TutorialRoutine());
}

TutorialHand* ExerciseControls::Hand() const { return _tutorialHand.Get(); }

DragButton* ExerciseControls::TutorialTile() const { return _tutorialDragButton.Get(); }

// --- start-up ---

void ExerciseControls::Awake() { Narrator::OpenExercise(NarratedExercise()); }

void ExerciseControls::Start() {
  if (_refreshButton) _refreshButton->SetActive(false);
  InitializeConfiguredTiles(false);
  ClearTexts();
  const float width = BuildNumberLine(FitAllScale());
  // From now on k / L of the tile line's width is exactly k cells of the number line.
  if (_controls) _controls->SetAreaWidth(width);
  StartTutorialIfUnseen();
}

void ExerciseControls::ClearTexts() {
  for (auto* label : {lhs.Get(), rhs.Get(), result.Get()})
    if (label) label->SetText("");
}

void ExerciseControls::InitializeConfiguredTiles(bool setSelectedIcon) {
  GameController* gameController = setSelectedIcon ? GameController::Instance() : nullptr;
  for (auto& tile : _draggableButtons) {
    if (!tile) continue;
    tile->Initialize(false);
    SubscribeTile(*tile);
    if (gameController) tile->Icon(gameController->SelectedIcon());
  }
}

float ExerciseControls::BuildNumberLine(float numberScale) {
  if (!_numberLineControls) return 0.0f;
  return _numberLineControls->SetNumbers(false, platform::Color::White(), numberScale,
                                         NumberUtils::GetNumberSeries(1, _lineLength, true));
}

void ExerciseControls::StartTutorialIfUnseen() {
  if (!TutorialSeen()) StartTutorial();
}

// --- the drop ---

void ExerciseControls::DragButton_DragStarted(DragButton& tile, const PointerEventData&) {
  _selectedDragButton = tile;
}

void ExerciseControls::DragButton_Dropped(DragButton& tile) {
  int found = 0;
  if (BoxCollider* dropBox = tile.DropBox()) found = platform::OverlapBox(*dropBox, _overlapBuffer);
  bool hit = false;
  for (int i = 0; i < found && !hit; ++i) {
    BoxCollider* box = _overlapBuffer[static_cast<size_t>(i)];
    OnBoxExamined(tile);
    if (box && AcceptsField(*box)) {
      hit = true;
      OnHit(tile);
    }
  }
  // The boxes are only good for this frame; nothing of them is kept.
  _overlapBuffer.fill(nullptr);
  if (!hit) OnMiss(tile);
  _selectedDragButton.Reset();
}

bool ExerciseControls::AcceptsField(const BoxCollider& box) const {
  return !IsComplete() && _fieldBox && _fieldBox.Get() == &box;
}

void ExerciseControls::OnBoxExamined(DragButton&) {}

void ExerciseControls::OnHit(DragButton& tile) {
  tile.ToggleFit(true);
  RouteStep(tile);
  // The screen never hears from a placed tile again.
  UnsubscribeTile(tile);
}

void ExerciseControls::OnMiss(DragButton& tile) {
  if (!tile.Hidden()) AudioController::Play(ZorvikAudio::TryAgain, 0.0f);
  tile.ReturnToSlot();
  Narrator::Encourage();
  // Only a tutorial still running starts over. One that has ended, or an exercise that is
  // complete, is left alone: a reset would draw a tile and make it draggable again.
  if (_tutorialRoutine.Running() && !IsComplete()) ResetTutorial();
}

DragButton* ExerciseControls::DrawTutorialTile() { return SelectRandomDraggableButton(); }

// --- tiles and the stack ---

void ExerciseControls::SubscribeTile(DragButton& tile) {
  tile.DragStarted.Subscribe(DragStartedKey(this),
                             [this](DragButton& t, PointerEventData& data) { DragButton_DragStarted(t, data); });
  tile.Dropped.Subscribe(DroppedKey(this), [this](DragButton& t) { DragButton_Dropped(t); });
  _listened.emplace_back(tile);
}

void ExerciseControls::UnsubscribeTile(DragButton& tile) {
  tile.DragStarted.Unsubscribe(DragStartedKey(this));
  tile.Dropped.Unsubscribe(DroppedKey(this));
  auto it = std::find_if(_listened.begin(), _listened.end(), [&](const Ref<DragButton>& r) { return r.Get() == &tile; });
  if (it != _listened.end()) _listened.erase(it);
}

std::string ExerciseControls::TileText(const DragButton& tile) {
  if (const platform::Text* text = tile.MainText()) return text->GetText();
  if (const platform::Text* text = tile.GetNode().GetComponentInChildren<platform::Text>(true)) return text->GetText();
  return {};
}

int ExerciseControls::ParseOrZero(const std::string& text) {
  int value = 0;
  return platform::ParseInt(text, value) ? value : 0;
}

void ExerciseControls::LayTile(NumberLineController& line, DragButton& tile, int value, int startCell,
                               std::function<void()> onPlaced) {
  const float length = static_cast<float>(_lineLength);
  if (value >= 1) {
    line.PlaceDragButton(tile, static_cast<float>(value) / length, static_cast<float>(startCell) / length,
                         std::move(onPlaced), true);
  } else {
    // Nothing to count: the tile sits on cell 0 alone.
    line.PlaceDragButton(tile, 1.0f / length, 0.0f, std::move(onPlaced), true);
  }
}

void ExerciseControls::FreezeStack() {
  if (_numberStack) _numberStack->ToggleDraggableButtons(false, false);
}

void ExerciseControls::ThawStack() {
  if (_numberStack) _numberStack->ToggleDraggableButtons(true, false);
}

std::function<void()> ExerciseControls::ThawUnlessTutorial() {
  Ref<ExerciseControls> self(this);
  return [self] {
    // During a tutorial only the tile the routine draws becomes draggable.
    if (self && !self->_tutorialRoutine && !self->IsComplete()) self->ThawStack();
  };
}

std::vector<DragButton*> ExerciseControls::RefillStack(DragButton& tile) {
  if (!_numberStack) return {};
  _numberStack->DiscardButton(tile, true);
  std::vector<DragButton*> fresh = _numberStack->FillNumbers(true);
  GameController* gameController = GameController::Instance();
  for (DragButton* t : fresh) {
    SubscribeTile(*t);
    if (gameController) t->Icon(gameController->SelectedIcon());
  }
  return fresh;
}

int ExerciseControls::LayFirstNumber(NumberLineController& line, DragButton& tile, bool refill) {
  if (lhs) lhs->SetText(TileText(tile));
  const int a = ParseOrZero(lhs ? lhs->GetText() : TileText(tile));
  lhsNumber = a;
  Narrator::SayOperand(a);
  LayTile(line, tile, a, 1, ThawUnlessTutorial());
  if (refill)
    RefillStack(tile);
  else if (_numberStack)
    _numberStack->DiscardButton(tile, true);
  if (_tutorialButton) _tutorialButton->SetActive(false);
  FreezeStack();
  return a;
}

DragButton* ExerciseControls::SelectRandomDraggableButton(int bound) {
  for (auto& tile : _draggableButtons)
    if (tile) tile->ToggleDraggable(false);
  if (!_numberStack) return nullptr;
  // Drawing again and again ends only if some filled slot can answer.
  bool anyQualifies = false;
  for (int i = 0; i < _numberStack->SlotCount() && !anyQualifies; ++i)
    if (DragButton* t = _numberStack->Slot(i)) anyQualifies = t->Number() <= bound;
  if (!anyQualifies) return nullptr;
  DragButton* drawn = nullptr;
  while (!drawn) {
    DragButton* candidate = _numberStack->GetRandomButton();
    if (candidate && candidate->Number() <= bound) drawn = candidate;
  }
  drawn->ToggleDraggable(true);
  return drawn;
}

void ExerciseControls::ResetTutorial() {
  StopTutorialHand();
  StopRoutine(_tutorialRoutine);
  if (_tutorialHand) _tutorialHand->GetNode().Destroy();
  _tutorialRoutine.Reset();
  _tutorialHand.Reset();
  // A newly drawn tile, a new hand, and the routine from its beginning; done steps stay done.
  StartTutorial();
}

void ExerciseControls::Celebrate(Node* answer) {
  AudioController::Play(ZorvikAudio::Fanfare, 0.0f);
  if (!_celebrationTemplate || !_gameUIParent) return;
  Node& node = platform::Instantiate(_celebrationTemplate, *_gameUIParent);
  node.SetAsLastSibling();
  if (StarBurst* burst = node.GetComponentInChildren<StarBurst>(true))
    burst->Burst(answer, answer ? TouchPoint(*answer) : Vec2{});
}

Node* ExerciseControls::CellNode(int index) const {
  if (!_numberLineControls || index < 0 || index >= _numberLineControls->NumberCount()) return nullptr;
  Number* cell = _numberLineControls->At(index);
  return cell ? &cell->GetNode() : nullptr;
}

// --- tutorial blocks ---

platform::WaitUntil ExerciseControls::WaitForScreen() {
  Ref<ExerciseControls> self(this);
  return platform::WaitUntil([self] {
    if (!self) return false;
    // A screen without a sliding piece stands still from the start.
    return !self->_lastSlide || self->_lastSlide->IsSlideComplete();
  });
}

Vec2 ExerciseControls::TouchPoint(const Node& node) { return node.LocalToWorld(node.LocalRect().Center()); }

Vec2 ExerciseControls::CaptureTarget() const { return _fieldInteractable ? TouchPoint(*_fieldInteractable) : Vec2{}; }

void ExerciseControls::LogTutorialTile() {
  if (_tutorialDragButton) GetWorld().GetLog().Info(_tutorialDragButton->GetNode().Name());
}

void ExerciseControls::PointAt(Vec2 target) {
  if (!_tutorialHand || !_tutorialDragButton) return;
  _tutorialHand->MoveTo(TouchPoint(_tutorialDragButton->GetNode()), target);
}

void ExerciseControls::NextTutorialTile(int bound) {
  // A step finished meanwhile may have completed the exercise: nothing is to be drawn then.
  if (IsComplete()) return;
  _tutorialDragButton = SelectRandomDraggableButton(bound);
  StopTutorialHand();
}

void ExerciseControls::FinishTutorial() {
  MarkTutorialSeen();
  if (_tutorialHand && _refreshButton) _tutorialHand->HoverOver(TouchPoint(*_refreshButton));
}

void ExerciseControls::Instruct(int step) { Narrator::Instruct(NarratedExercise(), step); }

platform::Routine ExerciseControls::DragStepsTutorial(std::vector<DragStep> steps) {
  co_await WaitForScreen();
  const Vec2 field = CaptureTarget();
  auto targetOf = [field](const DragStep& step) { return step.field ? TouchPoint(*step.field) : field; };
  LogTutorialTile();
  for (size_t i = 0; i < steps.size(); ++i) {
    const DragStep& step = steps[i];
    const bool last = i + 1 == steps.size();
    // A first step already done is not pointed at; later ones are pointed at from the tile drawn
    // last, done or not.
    if (i == 0 && *step.done && !last) continue;
    if (i > 0) LogTutorialTile();
    Instruct(static_cast<int>(i));
    PointAt(targetOf(step));
    if (last) {
      co_await platform::WaitUntil([&step] { return *step.done; });
    } else if (!*step.done) {
      co_await platform::WaitUntil([&step] { return *step.done; });
      co_await platform::WaitForSecondsRealtime(0.4f);
      NextTutorialTile();
      co_await platform::NextFrame();
    }
  }
  FinishTutorial();
}

void ExerciseControls::StopTutorialHand() {
  if (_tutorialHand) _tutorialHand->StopTween();
}

void ExerciseControls::OnDestroy() {
  for (auto& tile : _listened) {
    if (!tile) continue;
    tile->DragStarted.Unsubscribe(DragStartedKey(this));
    tile->Dropped.Unsubscribe(DroppedKey(this));
  }
  _listened.clear();
}

}  // namespace game
