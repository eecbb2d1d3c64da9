// What every additive screen shares: a miss, exit and refresh, each on all four screens.
#include <functional>

#include "tests/behaviour/additive/additive_support.h"

namespace additive_test {
namespace {

// Runs the same checks over all four additive screens, with each case supplying a function that
// plays its exercise to the end. One group covers a miss, refresh and exit. Another opens screens
// under different cultures and compares title and field hint, and the last plays "Addition_2" in
// several window sizes. The tests build their own Screen, so no state passes between them, and cue
// counts are compared with a value taken just before the action.
struct ScreenCase {
  const char* screen;
  // Plays the exercise to its end as a child would.
  std::function<void(Screen&)> play;
  const char* firstText;  // the operand text the first step writes
};

void PlayAdditionTwo(Screen& s) {
  for (int k : {3, 4}) {
    s.DropOnField(s.Tile(k));
    s.Settle();
  }
}
void PlayAdditionThree(Screen& s) {
  for (int k : {2, 5, 4}) {
    s.DropOnField(s.Tile(k));
    s.Settle();
  }
}
// The first operand is tapped on the number line, here 7, and only the second is a dragged tile.
void PlaySubtraction(Screen& s) {
  s.H().Tap(s.NumberLine().At(7)->GetNode());
  s.Settle();
  s.DropOnField(s.Tile(3));
  s.Settle();
}
void PlayComparison(Screen& s) {
  s.DragOnto(s.Tile(7), "Field");
  s.Settle();
  s.DragOnto(s.Tile(4), "BottomField");
  s.Settle();
}

// Subtraction names "Rhs" because the miss test has already tapped a cell there, and this is the
// text that must still be empty after the miss.
std::vector<ScreenCase> Cases() {
  return {{"Addition_2", PlayAdditionTwo, "Lhs"},
          {"Addition_3", PlayAdditionThree, "Lhs"},
          {"Subtraction", PlaySubtraction, "Rhs"},
          {"Comparison", PlayComparison, "Lhs"}};
}

class EveryScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(EveryScreen, DroppingBesideTheFieldSendsTheTileBackAndChangesNothing) {
  Screen s(GetParam().screen);
  s.WaitForSlideIn();
  // Brings Subtraction to the step that expects a tile; the tile 2 used below fits under the
  // tapped 9.
  if (std::string(GetParam().screen) == "Subtraction") {
    s.H().Tap(s.NumberLine().At(9)->GetNode());
    s.Settle();
  }
  // Taken after the tap and compared with itself later, so the check holds whatever set of tiles a
  // screen leaves draggable at this point.
  const std::vector<int> draggable = s.DraggableNumbers();
  DragButton& tile = s.Tile(2);
  const Vec2 home = tile.GetNode().WorldPosition();
  const int drops = s.Plays(ZorvikAudio::DropNumber);
  s.DropBeside(tile);
  // The tile flies back to its slot in a second.
  EXPECT_NE(tile.GetNode().WorldPosition(), home);
  // Settle's default of 1.2 s outlasts the flight of one second.
  s.Settle();
  EXPECT_EQ(tile.GetNode().WorldPosition(), home);
  EXPECT_EQ(&s.Tile(2), &tile);
  EXPECT_EQ(s.TextOf(GetParam().firstText), "");
  EXPECT_EQ(s.DraggableNumbers(), draggable);
  // A miss plays the drop cue too, exactly once.
  EXPECT_EQ(s.Plays(ZorvikAudio::DropNumber), drops + 1);
  EXPECT_EQ(s.Plays(ZorvikAudio::AfterProcess), 0);
  EXPECT_FALSE(s.RefreshShown());
}

TEST_P(EveryScreen, RefreshOnTheCompleteExerciseOpensTheSameScreenAsNew) {
  Screen s(GetParam().screen);
  s.WaitForSlideIn();
  EXPECT_FALSE(s.RefreshShown());
  GetParam().play(s);
  // An assertion that stops the test, since tapping a hidden button would make everything below
  // meaningless.
  ASSERT_TRUE(s.RefreshShown());
  EXPECT_TRUE(s.DraggableNumbers().empty());
  const int start = s.Plays(ZorvikAudio::GamePlayStart);
  const int press = s.Plays(ZorvikAudio::ButtonPress);
  s.H().Tap(s.Node("RefreshButton"));
  // From here on s reads the newly opened screen: its helpers look nodes up on each call, and no
  // tile reference is carried over the refresh.
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().CurrentScreen(), GetParam().screen);
  EXPECT_EQ(s.Plays(ZorvikAudio::GamePlayStart), start + 1);
  EXPECT_EQ(s.Plays(ZorvikAudio::ButtonPress), press + 1);
  // A missing node fails here as well, because TextOf then returns a "<no node ...>" text instead
  // of an empty one.
  for (const char* name : {"Lhs", "Rhs"}) EXPECT_EQ(s.TextOf(name), "") << name;
  EXPECT_FALSE(s.RefreshShown());
  EXPECT_TRUE(s.TutorialButtonShown());
  EXPECT_EQ(s.Hand(), nullptr);
  s.WaitForSlideIn();
  // Compared by count because the number lines differ in length, for example 21 cells in
  // "Addition_2" and 11 in "Comparison".
  EXPECT_EQ(s.FullCells().size(), static_cast<size_t>(s.NumberLine().NumberCount()));
  EXPECT_EQ(s.DraggableNumbers(), Screen::Range(1, 10));
  // The new exercise plays to its end again.
  GetParam().play(s);
  EXPECT_TRUE(s.RefreshShown());
}

TEST_P(EveryScreen, ExitPlaysTheButtonCueAndOpensTheMainMenu) {
  Screen s(GetParam().screen);
  s.WaitForSlideIn();
  const int press = s.Plays(ZorvikAudio::ButtonPress);
  s.H().Tap(s.Node("ExitButton"));
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().CurrentScreen(), "MainMenu");
  EXPECT_EQ(s.Plays(ZorvikAudio::ButtonPress), press + 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.screen); });

