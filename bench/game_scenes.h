#pragma once
// What the game-level benchmarks share: the screens measured, a player that drives the real game
// through pointer and key events one frame at a time (the frame itself is handed in, so a benchmark
// can time it, draw it with SDL or run it through GameHarness), the busiest state of each screen
// and the script that keeps it busy, the state at rest, and a script that plays each exercise to
// its end with its tutorial.
//
// Every benchmark boots the game once per process (the two long-lived controllers start once per
// process) and reopens screens on that one game.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/frame/exercise_controls.h"
#include "exercises/groups/decade_choice_controls.h"
#include "exercises/groups/repeated_group_controls.h"
#include "exercises/groups/rythmical_controls_v2.h"
#include "platform/graphic.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/synth.h"
#include "screens/screen_builders.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/slide_in.h"
#include "widgets/tutorial_hand.h"

namespace game_bench {

using platform::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

enum class Kind { Menu, Additive, Groups, Choice };

struct ScreenCase {
  const char* label;   // how the figures name it
  const char* screen;  // the screen opened
  const char* rhythm;  // the controller "Rythmical" carries
  Kind kind;
};

inline const std::vector<ScreenCase>& Screens() {
  static const std::vector<ScreenCase> all = {
      {"MainMenu", "MainMenu", "skip", Kind::Menu},
      {"Addition_2", "Addition_2", "skip", Kind::Additive},
      {"Addition_3", "Addition_3", "skip", Kind::Additive},
      {"Subtraction", "Subtraction", "skip", Kind::Additive},
      {"Comparison", "Comparison", "skip", Kind::Additive},
      {"Multiplication", "Multiplication", "skip", Kind::Groups},
      {"Division", "Division", "skip", Kind::Choice},
      {"Rythmical_skip", "Rythmical", "skip", Kind::Groups},
      {"Rythmical_range", "Rythmical", "range", Kind::Choice},
      {"Rythmical_remainder", "Rythmical", "remainder", Kind::Choice},
  };
  return all;
}

inline void SetTutorialsSeen(bool seen) {
  game::ConsistentData::SetAdditionTutorial(seen);
  game::ConsistentData::SetSubtractionTutorial(seen);
  game::ConsistentData::SetMultiplicationTutorial(seen);
  game::ConsistentData::SetDivisionTutorial(seen);
  game::ConsistentData::SetComparisonTutorial(seen);
  game::ConsistentData::SetRythmicalTutorial(seen);
}

// Drives the game by events between frames; `frame` runs exactly one frame of 1/60 s.
class Player {
 public:
  Player(platform::World& world, std::function<void()> frame) : _world(world), _frame(std::move(frame)) {}

  platform::World& World() { return _world; }
  long long FramesRun() const { return _framesRun; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      _frame();
      ++_framesRun;
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

  void Down(Vec2 p) { _world.PushInput({platform::InputEvent::Kind::PointerDown, p}); }
  void Move(Vec2 p) { _world.PushInput({platform::InputEvent::Kind::PointerMove, p}); }
  void Up(Vec2 p) { _world.PushInput({platform::InputEvent::Kind::PointerUp, p}); }
  void Key(platform::Key key) {
    platform::InputEvent e{platform::InputEvent::Kind::KeyDown};
    e.key = key;
    _world.PushInput(e);
  }
  static Vec2 CenterOf(const platform::Node& node) { return node.LocalToWorld(node.LocalRect().Center()); }

  // Press and release on the node's centre, a frame each.
  void Tap(const platform::Node& node) {
    const Vec2 p = CenterOf(node);
    Down(p);
    Frames(1);
    Up(p);
    Frames(1);
  }
  // Press on the node, move there in eight frames, release; two frames let the drop be handled.
  void Drag(const platform::Node& node, Vec2 to) {
    const Vec2 from = CenterOf(node);
    Down(from);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      Move(platform::Lerp(from, to, static_cast<float>(i) / 8.0f));
      Frames(1);
    }
    Up(to);
    Frames(2);
  }

