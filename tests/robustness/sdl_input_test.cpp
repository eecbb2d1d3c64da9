// Input edge cases on the SDL backend, by pushing SDL's own events through the real event pump on
// the dummy video driver (no display needed): every tap presses exactly once whether it comes from
// the mouse, a finger, or a finger with SDL's synthetic mouse twins switched on; losing focus in
// the middle of a drag leaves no tile stuck to a lifted finger; a second finger changes nothing;
// and a finger lands on the layout where it touches, on every screen shape and pixel density.
//
// Built only when the SDL backend is linked into this folder's executable.

#if __has_include(<SDL.h>)

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exercises/frame/exercise_controls.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_input.h"
#include "platform/ui.h"
#include "screens/ui_kit.h"
#include "testing/game_harness.h"
#include "widgets/drag_button.h"
#include "widgets/number_stack_controls.h"

namespace {

using platform::Vec2;
namespace ui = game::ui;

// --- SDL events as a device would send them ------------------------------------------------------

SDL_Event MouseButton(Uint32 type, float x, float y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(x));
  e.button.y = static_cast<Sint32>(std::lround(y));
  return e;
}

SDL_Event MouseMotion(float x, float y, bool held, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  e.motion.x = static_cast<Sint32>(std::lround(x));
  e.motion.y = static_cast<Sint32>(std::lround(y));
  return e;
}

// A finger at (u, v): fractions of the window, top-left origin.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float u, float v, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = u;
  e.tfinger.y = v;
  e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
  return e;
}

SDL_Event WindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// The real host on the dummy driver, pumping into a harness world of the same size. Pushed
// events do not change SDL's own record of what the devices hold, so the rig keeps that record
// as SDL would for the events it pushes; Forget() is a release the device saw and the game never did.
class PumpRig {
 public:
  explicit PumpRig(GameHarness& game) : _game(game) {
    platform::sdl::HostOptions options;
    options.offscreen = true;
    options.width = static_cast<int>(game.World().ScreenSize().x);
    options.height = static_cast<int>(game.World().ScreenSize().y);
    _error = _host.Start(options);
    _host.Input().SetHeldByDevices({[this] { return _mouseHeld; },
                                    [this](long long, long long finger) { return _fingersHeld.count(finger) > 0; }});
  }
  const std::string& Error() const { return _error; }
  void Push(SDL_Event e) {
    if (e.type == SDL_FINGERDOWN) _fingersHeld.insert(static_cast<long long>(e.tfinger.fingerId));
    if (e.type == SDL_FINGERUP) _fingersHeld.erase(static_cast<long long>(e.tfinger.fingerId));
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.which != SDL_TOUCH_MOUSEID)
      _mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&e);
  }
  void Forget() {
    _fingersHeld.clear();
    _mouseHeld = false;
  }
  // Delivers what was pushed and runs one frame.
  void Frame() {
    _host.PumpEvents(_game.World());
    _game.RunFrames(1);
  }
  // Screen pixels (bottom-left origin) to window coordinates and finger fractions.
  Vec2 Window(Vec2 screen) const { return {screen.x, _game.World().ScreenSize().y - screen.y}; }
  Vec2 Fraction(Vec2 screen) const {
    Vec2 size = _game.World().ScreenSize();
    return {screen.x / size.x, 1.0f - screen.y / size.y};
  }

 private:
  GameHarness& _game;
  platform::sdl::SdlHost _host;
  std::string _error;
  std::set<long long> _fingersHeld;
  bool _mouseHeld = false;
};

// --- taps --------------------------------------------------------------------------------------

enum class TapWay { Mouse, Finger, FingerWithMouseTwins, MouseWithFingerTwins };

struct TapCase {
  TapWay way;
  const char* name;
};

class SdlTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(SdlTaps, EveryTapPressesTheButtonExactlyOnce) {
  GameHarness::Options options;
  options.registerGameScreens = false;
  GameHarness game(options);
  int presses = 0;
  game.World().LoadFirstScreen([&](platform::World& world) {
    platform::Node& root = ui::MakeCanvasRoot(world, "Probe");
    platform::Button& button = ui::MakeButton(root, "ProbeButton", ui::Place::At({0.5f, 0.5f}, {}, {240, 240}), "");
    button.AddListener([&presses] { ++presses; });
  });
  PumpRig rig(game);
  ASSERT_EQ(rig.Error(), "");
  if (GetParam().way == TapWay::FingerWithMouseTwins) SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  if (GetParam().way == TapWay::MouseWithFingerTwins) SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  game.RunFrames(2);

  const Vec2 centre = GameHarness::CenterOf(*game.Find("ProbeButton"));
  const Vec2 w = rig.Window(centre);
  const Vec2 f = rig.Fraction(centre);
  for (int tap = 0; tap < 200; ++tap) {
    const SDL_FingerID finger = 100 + tap;
    // The twins come before or after their originals, as platforms differ.
    const bool twinFirst = tap % 2 == 1;
    auto down = [&] {
      switch (GetParam().way) {
        case TapWay::Mouse: rig.Push(MouseButton(SDL_MOUSEBUTTONDOWN, w.x, w.y)); break;
        case TapWay::Finger: rig.Push(Finger(SDL_FINGERDOWN, finger, f.x, f.y)); break;
        case TapWay::FingerWithMouseTwins:
          if (twinFirst) rig.Push(MouseButton(SDL_MOUSEBUTTONDOWN, w.x, w.y, SDL_TOUCH_MOUSEID));
          rig.Push(Finger(SDL_FINGERDOWN, finger, f.x, f.y));
          if (!twinFirst) rig.Push(MouseMotion(w.x, w.y, false, SDL_TOUCH_MOUSEID));
          if (!twinFirst) rig.Push(MouseButton(SDL_MOUSEBUTTONDOWN, w.x, w.y, SDL_TOUCH_MOUSEID));
          break;
        case TapWay::MouseWithFingerTwins:
          if (twinFirst) rig.Push(Finger(SDL_FINGERDOWN, 1, f.x, f.y, SDL_MOUSE_TOUCHID));
          rig.Push(MouseButton(SDL_MOUSEBUTTONDOWN, w.x, w.y));
          if (!twinFirst) rig.Push(Finger(SDL_FINGERDOWN, 1, f.x, f.y, SDL_MOUSE_TOUCHID));
          break;
      }
    };
    auto up = [&] {
      switch (GetParam().way) {
        case TapWay::Mouse: rig.Push(MouseButton(SDL_MOUSEBUTTONUP, w.x, w.y)); break;
        case TapWay::Finger: rig.Push(Finger(SDL_FINGERUP, finger, f.x, f.y)); break;
        case TapWay::FingerWithMouseTwins:
          if (twinFirst) rig.Push(MouseButton(SDL_MOUSEBUTTONUP, w.x, w.y, SDL_TOUCH_MOUSEID));
          rig.Push(Finger(SDL_FINGERUP, finger, f.x, f.y));
          if (!twinFirst) rig.Push(MouseButton(SDL_MOUSEBUTTONUP, w.x, w.y, SDL_TOUCH_MOUSEID));
          break;
        case TapWay::MouseWithFingerTwins:
          if (twinFirst) rig.Push(Finger(SDL_FINGERUP, 1, f.x, f.y, SDL_MOUSE_TOUCHID));
          rig.Push(MouseButton(SDL_MOUSEBUTTONUP, w.x, w.y));
          if (!twinFirst) rig.Push(Finger(SDL_FINGERUP, 1, f.x, f.y, SDL_MOUSE_TOUCHID));
          break;
      }
    };
    down();
    rig.Frame();
    up();
    rig.Frame();
    ASSERT_EQ(presses, tap + 1) << GetParam().name << ": tap " << tap;
    ASSERT_FALSE(game.World().Input().PrimaryPointerHeld()) << GetParam().name << ": tap " << tap;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, SdlTaps,
                         ::testing::Values(TapCase{TapWay::Mouse, "Mouse"}, TapCase{TapWay::Finger, "Finger"},
                                           TapCase{TapWay::FingerWithMouseTwins, "FingerWithMouseTwins"},
                                           TapCase{TapWay::MouseWithFingerTwins, "MouseWithFingerTwins"}),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

// --- drags on a real screen --------------------------------------------------------------------

GameHarness::Options QuietExercises() {
  GameHarness::Options options;
  options.stored = {{"addTutorial", 1}, {"subTutorial", 1}, {"multTutorial", 1}, {"divTutorial", 1},
                    {"compTutorial", 1}, {"rythmTutorial", 1}};
  return options;
}

game::NumberStackControls* Stack(GameHarness& game) { return game.FindComponent<game::NumberStackControls>(); }

// The addition of two numbers, settled, with SDL's event pump pumping into it.
struct AdditionRig {
  GameHarness game{QuietExercises()};
  std::unique_ptr<PumpRig> rig;
  game::NumberStackControls* stack = nullptr;
  game::ExerciseControls* controls = nullptr;
  // False when something the tests need is missing.
  bool Ready() {
    game.Boot();
    rig = std::make_unique<PumpRig>(game);
    game.OpenScreen("Addition_2");
    game.RunSeconds(2.5f);
    stack = Stack(game);
    controls = game.FindComponent<game::ExerciseControls>();
    return rig->Error().empty() && stack && controls && controls->_fieldInteractable && stack->Slot(0) && stack->Slot(1);
  }
};

TEST(SdlDrags, LosingFocusMidDragLeavesNoTileStuckToTheLiftedFinger) {
  GameHarness game(QuietExercises());
  game.Boot();
  PumpRig rig(game);
  ASSERT_EQ(rig.Error(), "");
  game.OpenScreen("Addition_2");
  game.RunSeconds(2.5f);
  game::NumberStackControls* stack = Stack(game);
  ASSERT_NE(stack, nullptr);

  const Uint8 losses[] = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN,
                          SDL_WINDOWEVENT_MINIMIZED};
  int stuck = 0;
  for (int drag = 0; drag < 50; ++drag) {
    game::DragButton* tile = stack->Slot(drag % stack->SlotCount());
    ASSERT_NE(tile, nullptr) << "drag " << drag;
    const Vec2 start = GameHarness::CenterOf(tile->GetNode());
    const bool byFinger = drag % 2 == 1;
    const SDL_FingerID finger = 500 + drag;
    auto at = [&](Vec2 screen) {
      if (byFinger) {
        Vec2 f = rig.Fraction(screen);
        return Finger(SDL_FINGERMOTION, finger, f.x, f.y);
      }
      Vec2 w = rig.Window(screen);
      return MouseMotion(w.x, w.y, true);
    };
    if (byFinger) {
      Vec2 f = rig.Fraction(start);
      rig.Push(Finger(SDL_FINGERDOWN, finger, f.x, f.y));
    } else {
      Vec2 w = rig.Window(start);
      rig.Push(MouseButton(SDL_MOUSEBUTTONDOWN, w.x, w.y));
    }
    rig.Frame();
    // Up and away from the drop field, so that nothing is accepted.
    Vec2 p = start;
    for (int step = 0; step < 6; ++step) {
      p = p + Vec2{12.0f, 30.0f};
      rig.Push(at(p));
      rig.Frame();
    }
    ASSERT_TRUE(tile->Dragging()) << "drag " << drag << " did not begin";
    rig.Push(WindowEvent(losses[drag % 4]));
    rig.Frame();
    rig.Frame();
    stuck += tile->Dragging() ? 1 : 0;
    EXPECT_FALSE(tile->Dragging()) << "drag " << drag << ": the tile still follows a finger that is gone";
    EXPECT_FALSE(game.World().Input().PrimaryPointerHeld()) << "drag " << drag;
    // The release that the window never saw arrives late, or never: either way nothing follows.
    if (drag % 3 == 0) {
      if (byFinger) {
        Vec2 f = rig.Fraction(p);
        rig.Push(Finger(SDL_FINGERUP, finger, f.x, f.y));
      } else {
        Vec2 w = rig.Window(p);
        rig.Push(MouseButton(SDL_MOUSEBUTTONUP, w.x, w.y));
      }
    }
    rig.Frame();
    game.RunSeconds(1.5f);
    const Vec2 rest = tile->AnchoredPosition();
    const Vec2 slot = tile->OriginalPosition();
    EXPECT_NEAR(rest.x, slot.x, 1.0f) << "drag " << drag << ": the tile did not fly back";
    EXPECT_NEAR(rest.y, slot.y, 1.0f) << "drag " << drag << ": the tile did not fly back";
    ASSERT_EQ(game.CurrentScreen(), "Addition_2");
  }
  EXPECT_EQ(stuck, 0);
}

TEST(SdlDrags, ASecondFingerThatLandsDuringADragChangesNothing) {
  AdditionRig addition;
  ASSERT_TRUE(addition.Ready());
  GameHarness& game = addition.game;
  PumpRig& rig = *addition.rig;
  auto* controls = addition.controls;
  game::DragButton* tile = addition.stack->Slot(0);
  platform::Node* exit = game.Find("ExitButton");
  ASSERT_NE(exit, nullptr);
  ASSERT_TRUE(controls->_fieldInteractable);

  const Vec2 start = GameHarness::CenterOf(tile->GetNode());
  const Vec2 field = controls->_fieldInteractable->WorldPosition();
  const Vec2 second = GameHarness::CenterOf(*exit);
  Vec2 s = rig.Fraction(start);
  rig.Push(Finger(SDL_FINGERDOWN, 1, s.x, s.y));
  rig.Frame();
  for (int step = 1; step <= 12; ++step) {
    const Vec2 p = platform::Lerp(start, field, step / 12.0f);
    const Vec2 f = rig.Fraction(p);
    rig.Push(Finger(SDL_FINGERMOTION, 1, f.x, f.y));
    // A second finger lands on the exit button, wanders, and lifts, all during the drag.
    const Vec2 q = rig.Fraction(second + Vec2{static_cast<float>(step) * 3.0f, 0.0f});
    if (step == 4) rig.Push(Finger(SDL_FINGERDOWN, 2, q.x, q.y));
    if (step > 4 && step < 9) rig.Push(Finger(SDL_FINGERMOTION, 2, q.x, q.y));
    if (step == 9) rig.Push(Finger(SDL_FINGERUP, 2, q.x, q.y));
    rig.Frame();
    if (step >= 2) {
      const Vec2 tileAt = tile->GetNode().WorldPosition();
      EXPECT_NEAR(tileAt.x, p.x, 1.0f) << "step " << step << ": the tile left the first finger";
      EXPECT_NEAR(tileAt.y, p.y, 1.0f) << "step " << step << ": the tile left the first finger";
    }
  }
  EXPECT_TRUE(tile->Dragging());
  const Vec2 end = rig.Fraction(field);
  rig.Push(Finger(SDL_FINGERUP, 1, end.x, end.y));
  rig.Frame();
  game.RunSeconds(1.0f);
  EXPECT_EQ(game.CurrentScreen(), "Addition_2") << "the second finger pressed the exit button";
  EXPECT_FALSE(tile->Dragging());
  ASSERT_TRUE(controls->lhs);
  EXPECT_EQ(controls->lhs->GetText(), std::to_string(tile->Number())) << "the drop of the first finger was lost";
}

// --- a release that never arrives --------------------------------------------------------------

struct LostWay {
  const char* name;
  bool firstByFinger;  // the drag whose release is lost
  bool nextByFinger;   // the touch that comes next
  bool sameFinger;     // the next touch reuses the lost finger's id
};

void PrintTo(const LostWay& way, std::ostream* os) { *os << way.name; }

class SdlLostRelease : public ::testing::TestWithParam<LostWay> {};

// The finger lifts over the drop field and its release never reaches the game. The next touch
// is not ignored: the old drag ends with the tile sent home (where the child let go is not
// known, so nothing is dropped) and the new touch drags its own tile, which the field accepts.
TEST_P(SdlLostRelease, ANewTouchSendsTheOldTileHomeAndDragsItsOwn) {
  AdditionRig addition;
  ASSERT_TRUE(addition.Ready());
  GameHarness& game = addition.game;
  PumpRig& rig = *addition.rig;
  auto* controls = addition.controls;
  game::DragButton* lost = addition.stack->Slot(0);
  game::DragButton* next = addition.stack->Slot(1);
  const Vec2 field = controls->_fieldInteractable->WorldPosition();
  auto drag = [&](game::DragButton& tile, bool byFinger, SDL_FingerID finger, bool release) {
    const Vec2 start = GameHarness::CenterOf(tile.GetNode());
    auto at = [&](Uint32 type, Vec2 p) {
      if (byFinger) return Finger(type, finger, rig.Fraction(p).x, rig.Fraction(p).y);
      const Vec2 w = rig.Window(p);
      return type == SDL_FINGERMOTION ? MouseMotion(w.x, w.y, true)
                                      : MouseButton(type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, w.x, w.y);
    };
    rig.Push(at(SDL_FINGERDOWN, start));
    rig.Frame();
    for (int step = 1; step <= 10; ++step) {
      rig.Push(at(SDL_FINGERMOTION, platform::Lerp(start, field, step / 10.0f)));
      rig.Frame();
    }
    if (release) rig.Push(at(SDL_FINGERUP, field));
    rig.Frame();
  };

  drag(*lost, GetParam().firstByFinger, 1, false);
  ASSERT_TRUE(lost->Dragging());
  rig.Forget();
  game.RunSeconds(0.5f);
  drag(*next, GetParam().nextByFinger, GetParam().sameFinger ? 1 : 2, true);
  game.RunSeconds(1.5f);

  EXPECT_FALSE(lost->Dragging());
  EXPECT_FALSE(game.World().Input().PrimaryPointerHeld());
  EXPECT_NEAR(lost->AnchoredPosition().x, lost->OriginalPosition().x, 1.0f) << "the old tile did not go home";
  EXPECT_NEAR(lost->AnchoredPosition().y, lost->OriginalPosition().y, 1.0f) << "the old tile did not go home";
  ASSERT_TRUE(controls->lhs);
  EXPECT_EQ(controls->lhs->GetText(), std::to_string(next->Number())) << "the new touch's drop was not taken";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, SdlLostRelease,
                         ::testing::Values(LostWay{"FingerThenAnotherFinger", true, true, false},
                                           LostWay{"FingerThenTheSameFinger", true, true, true},
                                           LostWay{"MouseThenMouse", false, false, false},
                                           LostWay{"FingerThenMouse", true, false, false},
                                           LostWay{"MouseThenFinger", false, true, false}),
                         [](const ::testing::TestParamInfo<LostWay>& info) { return std::string(info.param.name); });

// --- where a finger lands ----------------------------------------------------------------------

struct Shape {
  const char* name;
  float aspect;  // width / height
};

struct Probe {
  Vec2 anchor;
  Vec2 position;  // from the anchor, reference units
};

// Probes two reference units wide over the whole layout: at the corners and edges (out in the
// bars beside or above a 16:9 layout on other shapes) and inside it.
const Probe kProbes[] = {
    {{0, 0}, {2, 2}},      {{1, 0}, {-2, 2}},     {{0, 1}, {2, -2}},        {{1, 1}, {-2, -2}},
    {{0.5f, 0}, {0, 2}},   {{0.5f, 1}, {0, -2}},  {{0, 0.5f}, {2, 0}},      {{1, 0.5f}, {-2, 0}},
    {{0.5f, 0.5f}, {0, 0}}, {{0.5f, 0.5f}, {-700, 300}}, {{0.5f, 0.5f}, {613.5f, -271.25f}},
    {{0.25f, 0.75f}, {37.3f, -11.9f}}, {{0.9f, 0.1f}, {-3.7f, 8.2f}},
};

TEST(SdlFingers, FingersLandOnTheLayoutWhereTheyTouchOnEveryShapeAndDensity) {
  const Shape shapes[] = {{"4:3", 4.0f / 3.0f}, {"16:10", 1.6f},      {"16:9", 16.0f / 9.0f},
                          {"19.5:9", 19.5f / 9.0f}, {"20:9", 20.0f / 9.0f}, {"21:9", 21.0f / 9.0f}};
  for (const Shape& shape : shapes) {
    for (int density = 1; density <= 3; ++density) {
      // The window in window coordinates, and its drawable in pixels.
      const Vec2 window{std::round(720.0f * shape.aspect), 720.0f};
      const Vec2 pixels = window * static_cast<float>(density);
      const std::string where = std::string(shape.name) + " at density " + std::to_string(density);

      GameHarness::Options options;
      options.registerGameScreens = false;
      options.screenSize = pixels;
      GameHarness game(options);
      std::vector<int> presses(std::size(kProbes), 0);
      game.World().LoadFirstScreen([&](platform::World& world) {
        platform::Node& root = ui::MakeCanvasRoot(world, "Probes");
        for (size_t i = 0; i < std::size(kProbes); ++i) {
          platform::Button& b = ui::MakeButton(root, "Probe" + std::to_string(i),
                                               ui::Place::At(kProbes[i].anchor, kProbes[i].position, {2, 2}), "");
          b.AddListener([&presses, i] { ++presses[i]; });
        }
      });
      game.RunFrames(2);
      platform::sdl::SdlInput input;
      input.SetSizes(window, pixels);

      // The layout's own arithmetic, worked out here: the reference 1920 × 1080 scaled by the
      // geometric mean of the two ratios, filling the screen.
      const float scale = std::sqrt((pixels.x / 1920.0f) * (pixels.y / 1080.0f));
      const Vec2 layout = pixels / scale;
      for (size_t i = 0; i < std::size(kProbes); ++i) {
        const Probe& probe = kProbes[i];
        const Vec2 reference{probe.anchor.x * layout.x + probe.position.x, probe.anchor.y * layout.y + probe.position.y};
        const Vec2 pixel = reference * scale;
        // By finger (fractions of the window) and by mouse (window coordinates).
        for (int way = 0; way < 2; ++way) {
          std::vector<platform::InputEvent> events;
          SDL_Event down, up;
          if (way == 0) {
            const float u = pixel.x / pixels.x, v = 1.0f - pixel.y / pixels.y;
            down = Finger(SDL_FINGERDOWN, 9, u, v);
            up = Finger(SDL_FINGERUP, 9, u, v);
          } else {
            const float x = pixel.x / density, y = (pixels.y - pixel.y) / density;
            down = MouseButton(SDL_MOUSEBUTTONDOWN, x, y);
            up = MouseButton(SDL_MOUSEBUTTONUP, x, y);
            // Mouse coordinates are whole window units; at density 1 that is up to half a
            // reference unit off, well inside the probe.
          }
          input.Translate(down, events);
          ASSERT_EQ(events.size(), 1u) << where;
          const Vec2 mapped = events[0].position;
          if (way == 0) {
            EXPECT_NEAR(mapped.x / scale, reference.x, 1.0f) << where << ", probe " << i;
            EXPECT_NEAR(mapped.y / scale, reference.y, 1.0f) << where << ", probe " << i;
          }
          for (auto& e : events) game.World().PushInput(e);
          game.RunFrames(1);
          events.clear();
          input.Translate(up, events);
          for (auto& e : events) game.World().PushInput(e);
          game.RunFrames(1);
          for (size_t j = 0; j < std::size(kProbes); ++j)
            ASSERT_EQ(presses[j], j == i ? way + 1 : 0)
                << where << (way == 0 ? ", finger" : ", mouse") << " on probe " << i << " at reference "
                << reference.x << ", " << reference.y << " pressed probe " << j;
        }
        presses[i] = 0;
      }
    }
  }
}

}  // namespace

#endif  // __has_include(<SDL.h>)
