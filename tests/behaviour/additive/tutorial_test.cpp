// The guided tutorials of the additive screens: when they start, where the hand points, how a miss
// starts them over, and what they store.
#include "exercises/additive/addition_controls.h"
#include "exercises/additive/addition_two_controls.h"
#include "exercises/additive/comparison_controls.h"
#include "exercises/additive/subtraction_controls.h"
#include "tests/behaviour/additive/additive_support.h"

namespace additive_test {
namespace {

using game::ExerciseControls;

ExerciseControls& Controls(Screen& s) { return *s.H().FindComponent<ExerciseControls>(); }

constexpr float kNear = 1.0f;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kNear) << what;
  EXPECT_NEAR(actual.y, expected.y, kNear) << what;
}

// The hand glides from where it starts: it stands there for 0.4 s, glides 1.0 s, stands 0.4 s.
// Checks that it stands at `from` now and reaches `to` within the glide.
void ExpectGlide(Screen& s, Vec2 from, Vec2 to) {
  game::TutorialHand* hand = s.Hand();
  ASSERT_NE(hand, nullptr);
  ExpectNear(hand->GetNode().WorldPosition(), from, "the hand starts at the tile");
  s.H().RunSeconds(1.5f);
  ASSERT_NE(s.Hand(), nullptr);
  ExpectNear(s.Hand()->GetNode().WorldPosition(), to, "the hand reaches the field");
}

struct ScreenFlag {
  const char* screen;
  const char* key;
};

class TutorialStart : public ::testing::TestWithParam<ScreenFlag> {};

TEST_P(TutorialStart, StartsByItselfOnTheFirstVisit) {
  const ScreenFlag f = GetParam();
  Screen s(f.screen, {});
  s.H().RunFrames(1);
  EXPECT_NE(s.Hand(), nullptr);
  EXPECT_FALSE(s.TutorialButtonShown());
  // The tutorial tile is the only one that can be dragged.
  ASSERT_NE(Controls(s).TutorialTile(), nullptr);
  EXPECT_EQ(s.DraggableNumbers(), std::vector<int>{Controls(s).TutorialTile()->Number()});
}

TEST_P(TutorialStart, OnceItsFlagIsStoredOnlyTheButtonStartsIt) {
  const ScreenFlag f = GetParam();
  Screen s(f.screen, {{f.key, 1}});
  s.WaitForSlideIn();
  EXPECT_EQ(s.Hand(), nullptr);
  EXPECT_TRUE(s.TutorialButtonShown());
  EXPECT_EQ(s.DraggableNumbers(), Screen::Range(1, 10));
  // The button starts it as on a first visit.
  s.H().Tap(s.Node("TutorialButton"));
  EXPECT_NE(s.Hand(), nullptr);
  EXPECT_FALSE(s.TutorialButtonShown());
  EXPECT_EQ(s.DraggableNumbers().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialStart,
                         ::testing::Values(ScreenFlag{"Addition_2", "addTutorial"}, ScreenFlag{"Addition_3", "addTutorial"},
                                           ScreenFlag{"Subtraction", "subTutorial"},
                                           ScreenFlag{"Comparison", "compTutorial"}),
                         [](const auto& info) { return std::string(info.param.screen); });

class TutorialWaitsForTheScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(TutorialWaitsForTheScreen, TheHandMovesOnlyOnceEveryPieceHasSlidIn) {
  Screen s(GetParam(), {});
  s.H().RunFrames(1);
  ASSERT_NE(s.Hand(), nullptr);
  // The hand is there from the first frame, standing still while the pieces slide in.
  EXPECT_TRUE(s.HandShown());
  const Vec2 standing = s.Hand()->GetNode().WorldPosition();
  s.H().RunFrames(3);
  ASSERT_FALSE(s.SlidIn());
  EXPECT_FALSE(s.Hand()->Seq() && s.Hand()->Seq()->IsActive());
  ExpectNear(s.Hand()->GetNode().WorldPosition(), standing, "the hand stands still meanwhile");
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  EXPECT_TRUE(s.HandShown());
  ASSERT_TRUE(s.Hand()->Seq());
  EXPECT_TRUE(s.Hand()->Seq()->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialWaitsForTheScreen,
                         ::testing::Values("Addition_2", "Addition_3", "Subtraction", "Comparison"),
                         [](const auto& info) { return std::string(info.param); });

TEST(AdditionTutorial, TheHandGlidesFromTheTileToTheFieldForEachStepAndEndsOverRefresh) {
  Screen s("Addition_2", {});
  s.WaitForSlideIn();
  const size_t logStart = s.H().LogLines().size();
  s.H().RunFrames(2);
  DragButton* tile = Controls(s).TutorialTile();
  ASSERT_NE(tile, nullptr);
  const Vec2 field = s.Node("Field").WorldPosition();
  ExpectGlide(s, tile->GetNode().WorldPosition(), field);
  EXPECT_FALSE(s.Hand()->Mirrored());

  const int a = tile->Number();
  s.DropOnField(*tile);
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(a));
  // Frozen until the routine draws the next tile, 0.4 s of real time after the step.
  EXPECT_TRUE(s.DraggableNumbers().empty());
  s.H().RunSeconds(0.5f);
  DragButton* next = Controls(s).TutorialTile();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(s.DraggableNumbers(), std::vector<int>{next->Number()});
  s.H().RunFrames(2);
  ExpectGlide(s, next->GetNode().WorldPosition(), field);
  // The placement's end does not thaw the stack during a tutorial.
  EXPECT_EQ(s.DraggableNumbers(), std::vector<int>{next->Number()});
  // The tile's name went to the debug log before each pointing.
  const auto lines = s.LogSince(logStart);
  EXPECT_NE(std::find(lines.begin(), lines.end(), tile->GetNode().Name()), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), next->GetNode().Name()), lines.end());

  const int b = next->Number();
  s.DropOnField(*next);
  s.Settle();
  EXPECT_EQ(s.TextOf("Result"), std::to_string(a + b));
  EXPECT_EQ(s.Stored("addTutorial"), 1);
  const Vec2 refresh = s.Node("RefreshButton").WorldPosition();
  ExpectNear(s.Hand()->GetNode().WorldPosition(), refresh, "the hand pulses over refresh");
  EXPECT_TRUE(s.DraggableNumbers().empty());
}

