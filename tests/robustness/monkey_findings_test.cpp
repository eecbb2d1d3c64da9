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

// Shrunk lists from the full monkey run (20 seeds × 50,000 events per variant), each opening the
// failing screen directly with the settings stored as they were. Every one must play through with
// every invariant kept. The last two once broke the monkey's own rules (a zero tile before the
// last group of a division, a scribble that began on the menu's exit and quit the game) and keep
// those rules honest.
struct PinnedList {
  const char* name;
  monkey::Config config;
  std::vector<monkey::Event> events;
};

class MonkeyPinnedLists : public ::testing::TestWithParam<PinnedList> {};

TEST_P(MonkeyPinnedLists, PlaysThroughWithEveryInvariantKept) {
  const monkey::Outcome outcome = monkey::PlayInChild(GetParam().config, GetParam().events);
  if (outcome.failed) monkey::PlayInChild(GetParam().config, GetParam().events, 0);
  EXPECT_FALSE(outcome.failed) << GetParam().name << ": " << outcome.what;
}

const std::vector<PinnedList> kPinnedLists = {
    {"MultiplicationZeroTileInABurst", {66u, "tr-TR", "skip", "Multiplication", {{"Music", 1}, {"SelectedIcon", 3}, {"Sound", 1}, {"addTutorial", 0}, {"compTutorial", 0}, {"divTutorial", 1}, {"multTutorial", 1}, {"rythmTutorial", 1}, {"subTutorial", 0}}},
     {{monkey::Kind::Pause, 1318140378u, 1210671124u, 1734249122u},
      {monkey::Kind::Burst, 267956732u, 2024040474u, 1053184303u}}},
    {"Addition3TileComesToRestOnTheNextSlot", {42u, "en-US", "remainder", "Addition_3", {{"Music", 1}, {"SelectedIcon", 3}, {"Sound", 1}, {"addTutorial", 1}, {"compTutorial", 0}, {"divTutorial", 1}, {"multTutorial", 1}, {"rythmTutorial", 0}, {"subTutorial", 1}}},
     {{monkey::Kind::TapButton, 379061137u, 2755879049u, 3294198964u},
      {monkey::Kind::TapButton, 3895464533u, 1171064989u, 2814539264u},
      {monkey::Kind::DragTile, 416602701u, 1288203959u, 876231874u},
      {monkey::Kind::DragTile, 1722852326u, 546419918u, 4154496606u},
      {monkey::Kind::DragTile, 1135681021u, 521216891u, 1839167634u},
      {monkey::Kind::TapTile, 3010661282u, 2574916778u, 2838509060u},
      {monkey::Kind::DragTile, 259443757u, 4262023970u, 1841457507u},
      {monkey::Kind::Pause, 2879724077u, 1546552323u, 3597507322u}}},
    {"SubtractingAgainFromTheDifference", {2u, "en-US", "skip", "Subtraction", {{"Music", 0}, {"SelectedIcon", 2}, {"Sound", 0}, {"addTutorial", 1}, {"compTutorial", 1}, {"divTutorial", 1}, {"multTutorial", 1}, {"rythmTutorial", 1}, {"subTutorial", 1}}},
     {{monkey::Kind::DragTile, 3810819558u, 3548401011u, 836143340u},
      {monkey::Kind::Pause, 2381511762u, 3905462853u, 827723768u},
      {monkey::Kind::TapTile, 2999367214u, 1392465838u, 920628976u},
      {monkey::Kind::DragTile, 1790049321u, 3513533779u, 886610035u},
      {monkey::Kind::TapCell, 244131478u, 2644217198u, 975173060u},
      {monkey::Kind::DragTile, 3863613909u, 1468743727u, 904910463u},
      {monkey::Kind::DragTile, 4247416358u, 399203571u, 985643754u},
      {monkey::Kind::TapTile, 1786135034u, 1571315612u, 2136667425u},
      {monkey::Kind::Key, 2948031864u, 2360011684u, 3197008803u},
      {monkey::Kind::Burst, 3653047443u, 3618096461u, 403387841u},
      {monkey::Kind::TapCell, 126001893u, 1584789007u, 1178601112u}}},
    {"SubtractingAgainFromZero", {81u, "tr-TR", "range", "Subtraction", {{"Music", 1}, {"SelectedIcon", 2}, {"Sound", 1}, {"addTutorial", 0}, {"compTutorial", 0}, {"divTutorial", 1}, {"multTutorial", 1}, {"rythmTutorial", 0}, {"subTutorial", 1}}},
     {{monkey::Kind::DragTile, 435654735u, 1054667336u, 2331835753u},
      {monkey::Kind::TapTile, 696243724u, 2521178812u, 2497533645u},
      {monkey::Kind::TapTile, 3209073774u, 4025244393u, 3124368967u},
      {monkey::Kind::TapCell, 1026961429u, 759588983u, 3420514399u},
      {monkey::Kind::Pause, 2719003829u, 181344736u, 248700845u},
      {monkey::Kind::DragTile, 1575581081u, 1403299850u, 2934587670u},
      {monkey::Kind::DragTile, 3342072093u, 3027494048u, 140717573u},
      {monkey::Kind::Hold, 1646477446u, 800393078u, 334925098u}}},
    {"DivisionZeroTileThenTheLastGroup", {61u, "tr-TR", "skip", "Division", {{"Music", 0}, {"SelectedIcon", 2}, {"Sound", 1}, {"addTutorial", 0}, {"compTutorial", 0}, {"divTutorial", 1}, {"multTutorial", 1}, {"rythmTutorial", 1}, {"subTutorial", 0}}},
     {{monkey::Kind::TapCell, 3764793215u, 2121382620u, 2538956311u},
      {monkey::Kind::DragTile, 3434977712u, 1807805435u, 685869030u},
      {monkey::Kind::TapButton, 4099571659u, 3976102212u, 2870829774u},
      {monkey::Kind::TapCell, 3513796031u, 2568125124u, 559101777u},
      {monkey::Kind::DragTile, 1499423786u, 929288494u, 3042893077u},
      {monkey::Kind::DragTile, 2090403587u, 2809938081u, 1668984592u},
      {monkey::Kind::TapCell, 2610895102u, 119741379u, 789655890u},
      {monkey::Kind::DragTile, 661250891u, 3238771200u, 1586247663u},
      {monkey::Kind::DragTile, 3670774601u, 3591361543u, 1526610545u},
      {monkey::Kind::DragTile, 217056024u, 776896830u, 2533995621u},
      {monkey::Kind::TapButton, 1812707026u, 287971686u, 2714634725u},
      {monkey::Kind::DragTile, 1035591855u, 3435171128u, 3435074865u},
      {monkey::Kind::Scribble, 3488226547u, 1723294613u, 912037690u},
      {monkey::Kind::DragTile, 604785295u, 1694905408u, 418525630u},
      {monkey::Kind::DragTile, 313722969u, 1126542420u, 1078146338u}}},
    {"ScribbleFromTheMenuExitEndsTheGame", {23u, "en-US", "range", "", {}},
     {{monkey::Kind::Hold, 2204554295u, 2197432720u, 1624322182u},
      {monkey::Kind::TapCell, 1100042688u, 396948532u, 520007462u},
      {monkey::Kind::DragTile, 3817717321u, 828755327u, 3229761538u},
      {monkey::Kind::Scribble, 120601462u, 3988781797u, 909930912u},
      {monkey::Kind::TapButton, 4293777328u, 1253649186u, 1203042123u},
      {monkey::Kind::Scribble, 105534846u, 1428221424u, 199591515u},
      {monkey::Kind::TapCell, 524744785u, 1794103089u, 1493245332u},
      {monkey::Kind::Pause, 4010699212u, 3305276068u, 3671695596u},
      {monkey::Kind::TapButton, 1517532332u, 1746460837u, 671607739u}}},
};

INSTANTIATE_TEST_SUITE_P(FullRun, MonkeyPinnedLists, ::testing::ValuesIn(kPinnedLists),
                         [](const ::testing::TestParamInfo<PinnedList>& info) { return std::string(info.param.name); });

}  // namespace
