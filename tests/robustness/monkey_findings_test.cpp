// Faults that monkey play found, each pinned as the scene a child would play (and, where the game
// still plays the same way, as the shrunk event list that first showed it).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "exercises/additive/subtraction_controls.h"
#include "exercises/groups/division_controls.h"
#include "platform/ui.h"
#include "testing/game_harness.h"
#include "tests/robustness/monkey.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"

namespace {

using platform::Vec2;

// The one cell of the number line that reacts to a tap (the tutorial leaves a single one).
platform::Node* TheTappableCell(GameHarness& game) {
  auto* division = game.FindComponent<game::DivisionControls>();
  if (!division || !division->_numberLineControls) return nullptr;
  for (auto& cell : division->_numberLineControls->Numbers())
    if (cell && cell->_button && cell->_button->ListenerCount() > 0) return &cell->GetNode();
  return nullptr;
}

// During the division tutorial the child holds the zero tile while the tutorial moves on to its
// drag step, which makes every tile but the one it points at undraggable. When the finger lifts,
// the tile must not stay where it was let go, still following a finger that is gone.
TEST(MonkeyFindings, ATileFrozenWhileHeldGoesBackToItsSlotWhenTheFingerLifts) {
  GameHarness game;
  game.Boot();
  game.OpenScreen("Division");
  game.RunSeconds(2.5f);
  auto* division = game.FindComponent<game::DivisionControls>();
  ASSERT_NE(division, nullptr);
  ASSERT_TRUE(division->TutorialStarted());

  platform::Node* decade = TheTappableCell(game);
  ASSERT_NE(decade, nullptr);
  game.Tap(*decade);
  ASSERT_TRUE(division->RangeSelected());
  game.RunSeconds(1.5f);
  platform::Node* number = TheTappableCell(game);
  ASSERT_NE(number, nullptr);
  game.Tap(*number);
  ASSERT_TRUE(division->NumberSelected());

  platform::Node* zeroNode = game.Find("ZeroTile");
  ASSERT_NE(zeroNode, nullptr);
  auto* zero = zeroNode->GetComponent<game::DragButton>();
  ASSERT_NE(zero, nullptr);
  const Vec2 start = GameHarness::CenterOf(*zeroNode);
  const Vec2 away{start.x, start.y + 300.0f};  // above the tile, nowhere near the field
  game.PointerDown(start);
  game.RunFrames(1);
  for (int i = 1; i <= 10; ++i) {
    game.PointerMove(platform::Lerp(start, away, i / 10.0f));
    game.RunFrames(1);
  }
  ASSERT_TRUE(zero->Dragging());
  // Held still while the tutorial reaches its drag step (it waits a second after the number).
  game.RunSeconds(1.5f);
  game.PointerUp(away);
  game.RunSeconds(2.0f);

  EXPECT_FALSE(zero->Dragging()) << "the zero tile still follows the lifted finger";
  const Vec2 at = zero->AnchoredPosition();
  const Vec2 slot = zero->OriginalPosition();
  EXPECT_NEAR(at.x, slot.x, 1.0f) << "the zero tile stayed where the finger lifted";
  EXPECT_NEAR(at.y, slot.y, 1.0f) << "the zero tile stayed where the finger lifted";
}

// The list that first showed it: seed 8, Turkish, shrunk from 2,497 events.
TEST(MonkeyFindings, Seed8ZeroTileHeldThroughTheTutorialsDragStep) {
  monkey::Config config;
  config.seed = 8;
  config.culture = "tr-TR";
  config.rhythm = "skip";
  const std::vector<monkey::Event> events = {
      {monkey::Kind::DragTile, 2466207176u, 2894337751u, 1945936637u},
      {monkey::Kind::DragTile, 4039153672u, 3983104580u, 1520261240u},
      {monkey::Kind::DragTile, 4246413782u, 3405689072u, 1433649392u},
      {monkey::Kind::TapCell, 4025548160u, 3384465467u, 1575610262u},
      {monkey::Kind::TapCell, 465940176u, 27258888u, 2759996159u},
      {monkey::Kind::TapTile, 4243118632u, 3777613059u, 989565567u},
      {monkey::Kind::DragTile, 1326370704u, 68083651u, 563766224u},
  };
  const monkey::Outcome outcome = monkey::PlayInChild(config, events);
  EXPECT_FALSE(outcome.failed) << outcome.what;
}

// After a subtraction the child may tap the difference to go on subtracting from it. The new
// minuend shows at once; the old subtrahend and difference must not stay beside it as a false
// equation ("9 − 3 = 9"). First seen with seed 121 in Turkish, after 34,388 events.
TEST(MonkeyFindings, ChoosingTheDifferenceAsTheNextMinuendNeverShowsAFalseEquation) {
  GameHarness::Options options;
  options.stored = {{"subTutorial", 1}};
  GameHarness game(options);
  game.Boot();
  game.OpenScreen("Subtraction");
  game.RunSeconds(2.5f);
  auto* subtraction = game.FindComponent<game::SubtractionControls>();
  ASSERT_NE(subtraction, nullptr);
  auto* line = subtraction->_numberLineControls.Get();
  auto* stack = subtraction->_numberStack.Get();
  ASSERT_TRUE(line && stack && subtraction->_fieldInteractable);
  auto texts = [&] {
    return std::string("\"") + subtraction->lhs->GetText() + "\" − \"" + subtraction->rhs->GetText() + "\" = \"" +
           subtraction->result->GetText() + "\"";
  };
  auto agrees = [&] {
    const std::string r = subtraction->result->GetText();
    if (r.empty()) return true;
    return r == std::to_string(std::stoi(subtraction->lhs->GetText()) - std::stoi(subtraction->rhs->GetText()));
  };

  game.Tap(line->At(12)->GetNode());
  game.RunSeconds(1.0f);
  game::DragButton* three = stack->Slot(2);
  ASSERT_NE(three, nullptr);
  ASSERT_EQ(three->Number(), 3);
  game.DragTo(three->GetNode(), *subtraction->_fieldInteractable);
  game.RunSeconds(1.0f);
  ASSERT_EQ(subtraction->result->GetText(), "9") << texts();

  // Only the difference's cell still reacts; the child taps it.
  game.Tap(line->At(9)->GetNode());
  game.RunSeconds(1.0f);
  EXPECT_EQ(subtraction->lhs->GetText(), "9");
  EXPECT_TRUE(agrees()) << "the screen shows " << texts();
}

}  // namespace