// The debug log lines that name a tile, in order.
std::vector<std::string> TileNamesSince(Screen& s, size_t from) {
  std::vector<std::string> names;
  for (const std::string& line : s.LogSince(from))
    if (line.rfind("Tile_", 0) == 0) names.push_back(line);
  return names;
}

struct TutorialScript {
  const char* screen;
  std::vector<const char*> fields;  // the field of each step, in order
  // Whether the second step is missed once before it is played.
  bool missSecond;
};

class TutorialLog : public ::testing::TestWithParam<TutorialScript> {};

// Before each pointing the tile's node name goes to the log; a run that starts over after a done
// step names its new tile twice (once at its start, once before pointing for the open step).
TEST_P(TutorialLog, TheTileIsNamedBeforeEachPointing) {
  const TutorialScript t = GetParam();
  Screen s(t.screen, {});
  const size_t logStart = s.H().LogLines().size();
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  std::vector<std::string> expected;
  for (size_t step = 0; step < t.fields.size(); ++step) {
    DragButton* tile = Controls(s).TutorialTile();
    ASSERT_NE(tile, nullptr) << "step " << step;
    expected.push_back(tile->GetNode().Name());
    if (step == 1 && t.missSecond) {
      s.DropBeside(*tile);
      s.H().RunFrames(2);
      tile = Controls(s).TutorialTile();
      ASSERT_NE(tile, nullptr);
      expected.push_back(tile->GetNode().Name());
      expected.push_back(tile->GetNode().Name());
    }
    EXPECT_EQ(TileNamesSince(s, logStart), expected) << "step " << step;
    s.DragOnto(*tile, t.fields[step]);
    s.H().RunSeconds(0.6f);
    s.H().RunFrames(2);
  }
  EXPECT_EQ(TileNamesSince(s, logStart), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TutorialLog,
    ::testing::Values(TutorialScript{"Addition_2", {"Field", "Field"}, false},
                      TutorialScript{"Addition_2", {"Field", "Field"}, true},
                      TutorialScript{"Addition_3", {"Field", "Field", "Field"}, false},
                      TutorialScript{"Addition_3", {"Field", "Field", "Field"}, true},
                      TutorialScript{"Comparison", {"Field", "BottomField"}, false},
                      TutorialScript{"Comparison", {"Field", "BottomField"}, true}),
    [](const auto& info) { return std::string(info.param.screen) + (info.param.missSecond ? "_MissingOnce" : ""); });

TEST(AdditionTutorial, AMissDuringTheSecondStepStartsOverFromThatStepWithANewTileAndANewHand) {
  Screen s("Addition_2", {});
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  s.DropOnField(*Controls(s).TutorialTile());
  s.H().RunSeconds(0.6f);
  const std::string lhs = s.TextOf("Lhs");
  DragButton* pointed = Controls(s).TutorialTile();
  ASSERT_NE(pointed, nullptr);
  platform::Ref<game::TutorialHand> oldHand(s.Hand());
  s.DropBeside(*pointed);
  EXPECT_FALSE(oldHand) << "the old hand is destroyed";
  ASSERT_NE(s.Hand(), nullptr);
  DragButton* drawn = Controls(s).TutorialTile();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(s.TextOf("Lhs"), lhs) << "the first step stays done";
  // The routine waits for the screen, captures the target and points for the second step at once.
  s.H().RunFrames(2);
  ExpectGlide(s, drawn->GetNode().WorldPosition(), s.Node("Field").WorldPosition());
  s.Settle(1.5f);
  s.DropOnField(*Controls(s).TutorialTile());
  s.Settle();
  EXPECT_NE(s.TextOf("Result"), "");
  EXPECT_EQ(s.Stored("addTutorial"), 1);
}

TEST(AdditionTutorial, LeavingDuringTheTutorialKeepsTheFlagFalse) {
  Screen s("Addition_2", {});
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  s.DropOnField(*Controls(s).TutorialTile());
  s.Settle();
  s.H().Tap(s.Node("ExitButton"));
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().CurrentScreen(), "MainMenu");
  EXPECT_EQ(s.Stored("addTutorial"), 0);
  // It starts again by itself next time.
  s.H().OpenScreen("Addition_2");
  s.H().RunFrames(1);
  EXPECT_NE(s.Hand(), nullptr);
}

