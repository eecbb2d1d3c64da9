#pragma once
// ExerciseControls: what every exercise screen's controller shares. One controller drives one
// screen and lives exactly as long as it. The frame owns the start-up on the screen's first frame,
// the drop test by box overlap, exit and refresh, freezing and thawing the stack around a step, the
// stack refill, and the tutorial machinery around the pointing hand. Each exercise derives from it,
// routes an accepted drop to its own step handler and writes its own tutorial script from the
// blocks below.
//
// The public fields are the screen's configuration: the screen builder writes them before the
// first frame and the controller never writes them.

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/graphic.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "presentation/voice/phrases.h"

namespace game {

class DragButton;
class NumberLineController;
class NumberStackControls;
class SlideIn;
class TutorialHand;

class ExerciseControls : public platform::Component {
 public:
  // No upper bound on the number of a tile drawn for the tutorial.
  static constexpr int kAnyTile = std::numeric_limits<int>::max();
  // How many overlapping boxes one drop test looks at.
  static constexpr int kOverlapSlots = 5;

  // The screen's line length L is fixed per exercise, not configurable on the screen.
  explicit ExerciseControls(int lineLength);
  ~ExerciseControls() override;

  // --- configuration (written by the screen builder only) ---
  // Tiles present when the screen opens: the stack's tiles and any tile standing outside it.
  std::vector<platform::Ref<DragButton>> _draggableButtons;
  platform::Ref<NumberLineController> _numberLineControls;  // the cells 0 .. L − 1
  platform::Ref<NumberLineController> _controls;            // the tile line
  platform::Ref<NumberStackControls> _numberStack;
  platform::Ref<platform::Node> _fieldInteractable;         // the drop field as drawn
  platform::Ref<platform::BoxCollider> _fieldBox;           // the drop field's box
  platform::Ref<platform::Node> _refreshButton;
  platform::Ref<platform::Node> _tutorialButton;
  platform::Ref<platform::Node> _gameUIParent;              // receives the tutorial hand
  platform::Ref<SlideIn> _lastSlide;                        // the piece that finishes sliding last
  platform::Template _celebrationTemplate;                  // the stars of a finished exercise
  platform::Ref<platform::Text> lhs;
  platform::Ref<platform::Text> rhs;
  platform::Ref<platform::Text> result;

  // --- bound to the screen's buttons ---
  // Plays the button cue and opens the main menu.
  void OnExitButtonClicked();
  // Plays the start and button cues and opens this screen anew: a new exercise.
  void OnRefreshButtonClicked();
  // Starts the guided tutorial unless one runs or has run on this screen.
  void StartTutorial();

  // --- the frame's operations, by the names the screens use for them ---
  // Subscribed to every listened tile's drag start: remembers the tile being dragged.
  virtual void DragButton_DragStarted(DragButton& tile, const platform::PointerEventData& data);
  // Subscribed to every listened tile's drop: overlap query into the five-slot buffer, the first
  // accepted field wins and runs the next step; otherwise the tile flies back.
  virtual void DragButton_Dropped(DragButton& tile);
  // After a miss during a tutorial: the hand goes, a new one comes, the routine starts over.
  void ResetTutorial();
  // Makes every configured tile undraggable, then draws a filled stack slot whose tile's number is
  // at most `bound` and makes that tile draggable. Null when no filled slot qualifies.
  DragButton* SelectRandomDraggableButton(int bound = kAnyTile);
  // The exercise's tutorial script, built from the blocks below; runs once started on this
  // controller.
  virtual platform::Routine TutorialRoutine() = 0;

  // --- what the screen shows about itself (read by tests and the screen) ---
  int LineLength() const { return _lineLength; }
  // True once a tutorial has been started on this screen (it stays true after it ended).
  bool TutorialStarted() const { return static_cast<bool>(_tutorialRoutine); }
  // The hand of the tutorial in progress, or null.
  TutorialHand* Hand() const;
  // The tile the tutorial points at, or null.
  DragButton* TutorialTile() const;
  // The exercise has reached its last step.
  virtual bool IsComplete() const = 0;
  // The exercise as the voice knows it (its instructions): by default the one of the screen's name.
  virtual Exercise NarratedExercise() const { return ExerciseForScreen(ScreenName()); }

 protected:
  // --- what each exercise supplies ---
  // The screen's own name, opened again by refresh.
  virtual std::string_view ScreenName() const = 0;
  // The screen's seen flag in the persisted settings.
  virtual bool TutorialSeen() const = 0;
  virtual void MarkTutorialSeen() = 0;
  // Runs the step handler of the next open step for a tile accepted on a field.
  virtual void RouteStep(DragButton& tile) = 0;

  // --- the frame's steps, overridable where an exercise departs from them ---
  // The screen has been built: the voice prepares what it will say and gives the first instruction.
  void Awake() override;
  // Start-up on the first frame: refresh hidden, tiles initialised and listened to, texts
  // emptied, cells 0 .. L − 1 at scale 10 / L, the tile line as wide, the tutorial if unseen.
  void Start() override;
  // Empties the operand and result texts.
  virtual void ClearTexts();
  // Whether a box returned by the overlap query is a field this screen takes in its state now.
  virtual bool AcceptsField(const platform::BoxCollider& box) const;
  // Called for every examined box before it is tested (a screen may switch the tile to fit mode).
  virtual void OnBoxExamined(DragButton& tile);
  // A hit: fit mode, the step handler, then the screen stops listening to the tile.
  virtual void OnHit(DragButton& tile);
  // A miss: the tile flies back with a soft "try again" (a faded tile that never moved has nothing
  // to try again); a tutorial starts over unless the exercise is complete.
  virtual void OnMiss(DragButton& tile);
  // The tile the tutorial points at when it (re)starts.
  virtual DragButton* DrawTutorialTile();


