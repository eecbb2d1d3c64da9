// What a child feels of a result on every exercise screen: a drop beside the field gets a soft
// "try again"; the end of an exercise gets stars bursting from the answer and a fanfare, over
// within two seconds, while each step keeps its own chime.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "exercises/frame/exercise_controls.h"
#include "groups_harness.h"
#include "widgets/star_burst.h"

namespace {

using groups_test::Screen;
using platform::Vec2;

// Every tutorial seen (the group screens' flags are set by the screen), so no hand holds tiles.
GameHarness::Options With(const char* rhythm) {
  GameHarness::Options options;
  options.rhythm = rhythm;
  options.stored = {{"addTutorial", 1}, {"subTutorial", 1}, {"compTutorial", 1}};
  return options;
}

Vec2 Middle(const platform::Node& node) { return GameHarness::CenterOf(node); }

// Chooses a number on a screen that asks for a decade first.
void Choose(Screen& s, int decade, int number) {
  s.TapCell(decade);
  s.TapCell(number);
}

struct ResultCase {
  const char* name;
  const char* screen;
  const char* rhythm;
  // Plays the exercise up to its last step.
  std::function<void(Screen&)> upToLast;
  // The last step.
  std::function<void(Screen&)> last;
  // The node the stars burst from once it is done.
  std::function<platform::Node*(Screen&)> answer;
  int chimes;  // AfterProcess cues over the whole exercise
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

platform::Node* CellNode(Screen& s, int label) {
  game::Number* cell = s.Cell(label);
  return cell ? &cell->GetNode() : nullptr;
}

const ResultCase kResults[] = {
    {"AddTwo", "Addition_2", "skip", [](Screen& s) { s.Drop(s.Tile(3)); }, [](Screen& s) { s.Drop(s.Tile(4)); },
     [](Screen& s) { return CellNode(s, 7); }, 1},
    {"AddThree", "Addition_3", "skip",
     [](Screen& s) {
       s.Drop(s.Tile(2));
       s.Drop(s.Tile(5));
     },
     [](Screen& s) { s.Drop(s.Tile(4)); }, [](Screen& s) { return CellNode(s, 11); }, 2},
    {"Subtract", "Subtraction", "skip", [](Screen& s) { s.TapCell(7); }, [](Screen& s) { s.Drop(s.Tile(3)); },
     [](Screen& s) { return CellNode(s, 4); }, 0},
    {"Compare", "Comparison", "skip", [](Screen& s) { s.Drop(s.Tile(6)); },
     [](Screen& s) { s.DropAt(s.Tile(2), GameHarness::CenterOf(*s.Find("BottomField"))); },
     [](Screen& s) { return s.Find("Operation"); }, 1},
    {"MultiplyTenByTen", "Multiplication", "skip", [](Screen& s) { s.DropRepeatedly(10, 9); },
     [](Screen& s) { s.Drop(s.Tile(10)); }, [](Screen& s) { return CellNode(s, 100); }, 10},
    {"Divide", "Division", "skip",
     [](Screen& s) {
       Choose(s, 30, 23);
       s.DropRepeatedly(5, 3);
     },
     [](Screen& s) { s.Drop(s.Tile(5)); }, [](Screen& s) { return s.Find("Result"); }, 1},
    {"SkipCountBySevens", "Rythmical", "skip", [](Screen& s) { s.DropRepeatedly(7, 13); },
     [](Screen& s) { s.Drop(s.Tile(7)); }, [](Screen& s) { return CellNode(s, 98); }, 14},
    {"CountOnFromAStart", "Rythmical", "range", [](Screen& s) { Choose(s, 100, 95); },
     [](Screen& s) {
       s.DropAt(s.Tile(5), {s.Cell(95)->GetNode().WorldPosition().x + 200.0f, s.FieldCenter().y});
     },
     [](Screen& s) { return CellNode(s, 100); }, 0},
    {"CountBackWithARemainder", "Rythmical", "remainder",
     [](Screen& s) {
       Choose(s, 20, 23);
       s.DropRepeatedly(5, 3);
     },
     [](Screen& s) { s.Drop(s.Tile(5)); }, [](Screen& s) { return s.Find("Result"); }, 1},
};

class FeltResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(FeltResult, TheLastStepBurstsStarsFromTheAnswerWithAFanfareOverWithinTwoSeconds) {
  const ResultCase& c = GetParam();
  Screen s(c.screen, With(c.rhythm));
  c.upToLast(s);
  EXPECT_EQ(s.CuesOf("Fanfare"), 0) << "no fanfare before the end";
  EXPECT_EQ(s.H().FindComponent<game::StarBurst>(), nullptr);
  // The last step, up to the moment it is accepted (the counting from a start ends when the jump
  // has landed).
  c.last(s);
  game::StarBurst* burst = s.H().FindComponent<game::StarBurst>();
  if (!burst) {
    s.H().RunSeconds(0.6f);
    burst = s.H().FindComponent<game::StarBurst>();
  }
  ASSERT_NE(burst, nullptr) << "no stars at the end";
  EXPECT_TRUE(s.H().FindComponent<game::ExerciseControls>()->IsComplete());
  EXPECT_EQ(s.CuesOf("Fanfare"), 1);
  EXPECT_EQ(s.CuesOf("AfterProcess"), c.chimes) << "each step keeps its own chime";
  platform::Node* answer = c.answer(s);
  ASSERT_NE(answer, nullptr);
  const Vec2 from = Middle(*answer);
  EXPECT_LT((burst->Origin() - from).Length(), 1.0f) << "the stars burst from the answer";
  ASSERT_FALSE(burst->Stars().empty());
  // They fly out, all around the answer, and are gone before two seconds are over.
  s.H().RunSeconds(0.5f);
  ASSERT_NE(s.H().FindComponent<game::StarBurst>(), nullptr);
  float nearest = 1e9f;
  Vec2 sum{};
  for (auto& star : burst->Stars()) {
    ASSERT_TRUE(star);
    nearest = std::min(nearest, (star->WorldPosition() - burst->Origin()).Length());
    sum = sum + (star->WorldPosition() - burst->Origin());
  }
  EXPECT_GT(nearest, 60.0f);
  EXPECT_LT(sum.Length() / static_cast<float>(burst->Stars().size()), 10.0f) << "a ring around the answer";
  s.H().RunSeconds(1.4f);
  EXPECT_EQ(s.H().FindComponent<game::StarBurst>(), nullptr);
  EXPECT_EQ(s.H().Find("CelebrationStar"), nullptr);
  EXPECT_EQ(s.CuesOf("Fanfare"), 1);
}

INSTANTIATE_TEST_SUITE_P(Exercises, FeltResult, ::testing::ValuesIn(kResults),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// A group that is not the last chimes but does not celebrate.
TEST(FeltResult, OnlyTheLastGroupOfAMultiplicationCelebrates) {
  Screen s("Multiplication");
  s.DropRepeatedly(10, 9);
  EXPECT_EQ(s.CuesOf("AfterProcess"), 9);
  EXPECT_EQ(s.CuesOf("Fanfare"), 0);
  EXPECT_EQ(s.H().Find("CelebrationStar"), nullptr);
  s.Drop(s.Tile(10));
  EXPECT_EQ(s.CuesOf("Fanfare"), 1);
}

// Dividing by zero ends the exercise too, but there is nothing to celebrate.
TEST(FeltResult, TheUndefinedDivisionIsNoCelebration) {
  Screen s("Division");
  s.Drop(s.ZeroTile());
  EXPECT_EQ(s.Text("Result"), "Undefined");
  EXPECT_EQ(s.CuesOf("Fanfare"), 0);
  EXPECT_EQ(s.H().FindComponent<game::StarBurst>(), nullptr);
}

struct MissCase {
  const char* screen;
  const char* rhythm;
  std::function<void(Screen&)> ready;  // brings the screen to where a tile can be dragged
};
void PrintTo(const MissCase& c, std::ostream* os) { *os << c.screen << " " << c.rhythm; }
class Miss : public ::testing::TestWithParam<MissCase> {};

TEST_P(Miss, ADropBesideTheFieldGetsASoftTryAgainAndAHitDoesNot) {
  const MissCase& c = GetParam();
  Screen s(c.screen, With(c.rhythm));
  c.ready(s);
  game::DragButton& tile = s.Tile(2);
  // Over the middle of the top bar: no field there on any screen.
  s.DropAt(tile, {960, 1000}, 1.2f);
  EXPECT_EQ(s.CuesOf("TryAgain"), 1);
  EXPECT_EQ(s.CuesOf("DropNumber"), 1) << "the tile's own drop cue stays";
  s.Drop(s.Tile(2));
  EXPECT_EQ(s.CuesOf("TryAgain"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Miss,
    ::testing::Values(MissCase{"Addition_2", "skip", [](Screen&) {}}, MissCase{"Addition_3", "skip", [](Screen&) {}},
                      MissCase{"Subtraction", "skip", [](Screen& s) { s.TapCell(9); }},
                      MissCase{"Comparison", "skip", [](Screen&) {}}, MissCase{"Multiplication", "skip", [](Screen&) {}},
                      MissCase{"Division", "skip", [](Screen& s) { Choose(s, 30, 23); }},
                      MissCase{"Rythmical", "skip", [](Screen&) {}},
                      MissCase{"Rythmical", "remainder", [](Screen& s) { Choose(s, 20, 23); }}),
    [](const ::testing::TestParamInfo<MissCase>& info) {
      return std::string(info.param.screen) + "_" + info.param.rhythm;
    });

}  // namespace