struct AdditionScreens {
  const char* played;
  int steps;
  const char* other;
};

class SharedAdditionFlag : public ::testing::TestWithParam<AdditionScreens> {};

TEST_P(SharedAdditionFlag, FinishingEitherAdditionTutorialStopsItOnBothScreens) {
  const AdditionScreens c = GetParam();
  Screen s(c.played, {});
  s.WaitForSlideIn();
  for (int step = 0; step < c.steps; ++step) {
    s.H().RunSeconds(0.6f);
    DragButton* tile = Controls(s).TutorialTile();
    ASSERT_NE(tile, nullptr) << "step " << step;
    s.DropOnField(*tile);
    s.Settle();
  }
  EXPECT_NE(s.TextOf("Result"), "");
  EXPECT_EQ(s.Stored("addTutorial"), 1);
  for (const char* screen : {c.other, c.played}) {
    s.H().OpenScreen(screen);
    s.H().RunFrames(2);
    EXPECT_EQ(s.Hand(), nullptr) << screen;
    EXPECT_TRUE(s.TutorialButtonShown()) << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SharedAdditionFlag,
                         ::testing::Values(AdditionScreens{"Addition_2", 2, "Addition_3"},
                                           AdditionScreens{"Addition_3", 3, "Addition_2"}),
                         [](const auto& info) { return std::string(info.param.played); });

TEST(AdditionTutorial, TheThreeNumberTutorialDrawsNothingOnceTheExerciseIsComplete) {
  Screen s("Addition_3", {});
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  s.DropOnField(*Controls(s).TutorialTile());
  s.H().RunSeconds(0.6f);
  DragButton* second = Controls(s).TutorialTile();
  ASSERT_NE(second, nullptr);
  const int b = second->Number();
  s.DropOnField(*second);
  // The copy that popped into the emptied slot can be dragged at once, before the routine draws.
  s.DropOnField(s.Tile(b));
  ASSERT_NE(s.TextOf("Result"), "");
  s.Settle();
  EXPECT_TRUE(s.DraggableNumbers().empty());
  EXPECT_EQ(s.Stored("addTutorial"), 1);
}

TEST(SubtractionTutorial, TheMirroredHandPulsesOverOneCellThenGlidesFromATileNoLargerThanIt) {
  Screen s("Subtraction", {});
  const size_t logStart = s.H().LogLines().size();
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  // Pointing at a cell names no tile.
  EXPECT_TRUE(TileNamesSince(s, logStart).empty());
  game::TutorialHand* hand = s.Hand();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->Mirrored());
  // The hand stands on one cell; only that cell chooses.
  int pointed = -1;
  for (int i = 0; i < s.NumberLine().NumberCount(); ++i)
    if ((s.NumberLine().At(i)->GetNode().WorldPosition() - hand->GetNode().WorldPosition()).Length() < kNear) pointed = i;
  ASSERT_GE(pointed, 1);
  ASSERT_LE(pointed, 20);
  const int other = pointed == 1 ? 2 : 1;
  s.H().Tap(s.NumberLine().At(other)->GetNode());
  s.Settle(0.3f);
  EXPECT_EQ(s.TextOf("Lhs"), "");
  const int slides = s.Plays(ZorvikAudio::SlideNumberLine);
  s.H().Tap(s.NumberLine().At(pointed)->GetNode());
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(pointed));
  EXPECT_EQ(s.Plays(ZorvikAudio::SlideNumberLine), slides) << "the pointed cell chooses without the cue";
  s.H().RunSeconds(0.6f);
  DragButton* tile = Controls(s).TutorialTile();
  ASSERT_NE(tile, nullptr);
  EXPECT_LE(tile->Number(), pointed);
  // A second press of the pointed cell changes nothing now.
  s.H().Tap(s.NumberLine().At(pointed)->GetNode());
  EXPECT_TRUE(tile->Draggable());
  ASSERT_EQ(s.Hand(), hand);
  EXPECT_FALSE(hand->Mirrored());
  const float scale = hand->GetNode().LocalScale().x;
  EXPECT_GE(scale, 1.0f);
  EXPECT_LE(scale, 1.5f);
  s.Settle(0.2f);
  s.DropOnField(*tile);
  s.Settle();
  EXPECT_EQ(s.TextOf("Result"), std::to_string(pointed - tile->Number()));
  EXPECT_EQ(s.Stored("subTutorial"), 1);
  EXPECT_EQ(TileNamesSince(s, logStart), std::vector<std::string>{tile->GetNode().Name()});
  ExpectNear(s.Hand()->GetNode().WorldPosition(), s.Node("RefreshButton").WorldPosition(), "over refresh");
}

