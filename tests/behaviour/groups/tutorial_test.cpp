// The tutorials of the repeated-group screens: when they start, where the hand points, what a
// miss does, and the flag stored at their end.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>

#include "exercises/groups/decade_choice_controls.h"
#include "exercises/groups/division_controls.h"
#include "exercises/groups/multiplication_controls.h"
#include "exercises/groups/rythmical_controls_v2.h"
#include "groups_harness.h"

namespace {

using groups_test::Screen;

GameHarness::Options With(const char* rhythm, uint32_t seed = 1) {
  GameHarness::Options options;
  options.rhythm = rhythm;
  options.seed = seed;
  return options;
}

// The screens that glide the hand from one tile to the field and end with their first drop.
struct DropTutorialCase {
  const char* screen;
  const char* rhythm;
  const char* flag;
};
void PrintTo(const DropTutorialCase& c, std::ostream* os) { *os << c.screen; }
class DropTutorial : public ::testing::TestWithParam<DropTutorialCase> {};

TEST_P(DropTutorial, StartsByItselfPointsAtOneTileAndEndsWithTheFirstDrop) {
  const DropTutorialCase c = GetParam();
  Screen s(c.screen, With(c.rhythm), false);
  auto* controls = s.H().FindComponent<game::ExerciseControls>();
  ASSERT_NE(controls, nullptr);
  ASSERT_TRUE(controls->TutorialStarted());
  EXPECT_FALSE(s.Active("TutorialButton"));
  game::TutorialHand* hand = controls->Hand();
  game::DragButton* tile = controls->TutorialTile();
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(tile, nullptr);
  // Only the tile pointed at can be dragged.
  EXPECT_EQ(s.DraggableStackTiles(), std::vector<int>{tile->Number()});
  // Within one loop of its glide the hand stands on the tile and on the field.
  float nearestField = 1e9f;
  float nearestTile = 1e9f;
  for (int frame = 0; frame < 110; ++frame) {
    s.H().RunFrames(1);
    const platform::Vec2 at = hand->GetNode().WorldPosition();
    nearestField = std::min(nearestField, (at - s.Find("Field")->WorldPosition()).Length());
    nearestTile = std::min(nearestTile, (at - tile->GetNode().WorldPosition()).Length());
  }
  EXPECT_LT(nearestField, 2.0f);
  EXPECT_LT(nearestTile, 2.0f);
  s.Drop(*tile);
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().StoredSettings()[c.flag], 1);
  EXPECT_EQ(controls->Hand(), nullptr);
  EXPECT_EQ(s.H().Find("TutorialHand"), nullptr);
}

TEST_P(DropTutorial, AMissStartsItOverWithANewHandUntilItHasEnded) {
  const DropTutorialCase c = GetParam();
  Screen s(c.screen, With(c.rhythm), false);
  auto* controls = s.H().FindComponent<game::ExerciseControls>();
  game::TutorialHand* firstHand = controls->Hand();
  game::DragButton* tile = controls->TutorialTile();
  ASSERT_NE(firstHand, nullptr);
  platform::Ref<game::TutorialHand> first(firstHand);
  s.DropAt(*tile, {960, 1040}, 1.2f);
  EXPECT_FALSE(first);
  ASSERT_NE(controls->Hand(), nullptr);
  EXPECT_EQ(s.H().StoredSettings()[c.flag], 0);
  // The new run points at a newly drawn tile, the only one that can be dragged.
  game::DragButton* next = controls->TutorialTile();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->Draggable());
  s.Drop(*next);
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().StoredSettings()[c.flag], 1);
  // After the end a miss only sends the tile back.
  game::DragButton& fresh = s.Tile(next->Number());
  s.DropAt(fresh, {960, 1040}, 1.2f);
  EXPECT_EQ(controls->Hand(), nullptr);
  EXPECT_TRUE(fresh.Draggable());
}

TEST_P(DropTutorial, ASeenTutorialWaitsForItsButton) {
  const DropTutorialCase c = GetParam();
  Screen s(c.screen, With(c.rhythm), true);
  auto* controls = s.H().FindComponent<game::ExerciseControls>();
  EXPECT_FALSE(controls->TutorialStarted());
  EXPECT_TRUE(s.Active("TutorialButton"));
  s.TapNode("TutorialButton");
  EXPECT_TRUE(controls->TutorialStarted());
  EXPECT_NE(controls->Hand(), nullptr);
  EXPECT_FALSE(s.Active("TutorialButton"));
}

INSTANTIATE_TEST_SUITE_P(Screens, DropTutorial,
                         ::testing::Values(DropTutorialCase{"Multiplication", "skip", "multTutorial"},
                                           DropTutorialCase{"Rythmical", "skip", "rythmTutorial"}));

// The screens whose tutorial points at a decade, then a number, then glides from a tile.
struct ChoiceTutorialCase {
  const char* rhythm;     // for "Rythmical"; ignored for "Division"
  const char* screen;
  const char* flag;
  bool startsByItself;
  int firstOffset;        // the number pick lies in decade + firstOffset .. decade + lastOffset
  int lastOffset;
};
void PrintTo(const ChoiceTutorialCase& c, std::ostream* os) { *os << c.screen << " " << c.rhythm; }
class ChoiceTutorial : public ::testing::TestWithParam<ChoiceTutorialCase> {};