  // --- start-up blocks ---
  // Initialize(false) and the two handlers on every configured tile (and the selected icon).
  void InitializeConfiguredTiles(bool setSelectedIcon);
  // Fills the number line with the cells 0 .. L − 1 at `numberScale`, without animation; returns
  // the content width.
  float BuildNumberLine(float numberScale);
  // 10 / L as the game computes it, in 32-bit floats.
  float FitAllScale() const { return 10.0f / static_cast<float>(_lineLength); }
  void StartTutorialIfUnseen();
  // The arrow buttons call the screen's OnLeftArrowClicked / OnRightArrowClicked for as long as
  // the screen lives.
  template <class Screen>
  void ListenToArrows(Screen& screen, platform::Button* left, platform::Button* right) {
    platform::Ref<Screen> self(&screen);
    if (left) left->AddListener(platform::ListenerKey::Of(this, 10), [self] { if (self) self->OnLeftArrowClicked(); });
    if (right) right->AddListener(platform::ListenerKey::Of(this, 11), [self] { if (self) self->OnRightArrowClicked(); });
  }

  // --- tile and stack blocks ---
  void SubscribeTile(DragButton& tile);
  void UnsubscribeTile(DragButton& tile);
  // The tile's number text: its first text label ("" when it has none).
  static std::string TileText(const DragButton& tile);
  // A decimal integer, or 0 when the text is not one.
  static int ParseOrZero(const std::string& text);
  // Lays a tile for `value` from cell `startCell` on `line`: v ≥ 1 covers startCell .. startCell
  // + v − 1, v ≤ 0 covers cell 0. `onPlaced` (may be empty) runs when the 0.5 s placement ends.
  void LayTile(NumberLineController& line, DragButton& tile, int value, int startCell,
               std::function<void()> onPlaced);
  // Every stack tile undraggable.
  void FreezeStack();
  // Every stack tile draggable.
  void ThawStack();
  // A placement callback that thaws the stack only while no tutorial has been started on this
  // screen and the exercise is not complete.
  std::function<void()> ThawUnlessTutorial();
  // Takes the tile out of its slot, refills the emptied slots and listens to the new tiles (with
  // the selected icon). Returns the new tiles.
  std::vector<DragButton*> RefillStack(DragButton& tile);
  // The first step of the screens that lay their first number from cell 1: the tile's number
  // text goes to lhs and is read back as a (0 when it is no number); the tile is laid over the
  // cells 1 .. a of `line` and thaws the stack when it lands, unless a tutorial runs; its slot is
  // refilled (or, without `refill`, left empty); the tutorial button goes; the whole stack is
  // frozen last, so that a tile that just popped in is frozen too. Returns a.
  int LayFirstNumber(NumberLineController& line, DragButton& tile, bool refill);

  // The exercise is done: stars burst from the middle of `answer` (the sum's cell, the sign, the
  // quotient) under everything the child sees, and the fanfare plays. The step's own cue is the
  // caller's to play.
  void Celebrate(platform::Node* answer);
  // The node of the number line's cell at `index`, or null when the line has no such cell.
  platform::Node* CellNode(int index) const;

  // --- tutorial script blocks ---
  // Waits until the last piece of the screen has slid in (the hand stands still until then).
  platform::WaitUntil WaitForScreen();
  // Where the hand touches a node: the centre of its rectangle in world units, whatever its pivot.
  static platform::Vec2 TouchPoint(const platform::Node& node);
  // Where the hand touches the drop field, read now.
  platform::Vec2 CaptureTarget() const;
  // Writes the pointed tile's node name to the debug log (nothing when there is no tile).
  void LogTutorialTile();
  // The hand glides again and again from the pointed tile (where it lies now) to `target`;
  // nothing happens when there is no tile to point at.
  void PointAt(platform::Vec2 target);
  // The next tile to point at (drawn with `bound`), and the hand stops where it is.
  void NextTutorialTile(int bound = kAnyTile);
  // The seen flag is stored and the hand pulses over the refresh button.
  void FinishTutorial();

  // One step of a tutorial made of drags only: the flag that says it is done, and where the tile
  // goes (empty: the drop field, as captured when the screen has slid in).
  struct DragStep {
    const bool* done = nullptr;
    platform::Ref<platform::Node> field;
  };
  // The script of the screens whose steps are all drags: once the screen has slid in, the hand
  // glides from a tile to the step's field until the step is done; 0.4 s later another tile is
  // drawn for the next step. A first step already done is skipped; the last step finishes the
  // tutorial. The flags must live as long as this controller.
  platform::Routine DragStepsTutorial(std::vector<DragStep> steps);

  void StopTutorialHand();
  // The voice reads the instruction of the exercise's step (0 the first) that the hand now shows.
  void Instruct(int step);

  // --- runtime state ---
  // Result buffer of the drop test; valid only inside DragButton_Dropped, emptied afterwards.
  std::array<platform::BoxCollider*, kOverlapSlots> _overlapBuffer{};
  const int _lineLength;
  platform::RoutineHandle _tutorialRoutine;  // stays set after the routine has ended
  platform::Ref<TutorialHand> _tutorialHand;
  platform::Ref<DragButton> _tutorialDragButton;
  platform::Ref<DragButton> _selectedDragButton;  // set at drag start, cleared after every drop
  int lhsNumber = 0;
  int rhsNumber = 0;

  // Lets go of the tiles still listened to; a derived OnDestroy must call this one.
  void OnDestroy() override;

 private:
  // Tiles this controller listens to, so that it can let go of them when it goes.
  std::vector<platform::Ref<DragButton>> _listened;
};

}  // namespace game