TEST(ComparisonTutorial, TheSecondGlideGoesToTheLowerField) {
  Screen s("Comparison", {});
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  DragButton* first = Controls(s).TutorialTile();
  ASSERT_NE(first, nullptr);
  ExpectGlide(s, first->GetNode().WorldPosition(), s.Node("Field").WorldPosition());
  const int a = first->Number();
  s.DragOnto(*first, "Field");
  s.H().RunSeconds(0.6f);
  DragButton* second = Controls(s).TutorialTile();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->Number(), a) << "the emptied slot is never drawn";
  s.H().RunFrames(2);
  ExpectGlide(s, second->GetNode().WorldPosition(), s.Node("BottomField").WorldPosition());
  s.DragOnto(*second, "BottomField");
  s.Settle();
  EXPECT_EQ(s.Stored("compTutorial"), 1);
  EXPECT_TRUE(s.Node("Operation").ActiveInHierarchy());
}

TEST(ComparisonTutorial, TheFirstTileOverTheLowerFieldStartsTheTutorialOver) {
  Screen s("Comparison", {});
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  DragButton* first = Controls(s).TutorialTile();
  ASSERT_NE(first, nullptr);
  platform::Ref<game::TutorialHand> oldHand(s.Hand());
  const Vec2 home = first->GetNode().WorldPosition();
  s.DragOnto(*first, "BottomField");
  EXPECT_FALSE(oldHand);
  ASSERT_NE(s.Hand(), nullptr);
  EXPECT_EQ(s.TextOf("Lhs"), "");
  DragButton* drawn = Controls(s).TutorialTile();
  ASSERT_NE(drawn, nullptr);
  // The new run points at the upper field again, from the newly drawn tile.
  s.Settle(1.2f);
  EXPECT_EQ(first->GetNode().WorldPosition(), home);
  EXPECT_TRUE(s.HandShown());
  s.DragOnto(*drawn, "Field");
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(drawn->Number()));
}

}  // namespace
}  // namespace additive_test