// The label of the cell the hand pulses over (the hand's position is the cell's).
int CellUnderHand(Screen& s, game::TutorialHand& hand) {
  for (auto& cell : s.NumberLine().Numbers())
    if (cell && (cell->GetNode().WorldPosition() - hand.GetNode().WorldPosition()).Length() < 1.0f) return cell->Value();
  return -1;
}

TEST_P(ChoiceTutorial, PointsAtADecadeThenANumberInViewThenATile) {
  const ChoiceTutorialCase c = GetParam();
  Screen s(c.screen, With(c.rhythm), false);
  auto* controls = s.H().FindComponent<game::DecadeChoiceControls>();
  ASSERT_NE(controls, nullptr);
  if (!c.startsByItself) {
    EXPECT_FALSE(controls->TutorialStarted());
    s.TapNode("TutorialButton");
  }
  ASSERT_TRUE(controls->TutorialStarted());
  s.H().RunSeconds(0.5f);
  game::TutorialHand* hand = controls->Hand();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->Mirrored());
  const int decade = CellUnderHand(s, *hand);
  ASSERT_GE(decade, 10);
  EXPECT_EQ(decade % 10, 0);
  EXPECT_EQ(s.CountOf("[SELECTED INDEX] " + std::to_string(decade / 10 - 1) + ", _selectedRange: 0"), 1);
  // Only the pointed cell reacts: tapping another decade does nothing.
  s.TapCell(decade == 10 ? 20 : 10);
  EXPECT_FALSE(controls->RangeSelected());
  s.TapCell(decade);
  ASSERT_TRUE(controls->RangeSelected());
  EXPECT_FALSE(hand->GetNode().ActiveSelf());
  s.H().RunSeconds(1.0f);
  ASSERT_TRUE(hand->GetNode().ActiveSelf());
  const int number = CellUnderHand(s, *hand);
  const int lastCell = c.rhythm == std::string("remainder") ? 100 : 100;
  EXPECT_GE(number, std::min(decade + c.firstOffset, lastCell - 9));
  EXPECT_LE(number, std::min(decade + c.lastOffset, lastCell));
  EXPECT_GT(number, 0);
  ASSERT_NE(controls->TutorialNumber(), nullptr);
  EXPECT_EQ(controls->TutorialNumber()->Value(), number);
  const std::vector<int> seen = s.CellsInView();
  EXPECT_NE(std::find(seen.begin(), seen.end(), number), seen.end()) << "the hand points out of view";
  s.TapCell(number);
  ASSERT_TRUE(controls->NumberSelected());
  s.H().RunSeconds(1.1f);
  EXPECT_FALSE(hand->Mirrored());
  game::DragButton* tile = controls->TutorialTile();
  ASSERT_NE(tile, nullptr);
  EXPECT_LE(tile->Number(), number);
  EXPECT_EQ(s.DraggableStackTiles(), std::vector<int>{tile->Number()});
  s.Drop(*tile, 1.2f);
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().StoredSettings()[c.flag], 1);
  EXPECT_EQ(controls->Hand(), nullptr);
  // Once it has ended, a miss only sends the tile back.
  const std::vector<int> left = s.DraggableStackTiles();
  if (!left.empty()) {
    game::DragButton& fresh = s.Tile(left.front());
    s.DropAt(fresh, {960, 1040}, 1.2f);
    EXPECT_EQ(controls->Hand(), nullptr);
    EXPECT_TRUE(fresh.Draggable());
  }
}

