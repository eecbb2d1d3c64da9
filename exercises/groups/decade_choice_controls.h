#pragma once
// DecadeChoiceControls: what the screens share on which the child first chooses a number in two
// taps — a decade (10, 20, …, 100) on a line of ten decade cells, then one number of that decade
// on the line that the decade choice builds — before dropping tiles. The division screen and the
// two rhythmic screens with a chosen start derive from it. Their tutorials point at a decade, then
// at a number, then glide from a tile to the field.

#include <functional>

#include "exercises/frame/exercise_controls.h"
#include "platform/ui.h"

namespace game {

class Number;

class DecadeChoiceControls : public ExerciseControls {
 public:
  explicit DecadeChoiceControls(int lineLength);

  // --- configuration (written by the screen builder only) ---
  platform::Ref<platform::Button> _leftArrow;
  platform::Ref<platform::Button> _rightArrow;
  // The tile line under the name these screens give it; it is the frame's `_controls`.
  platform::Ref<NumberLineController>& _bottomControls = _controls;

  // A decade cell was tapped: the line of numbers is built and scrolled to that decade; each of
  // its cells' taps chooses a number from then on.
  void RangeSelection(int number);
  // A number cell was tapped.
  virtual void NumberSelection(int number) = 0;
  // Slide cue, then the line steps one cell left / right.
  void OnLeftArrowClicked();
  void OnRightArrowClicked();

  // --- the drop and the tutorial, callable by the names the screen's parts know them by ---
  // Remembers the tile being dragged.
  using ExerciseControls::DragButton_DragStarted;
  // The drop test: a tile over the field is laid, any other flies back.
  using ExerciseControls::DragButton_Dropped;
  // After a miss during a tutorial: a new hand, and the routine from its first open step.
  using ExerciseControls::ResetTutorial;
  // The tutorial's pick: every cell's taps removed, then one cell (a decade when `range`, else a
  // number in view) made the only one that reacts. Null when the line has no such cell.
  Number* SelectRandomNumber(bool range);
  // Every configured tile undraggable, then a stack tile drawn whose number is at most the bound
  // (or equals the tile drawn before); when no filled slot qualifies, any filled slot.
  DragButton* SelectRandomDraggableButton();
  // The tutorial's script: a decade, then a number, then a tile glides to the field.
  platform::Routine TutorialRoutine() override;

  // --- what the screen shows about itself ---
  bool RangeSelected() const { return _rangeSelected; }
  bool NumberSelected() const { return _numberSelected; }
  bool NumberDropped() const { return _numberDropped; }
  int SelectedRange() const { return _selectedRange; }
  int PlacedButtonCount() const { return placedButtonCount; }
  // The cell the tutorial pointed at for the number step, or null.
  Number* TutorialNumber() const { return _tutorialNumber.Get(); }
  int CurrentLineLength() const { return _lineLength; }

 protected:
  // Start-up: the ten decade cells at scale 1, each tap choosing its decade; the stack frozen
  // until a number is chosen; the tutorial when the screen starts it by itself.
  void Start() override;
  // Whether an unseen tutorial starts on the first frame.
  virtual bool StartsTutorialByItself() const { return true; }
  // A placed tile stays listened to but is disabled, so that it raises nothing more.
  void OnHit(DragButton& tile) override;
  // The tutorial draws its tile itself in the drag step; a restart keeps the tile drawn last.
  DragButton* DrawTutorialTile() override { return _tutorialDragButton.Get(); }

  // Every cell's tap calls `onTap` with the cell's value (after the cells' own taps are removed).
  void BindCells(const std::function<void(int)>& onTap, bool withCue);
  // The line of numbers that the decade `number` opens, scrolled to show that decade.
  virtual void BuildDecadeLine(int number) = 0;
  // The index of the number cell the tutorial points at, among the cells in view after the
  // decade choice.
  virtual int PickNumberIndex() = 0;
  // The largest tile number the tutorial may point at in its drag step.
  virtual int TutorialTileBound() const = 0;

  // The number line's length changes with the number chosen, so it is kept here.
  int _lineLength;
  platform::Ref<DragButton> _bottomButton;  // the first tile accepted; it fixes the group size
  int placedButtonCount = 0;
  platform::Ref<Number> _tutorialNumber;
  bool _rangeSelected = false;
  bool _numberSelected = false;
  bool _numberDropped = false;
  int _selectedRange = 0;
};

}  // namespace game