struct Wording {
  const char* screen;
  const char* culture;
  const char* title;
  const char* field;
};

class Wordings : public ::testing::TestWithParam<Wording> {};

TEST_P(Wordings, TheTitleAndTheFieldSpeakTheGamesLanguage) {
  const Wording w = GetParam();
  Screen s(w.screen, AllTutorialsSeen(), w.culture);
  s.WaitForSlideIn();
  EXPECT_EQ(s.TextOf("Title"), w.title);
  // Searched below "Field", so that a hint belonging to another node is not read by mistake.
  EXPECT_EQ(s.Node("Field").FindDescendant("Hint")->GetComponent<platform::Text>()->GetText(), w.field);
}

// The bare culture "tr" is expected to give English; the Turkish rows all use "tr-TR".
INSTANTIATE_TEST_SUITE_P(
    Languages, Wordings,
    ::testing::Values(Wording{"Addition_2", "tr-TR", "İki Sayı Toplama", "Sayıyı buraya sürükle"},
                      Wording{"Addition_2", "en-US", "Add Two Numbers", "Drag a number here"},
                      Wording{"Addition_3", "tr-TR", "Üç Sayı Toplama", "Sayıyı buraya sürükle"},
                      Wording{"Addition_3", "en-GB", "Add Three Numbers", "Drag a number here"},
                      Wording{"Subtraction", "tr-TR", "Çıkarma", "Sayıyı buraya sürükle"},
                      Wording{"Subtraction", "tr", "Subtraction", "Drag a number here"},
                      Wording{"Comparison", "tr-TR", "Karşılaştırma", "Birinci sayı"},
                      Wording{"Comparison", "en-US", "Comparison", "First number"}),
    [](const auto& info) {
      std::string culture = info.param.culture;
      // Test names may hold only letters, digits and underscores, so "tr-TR" becomes "tr_TR", as
      // in Addition_2_tr_TR.
      for (char& c : culture)
        if (c == '-') c = '_';
      return std::string(info.param.screen) + "_" + culture;
    });

struct Window {
  float width;
  float height;
};

class ScreenShapes : public ::testing::TestWithParam<Window> {};

TEST_P(ScreenShapes, EveryCellTileAndFieldStaysOnScreenAndTheExercisePlays) {
  const Window w = GetParam();
  Screen s("Addition_2", AllTutorialsSeen(), "en-US", 1, {w.width, w.height});
  s.WaitForSlideIn();
  const platform::Rect screen{0, 0, w.width, w.height};
  // Allows half a unit of rounding at each edge: in a window 1024 wide, a right edge at 1024.4
  // passes and one at 1024.6 fails.
  auto inside = [&](const platform::Node& node) {
    const platform::Rect r = node.WorldRect();
    return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.XMax() <= screen.XMax() + 0.5f &&
           r.YMax() <= screen.YMax() + 0.5f;
  };
  // Checked only after the slide-in, when the pieces have reached their final places.
  for (int i = 0; i < s.NumberLine().NumberCount(); ++i) EXPECT_TRUE(inside(s.NumberLine().At(i)->GetNode())) << "cell " << i;
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(inside(s.Tile(k).GetNode())) << "tile " << k;
  // RefreshButton is left out here because it appears only with the finished exercise; it is
  // checked at the end.
  for (const char* name : {"Field", "ExitButton", "TutorialButton", "Lhs", "Result"}) EXPECT_TRUE(inside(s.Node(name))) << name;
  PlayAdditionTwo(s);
  EXPECT_EQ(s.TextOf("Result"), "7");
  EXPECT_EQ(s.FullCells(), std::vector<int>{7});
  EXPECT_TRUE(inside(s.Node("RefreshButton")));
}

// Covers 4:3 at two sizes, 16:9 and the wide 20:9.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Window{1024, 768}, Window{2400, 1080}, Window{1280, 720}, Window{2048, 1536}),
                         [](const auto& info) {
                           // Without the cast the name would contain "1024.000000", and a dot is
                           // not allowed in a test name.
                           return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                  std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
}  // namespace additive_test