TEST_P(ChoiceTutorial, AMissedDropRestartsAtTheDragStep) {
  const ChoiceTutorialCase c = GetParam();
  Screen s(c.screen, With(c.rhythm), false);
  auto* controls = s.H().FindComponent<game::DecadeChoiceControls>();
  if (!c.startsByItself) s.TapNode("TutorialButton");
  s.H().RunSeconds(0.5f);
  s.TapCell(CellUnderHand(s, *controls->Hand()));
  s.H().RunSeconds(1.0f);
  s.TapCell(CellUnderHand(s, *controls->Hand()));
  s.H().RunSeconds(1.1f);
  game::DragButton* tile = controls->TutorialTile();
  ASSERT_NE(tile, nullptr);
  platform::Ref<game::TutorialHand> first(controls->Hand());
  s.DropAt(*tile, {960, 1040}, 1.2f);
  EXPECT_FALSE(first);
  ASSERT_NE(controls->Hand(), nullptr);
  // Decade and number are not asked again: the hand glides from a tile at once.
  s.H().RunSeconds(0.2f);
  EXPECT_FALSE(controls->Hand()->Mirrored());
  EXPECT_NE(controls->TutorialTile(), nullptr);
  EXPECT_EQ(s.H().StoredSettings()[c.flag], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ChoiceTutorial,
    ::testing::Values(ChoiceTutorialCase{"skip", "Division", "divTutorial", true, -9, 0},
                      ChoiceTutorialCase{"range", "Rythmical", "rythmTutorial", false, -9, -1},
                      ChoiceTutorialCase{"remainder", "Rythmical", "divTutorial", true, 1, 10}));

// Over many draws the number pick never names cell 0, a cell out of view, or one past the line.
struct PickCase {
  const char* variant;
  uint32_t seed;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.variant << " seed " << c.seed; }
class ChoiceTutorialPicks : public ::testing::TestWithParam<PickCase> {};

TEST_P(ChoiceTutorialPicks, TheNumberPickIsAlwaysInView) {
  const PickCase c = GetParam();
  const bool division = c.variant == std::string("division");
  Screen s(division ? "Division" : "Rythmical", With(division ? "skip" : c.variant, c.seed), false);
  auto* controls = s.H().FindComponent<game::DecadeChoiceControls>();
  if (!controls->TutorialStarted()) s.TapNode("TutorialButton");
  s.H().RunSeconds(0.5f);
  const int decade = CellUnderHand(s, *controls->Hand());
  s.TapCell(decade);
  s.H().RunSeconds(1.0f);
  const int number = CellUnderHand(s, *controls->Hand());
  EXPECT_GT(number, 0) << "decade " << decade;
  const std::vector<int> seen = s.CellsInView();
  EXPECT_NE(std::find(seen.begin(), seen.end(), number), seen.end()) << number << " out of view, decade " << decade;
}

std::vector<PickCase> AllPicks() {
  std::vector<PickCase> cases;
  for (const char* variant : {"division", "range", "remainder"})
    for (uint32_t seed = 1; seed <= 12; ++seed) cases.push_back({variant, seed});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChoiceTutorialPicks, ::testing::ValuesIn(AllPicks()),
                         [](const ::testing::TestParamInfo<PickCase>& info) {
                           return std::string(info.param.variant) + "_" + std::to_string(info.param.seed);
                         });

// A dividend of 0 chosen before the tutorial's first step leaves no tile that fits: the tutorial
// points at some tile instead of drawing for ever.
TEST(DivisionTutorial, ADividendOfZeroTappedBeforeTheTutorialStillGetsATile) {
  // The board is in place after 0.6 s; the tutorial waits for the tray until 0.75 s.
  Screen s("Division", {}, false, 0.62f);
  auto* controls = s.H().FindComponent<game::DivisionControls>();
  ASSERT_TRUE(controls->TutorialStarted());
  s.TapCell(10, 0.0f);
  s.TapCell(0, 0.0f);
  ASSERT_TRUE(controls->NumberSelected());
  ASSERT_EQ(controls->CurrentLineLength(), 1);
  s.H().RunSeconds(1.0f);
  game::DragButton* tile = controls->TutorialTile();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(s.DraggableStackTiles(), std::vector<int>{tile->Number()});
  s.Drop(*tile);
  s.H().RunFrames(2);
  EXPECT_EQ(s.LaidRuns(1), (std::vector<groups_test::Span>{{0, 1}}));
  EXPECT_EQ(s.H().StoredSettings()["divTutorial"], 1);
}

TEST(DivisionTutorial, DivisionAndCountingWithRemainderShareTheirTutorial) {
  GameHarness::Options options;
  options.rhythm = "remainder";
  options.stored = {{"divTutorial", 1}};
  Screen s("Rythmical", options, false);
  EXPECT_FALSE(s.H().FindComponent<game::DecadeChoiceControls>()->TutorialStarted());
  EXPECT_TRUE(s.Active("TutorialButton"));
}

}  // namespace

namespace {

// Leaving a screen while its tutorial runs: the main menu opens with the button cue, and the seen
// flag stays unset so that the tutorial starts again next time.
struct LeaveCase {
  const char* screen;
  const char* rhythm;
  const char* flag;
  bool startsByItself;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.screen << " " << c.rhythm; }
class LeavingATutorial : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingATutorial, ExitOpensTheMenuAndTheTutorialStaysUnseen) {
  const LeaveCase c = GetParam();
  Screen s(c.screen, With(c.rhythm), false);
  if (!c.startsByItself) s.TapNode("TutorialButton");
  auto* controls = s.H().FindComponent<game::ExerciseControls>();
  ASSERT_NE(controls, nullptr);
  ASSERT_TRUE(controls->TutorialStarted());
  const int pressesBefore = s.CuesOf("ButtonPress");
  s.H().Tap(*s.Find("ExitButton"));
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().CurrentScreen(), "MainMenu");
  EXPECT_EQ(s.CuesOf("ButtonPress"), pressesBefore + 1);
  EXPECT_EQ(s.H().StoredSettings()[c.flag], 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, LeavingATutorial,
                         ::testing::Values(LeaveCase{"Multiplication", "skip", "multTutorial", true},
                                           LeaveCase{"Division", "skip", "divTutorial", true},
                                           LeaveCase{"Rythmical", "skip", "rythmTutorial", true},
                                           LeaveCase{"Rythmical", "range", "rythmTutorial", false},
                                           LeaveCase{"Rythmical", "remainder", "divTutorial", true}));

}  // namespace