  platform::Node* Find(std::string_view name) { return _world.FindNode(name); }
  game::ExerciseControls* Controls() { return _world.FindFirst<game::ExerciseControls>(); }
  // The stack, found once and kept while it lives and is shown (a search of the whole tree is
  // dearer than many frames, and the script asks between frames).
  game::NumberStackControls* Stack() {
    if (!(_stack && _stack->GetNode().ActiveInHierarchy())) _stack = _world.FindFirst<game::NumberStackControls>();
    return _stack;
  }
  // The choosing or skip-counting controller of the open screen, or null; looked up once a screen.
  game::RythmicalControlsv2* RhythmControls() {
    const platform::Node* root = ScreenRoot();
    if (!_screenRoot || _screenRoot.Get() != root) {
      _screenRoot = const_cast<platform::Node*>(root);
      _rhythm = _world.FindFirst<game::RythmicalControlsv2>();
    }
    return _rhythm;
  }
  game::NumberLineController* NumberLine() {
    platform::Node* n = Find("NumberLine");
    return n ? n->GetComponentInChildren<game::NumberLineController>(true) : nullptr;
  }
  game::TutorialHand* Hand() { return _world.FindFirst<game::TutorialHand>(true); }

  // Boots the start-up screen until the main menu is open.
  bool Boot() {
    _world.LoadFirstScreen(game::BuildStartupScreen);
    for (int i = 0; i < 600 && _world.CurrentScreen() != "MainMenu"; ++i) Frames(1);
    return _world.CurrentScreen() == "MainMenu";
  }
  // Opens the case's screen with the tutorials seen or not, through the main menu (which loads
  // the settings), and lets its pieces slide in.
  void Open(const ScreenCase& c, bool tutorialsSeen, float settle = 1.5f) {
    game::RegisterGameScreens(_world.Screens(), game::GameConfig{c.rhythm});
    SetTutorialsSeen(tutorialsSeen);
    _world.OpenScreen("MainMenu");
    Frames(2);
    if (std::string_view(c.screen) != "MainMenu") {
      _world.OpenScreen(c.screen);
      Frames(1);
    }
    Seconds(settle);
  }

 private:
  // The root the open screen was built under (a new screen makes a new root).
  const platform::Node* ScreenRoot() const {
    for (const auto& r : _world.Roots())
      if (!r->Destroyed() && !r->IsPersistent()) return r.get();
    return nullptr;
  }

