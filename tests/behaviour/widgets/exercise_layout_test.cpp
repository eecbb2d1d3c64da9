// Every exercise screen at 4:3, 16:9 and 21:9, in both languages: everything the child sees lies on
// the screen, and nothing touches or covers anything else.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/screen_look.h"

namespace {

using look_test::InkOf;
using look_test::Inside;
using platform::Node;
using platform::Rect;

struct Case {
  look_test::ScreenCase screen;
  look_test::Shape shape;
  const char* culture;
};

std::string NameOf(const Case& c) {
  return std::string(c.screen.screen) + (c.screen.rhythm == std::string("skip") ? "" : c.screen.rhythm) + c.shape.name +
         (c.culture == std::string("tr-TR") ? "Turkish" : "English");
}

std::vector<Case> EveryCase() {
  std::vector<Case> cases;
  for (const auto& screen : look_test::kScreens)
    for (const auto& shape : look_test::kShapes)
      for (const char* culture : {"en-US", "tr-TR"}) cases.push_back({screen, shape, culture});
  return cases;
}

// What lies on the screen, by name: the buttons, the title's and the signs' glyphs, the operand
// cards, the tracks, the lines (where their cells and tiles lie), the fields, the tiles, the arrows.
std::vector<std::pair<std::string, Rect>> Pieces(GameHarness& game) {
  std::vector<std::pair<std::string, Rect>> pieces;
  auto add = [&](const char* name) {
    Node* node = game.Find(name);
    if (node && node->ActiveInHierarchy()) pieces.push_back({name, node->WorldRect()});
  };
  for (const char* name : {"ExitButton", "TutorialButton", "RefreshButton", "TileTrack", "BottomTileTrack", "Field",
                           "BottomField", "ZeroTile", "LeftArrow", "RightArrow"})
    add(name);
  pieces.push_back({"Title", InkOf(*game.Find("Title")->GetComponent<platform::Text>())});
  if (Node* equation = game.Find("Equation"))
    for (const auto& item : equation->Children()) {
      const auto* sign = item->GetComponent<platform::Text>();
      pieces.push_back({"Equation " + item->Name(), sign ? InkOf(*sign) : item->WorldRect()});
    }
  for (const char* line : {"NumberLine", "TileLine", "BottomTileLine"})
    if (Node* viewport = game.Find(line))
      pieces.push_back({line, look_test::Intersection(viewport->WorldRect(), viewport->FindDescendant("Area")->WorldRect())});
  for (game::DragButton* tile : look_test::StackTiles(game))
    pieces.push_back({"Tile " + std::to_string(tile->Number()), tile->GetNode().WorldRect()});
  return pieces;
}

// A tile line lies on its track by design.
bool MeantToLieOnEachOther(const std::string& a, const std::string& b) {
  auto pair = [&](const char* x, const char* y) { return (a == x && b == y) || (a == y && b == x); };
  return pair("TileLine", "TileTrack") || pair("BottomTileLine", "BottomTileTrack");
}

class ExerciseScreens : public ::testing::TestWithParam<Case> {};

TEST_P(ExerciseScreens, EverythingLiesOnTheScreenAndNothingTouchesAnythingElse) {
  auto game = look_test::Open(GetParam().screen, GetParam().shape.pixels, GetParam().culture);
  const float gap = 4.0f * look_test::Unit(*game);
  const Rect screen{0, 0, GetParam().shape.pixels.x, GetParam().shape.pixels.y};
  const auto pieces = Pieces(*game);
  EXPECT_GE(pieces.size(), 18u);  // buttons, title, lines, field, ten tiles at least
  for (size_t i = 0; i < pieces.size(); ++i) {
    const auto& [name, a] = pieces[i];
    EXPECT_TRUE(Inside(a, screen)) << name;
    const Rect grown{a.x - gap, a.y - gap, a.width + 2 * gap, a.height + 2 * gap};
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      if (MeantToLieOnEachOther(name, pieces[j].first)) continue;
      EXPECT_FALSE(grown.Overlaps(pieces[j].second)) << name << " touches " << pieces[j].first;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, ExerciseScreens, ::testing::ValuesIn(EveryCase()),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
