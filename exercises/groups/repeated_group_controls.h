#pragma once
// RepeatedGroupControls: what the multiplication screen and the skip-counting screen share. Tiles
// are laid one group after the other along a line of the cells 0 to 100, starting at cell 1; a
// fresh copy of the tile comes back after every drop; the view widens from 10 to 20 to 30 cells as
// the count grows, and scrolls once it cannot widen any more. The arrow buttons and the arrow keys
// step the line by one cell.

#include "exercises/frame/exercise_controls.h"
#include "platform/ui.h"

namespace game {

class RepeatedGroupControls : public ExerciseControls {
 public:
  static constexpr int kLineLength = 101;  // the cells 0 to 100

  RepeatedGroupControls();

  // --- configuration (written by the screen builder only) ---
  platform::Ref<platform::Button> _leftArrow;
  platform::Ref<platform::Button> _rightArrow;
  // The tile line, the drop field and its box under the names these screens give them; they are
  // the frame's `_controls`, `_fieldInteractable` and `_fieldBox`.
  platform::Ref<NumberLineController>& _bottomControls = _controls;
  platform::Ref<platform::Node>& _bottomFieldInteractable = _fieldInteractable;
  platform::Ref<platform::BoxCollider>& _bottomFieldBox = _fieldBox;

  // Step the number line one cell left / right, with the slide cue.
  void OnLeftArrowClicked();
  void OnRightArrowClicked();
  // Builds the number line again so that `count` cells are in view, and lays every tile anew.
  void SetBottomLineNumberCount(int count);

  // --- the drop and the tutorial, callable by the names the screen's parts know them by ---
  // Remembers the tile being dragged.
  using ExerciseControls::DragButton_DragStarted;
  // The drop test: a tile over the field is laid as the next group, any other flies back.
  using ExerciseControls::DragButton_Dropped;
  // After a miss during a tutorial: a new hand, a new tile, the routine from its start.
  using ExerciseControls::ResetTutorial;
  // Every configured tile undraggable, then one stack tile drawn and made draggable.
  using ExerciseControls::SelectRandomDraggableButton;
  // The tutorial's script: the hand glides from the drawn tile to the field until a tile is laid.
  platform::Routine TutorialRoutine() override;

  // --- what the screen shows about itself ---
  int PlacedButtonCount() const { return _placedButtonCount; }
  int CurrentVisibleNumberCount() const { return _currentVisibleNumberCount; }
  bool NumberDropped() const { return _numberDropped; }
  // The next group would run past 100: nothing more can be laid.
  bool IsComplete() const override;

 protected:
  void Start() override;
  void Update() override;
  // A placed tile stays listened to but is disabled, so that it raises nothing more.
  void OnHit(DragButton& tile) override;

  // Scrolls so that cell p is the rightmost in view, or widens the view by one step.
  void ShowCount(int p);
  // The shared first half of a drop: the tile (number n) is laid as the next group over the cells
  // k·n + 1 to (k + 1)·n, k groups being laid already; a zero tile is not laid. Returns the start
  // offset (a fraction of the line) that the group was laid at.
  float LayNextGroup(DragButton& tile);
  // The group is counted: the tile is the one accepted last and the count of groups goes up.
  void CountGroup(DragButton& tile);
  // The shared second half of a drop: the cue plays; a laid group shows its ordinal and its slot
  // gets a fresh copy; the count's cell alone stays bright and in view; the stack is frozen until
  // the group lands; refresh shows and the tutorial button goes.
  void FinishGroup(DragButton& tile);
  // Runs when a laid tile has slid into place: the fresh copy can be dragged while the next group
  // still ends on the line.
  std::function<void()> OnPlacedCallback();
  // Listens to a tile that the stack has just made.
  virtual void ListenToFreshTile(DragButton& tile) { SubscribeTile(tile); }

  platform::Ref<DragButton> _bottomButton;  // the tile accepted last
  int _currentVisibleNumberCount = 10;
  int _visibleNumberCountIncrements = 10;
  int _maxVisibleNumberCount = 30;
  int _placedButtonCount = 0;
  bool _numberDropped = false;
};

}  // namespace game
