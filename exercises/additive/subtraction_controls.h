#pragma once
// SubtractionControls: the screen "Subtraction". The child taps a cell to choose the minuend n: a
// number plate with n counting icons is laid over the cells 1 to n and only the tiles 1 to n stay
// usable. Then a tile m dropped on the field is laid over the last m cells of the plate and fades,
// the plate's last m icons fade, its label slides to the middle of what is left and reads n − m,
// and only the cell n − m stays at full alpha. Tapping that cell goes on from the difference.

#include <string_view>

#include "exercises/frame/exercise_controls.h"
#include "platform/node.h"

namespace game {

class Number;

class SubtractionControls final : public ExerciseControls {
 public:
  static constexpr int kLineLength = 21;
  static constexpr std::string_view kScreenName = "Subtraction";

  SubtractionControls() : ExerciseControls(kLineLength) {}

  // --- configuration ---
  platform::Template _numberPlate;      // the plate: a pseudo tile with an icon row and a label
  platform::Ref<DragButton> _zeroButton;  // the zero tile beside the stack; never draggable here

  // 10 / L in 32-bit floats, the number scale of the line.
  float numberScale() const { return FitAllScale(); }

  // Chooses the minuend n (what a press of a number cell does).
  void NumberSelection(int n);

  // Subtracted from the latest plate; a new minuend opens the exercise again.
  bool IsComplete() const override { return _plateUsed; }
  // A minuend has been chosen (the latest one may have been subtracted from already).
  bool MinuendChosen() const { return _button1Selected; }
  // Once subtracted: whether tapping the difference's cell subtracts again from it (not after a
  // tutorial, which leaves the cells without their taps, and not from nothing).
  bool DifferenceGoesOn() const { return IsComplete() && !TutorialStarted() && lhsNumber - rhsNumber > 0; }
  // The plate laid for the latest minuend, or null.
  DragButton* Plate() const { return _button.Get(); }

  // The subtrahend m: laid over the last m cells of the plate and faded; the difference is
  // written, marked and shown on the plate.
  void OnSecondNumberDropped(DragButton& tile);
  // Only one cell, drawn at random from 1 to 20, chooses from now on (without the cue, once).
  Number* SelectRandomNumber();
  platform::Routine TutorialRoutine() override;

 protected:
  std::string_view ScreenName() const override { return kScreenName; }
  bool TutorialSeen() const override;
  void MarkTutorialSeen() override;
  void Start() override;
  // The field takes a tile only once a minuend has been chosen and not yet subtracted from; before
  // that a drop there is a miss and the tile flies back.
  bool AcceptsField(const platform::BoxCollider& box) const override;
  void RouteStep(DragButton& tile) override;
  // Any tile while no minuend has been chosen; afterwards the tile drawn before stays.
  DragButton* DrawTutorialTile() override;

 private:
  void RemoveCellListeners();
  // The size of a tile laid over `cells` cells of the tile line.
  platform::Vec2 LaidSize(int cells) const;

  platform::Ref<DragButton> _button;   // the latest plate
  platform::Ref<DragButton> _button2;  // the subtrahend tile
  bool _button1Selected = false;
  platform::Ref<Number> _tutorialNumber;
  bool _numberSelected = false;
  bool _secondNumberDropped = false;
  // The latest plate has been subtracted from.
  bool _plateUsed = false;
};

}  // namespace game