  platform::World& _world;
  std::function<void()> _frame;
  long long _framesRun = 0;
  platform::Ref<game::NumberStackControls> _stack;
  platform::Ref<platform::Node> _screenRoot;
  platform::Ref<game::RythmicalControlsv2> _rhythm;
};

// Runs the main menu until the start-up's own work is over (the sound clips are made a slice a
// frame after the menu's first frame), so that no screen's figures carry it.
inline void SettleStartUp(Player& p) {
  p.Seconds(3.5f);
  // BakeSome(0) makes nothing and tells whether clips are still in the making.
  for (int i = 0; i < 60 * 60 && game::synth::BakeSome(0); ++i) p.Frames(1);
}

// The first draggable tile of the stack, preferring number `wanted`.
inline game::DragButton* DraggableTile(Player& p, int wanted = -1) {
  game::NumberStackControls* stack = p.Stack();
  if (!stack) return nullptr;
  game::DragButton* any = nullptr;
  for (int i = 0; i < stack->SlotCount(); ++i)
    if (game::DragButton* t = stack->Slot(i); t && t->Draggable() && !t->Dragging()) {
      if (t->Number() == wanted) return t;
      if (!any) any = t;
    }
  return any;
}

// The number-line cell that the tutorial hand stands on, or null.
inline game::Number* CellUnderHand(Player& p) {
  game::TutorialHand* hand = p.Hand();
  game::NumberLineController* line = p.NumberLine();
  if (!hand || !line || !hand->GetNode().ActiveInHierarchy()) return nullptr;
  for (auto& cell : line->Numbers())
    if (cell && (cell->GetNode().WorldPosition() - hand->GetNode().WorldPosition()).Length() < 1.0f) return cell.Get();
  return nullptr;
}

// Where a tile goes for the next step: the field (the lower field for the second number of the
// comparison; right or left of the count's cell when counting from a start).
// Once counting from a start has turned back at the line's end, it keeps counting back.
inline Vec2 DropPoint(Player& p, const ScreenCase& c, int tileNumber, bool* countingBack = nullptr) {
  platform::Node* field = p.Find("Field");
  Vec2 point = field ? Player::CenterOf(*field) : Vec2{960, 300};
  if (std::string_view(c.screen) == "Comparison") {
    platform::Node* lhs = p.Find("Lhs");
    auto* text = lhs ? lhs->GetComponent<platform::Text>() : nullptr;
    platform::Node* bottom = p.Find("BottomField");
    if (text && !text->GetText().empty() && bottom) point = Player::CenterOf(*bottom);
  }
  if (auto* v2 = p.RhythmControls()) {
    game::NumberLineController* line = p.NumberLine();
    game::Number* from = line ? line->At(v2->CurrentCount()) : nullptr;
    if (!from) from = v2->StartingNumber();
    if (from && field) {
      bool forward = v2->CurrentCount() + tileNumber <= game::RythmicalControlsv2::kLastCell;
      if (countingBack) {
        if (!forward) *countingBack = true;
        if (*countingBack) forward = false;
      }
      const platform::Rect box = field->WorldRect();
      float x = from->GetNode().WorldPosition().x + (forward ? 150.0f : -150.0f);
      if (x < box.x + 20.0f) x = box.x + 20.0f;
      if (x > box.XMax() - 20.0f) x = box.XMax() - 20.0f;
      point.x = x;
    }
  }
  return point;
}

// A point beside every field and tile, where a drop is a miss.
inline Vec2 MissPoint(const ScreenCase& c) { return c.kind == Kind::Additive ? Vec2{960, 470} : Vec2{960, 1040}; }

// One step of play as the tutorial (or, once it has ended, the exercise) asks: a tap on the cell
// the hand pulses over, the pointed tile dragged to its field, or a tile of the group dropped.
// Returns false when there was nothing to do this time (the caller lets time pass).
struct PlayState {
  int groupNumber = -1;  // the tile of the groups laid so far
  bool countingBack = false;
};
inline bool PlayStep(Player& p, const ScreenCase& c, PlayState& state) {
  int& groupNumber = state.groupNumber;
  game::ExerciseControls* controls = p.Controls();
  if (!controls) return false;
  game::TutorialHand* hand = controls->Hand();
  if (hand && hand->GetNode().ActiveInHierarchy() && hand->Mirrored()) {
    if (game::Number* cell = CellUnderHand(p)) {
      p.Tap(cell->GetNode());
      p.Seconds(1.2f);
      return true;
    }
  }
  game::DragButton* tile = controls->TutorialTile();
  if (!(tile && tile->Draggable())) tile = nullptr;
  if (!tile && !controls->TutorialStarted()) return false;
  if (!tile && !hand) tile = DraggableTile(p, groupNumber);
  if (!tile) return false;
  if (groupNumber < 0) groupNumber = tile->Number();
  p.Drag(tile->GetNode(), DropPoint(p, c, tile->Number(), &state.countingBack));
  p.Seconds(0.7f);
  return true;
}

// Plays the open exercise to its end, tutorial included; false when it did not end within
// `frameLimit` frames.
inline bool PlayToEnd(Player& p, const ScreenCase& c, long long frameLimit) {
  const long long start = p.FramesRun();
  game::ExerciseControls* controls = p.Controls();
  if (!controls) return false;
  if (!controls->TutorialStarted()) {
    if (platform::Node* button = p.Find("TutorialButton")) p.Tap(*button);
    p.Seconds(0.3f);
  }
  PlayState state;
  while (p.FramesRun() - start < frameLimit) {
    controls = p.Controls();
    if (!controls) return false;
    if (controls->IsComplete() && !controls->Hand()) break;
    if (controls->IsComplete() && c.kind == Kind::Additive) break;
    const bool acted = PlayStep(p, c, state);
    if (std::getenv("GAME_BENCH_TRACE")) {
      auto* v2 = p.RhythmControls();
      std::fprintf(stderr, "%s frame %lld acted %d complete %d hand %d tile %d group %d count %d\n", c.label,
                   p.FramesRun() - start, acted, controls->IsComplete(), controls->Hand() != nullptr,
                   controls->TutorialTile() ? controls->TutorialTile()->Number() : -1, state.groupNumber,
                   v2 ? v2->CurrentCount() : -1);
    }
    if (!acted) p.Frames(6);
  }
  // The last placement, the result's animations and the tutorial's end run out.
  p.Seconds(1.5f);
  controls = p.Controls();
  return controls && controls->IsComplete() && p.FramesRun() - start < frameLimit + 90;
}

// --- the busiest state of each screen, and the events that keep it busy ---

// Brings the screen into its busiest state: the tutorial hand moving (additive and choosing
// screens, at their tile-dragging step), the multiplication and skip-counting lines widened to 30
// cells in view.
inline bool EnterBusy(Player& p, const ScreenCase& c) {
  switch (c.kind) {
    case Kind::Menu:
      p.Open(c, true, 2.0f);
      return true;
    case Kind::Additive:
      p.Open(c, false, 2.0f);
      return p.Hand() != nullptr;
    case Kind::Groups: {
      p.Open(c, true, 1.5f);
      for (int i = 0; i < 3; ++i) {
        game::DragButton* ten = DraggableTile(p, 10);
        if (!ten || ten->Number() != 10) return false;
        p.Drag(ten->GetNode(), DropPoint(p, c, 10));
        p.Seconds(1.0f);
      }
      auto* groups = p.World().FindFirst<game::RepeatedGroupControls>();
      return groups && groups->CurrentVisibleNumberCount() == 30;
    }
    case Kind::Choice: {
      p.Open(c, false, 1.5f);
      game::ExerciseControls* controls = p.Controls();
      if (!controls->TutorialStarted()) {
        if (platform::Node* button = p.Find("TutorialButton")) p.Tap(*button);
        p.Seconds(0.5f);
      }
      // The decade and the number as the hand asks, up to the gliding from a tile.
      for (int i = 0; i < 200 && !(controls->TutorialTile() && controls->TutorialTile()->Draggable()); ++i) {
        if (game::Number* cell = CellUnderHand(p)) {
          p.Tap(cell->GetNode());
          p.Seconds(1.2f);
        } else {
          p.Frames(6);
        }
      }
      p.Seconds(1.0f);
      return controls->TutorialTile() != nullptr && p.Hand() != nullptr;
    }
  }
  return false;
}

// Pushes the events of busy frame `i` (called before each frame): every four seconds a tile is
// dragged beside the field and flies back (on a tutorial screen the tutorial starts over with a
// new hand); the lines are stepped right and left by the arrow keys; on the menu the settings
// panel opens and closes.
class BusyScript {
 public:
  explicit BusyScript(const ScreenCase& c) : _case(c) {}
  void BeforeFrame(Player& p, long long i) {
    const int t = static_cast<int>(i % 240);
    if (_case.kind == Kind::Menu) {
      if (t == 0 || t == 120) {
        platform::Node* n = p.Find(t == 0 ? "SettingsButton" : "SettingsCloseButton");
        if (n) _tapAt = Player::CenterOf(*n), p.Down(_tapAt);
      } else if (t == 1 || t == 121) {
        p.Up(_tapAt);
      }
      return;
    }
    if (t == 0) {
      game::ExerciseControls* controls = p.Controls();
      game::DragButton* tile = controls ? controls->TutorialTile() : nullptr;
      if (!(tile && tile->Draggable())) tile = DraggableTile(p);
      _dragging = tile != nullptr;
      if (_dragging) {
        _from = Player::CenterOf(tile->GetNode());
        p.Down(_from);
      }
    } else if (_dragging && t <= 8) {
      p.Move(platform::Lerp(_from, MissPoint(_case), static_cast<float>(t) / 8.0f));
    } else if (_dragging && t == 9) {
      p.Up(MissPoint(_case));
      _dragging = false;
    }
    if (_case.kind != Kind::Additive && (t == 60 || t == 180)) p.Key(platform::Key::Right);
    if (_case.kind != Kind::Additive && (t == 120 || t == 210)) p.Key(platform::Key::Left);
  }

 private:
  ScreenCase _case;
  bool _dragging = false;
  Vec2 _from;
  Vec2 _tapAt;
};

// --- at rest ---

// Opens the screen with every tutorial seen and lets everything come to rest.
inline void EnterRest(Player& p, const ScreenCase& c) { p.Open(c, true, 4.0f); }

}  // namespace game_bench
