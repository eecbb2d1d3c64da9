// The widget gallery shows every number widget as the exercise screens use them; it is also the
// check that the templates line tiles up with cells and that every picture is found.
#include "tests/behaviour/widgets/widget_support.h"

namespace widgets_test {
namespace {

TEST(WidgetGallery, ATileLaidOverThreeCellsLinesUpWithThem) {
  GameHarness h;
  h.Boot();
  h.OpenScreen("WidgetGallery");
  h.RunSeconds(1.0f);
  auto* numberLine = h.Find("NumberLine")->GetComponent<NumberLineController>();
  auto* tileLine = h.Find("TileLine")->GetComponent<NumberLineController>();
  ASSERT_EQ(numberLine->NumberCount(), 21);
  ASSERT_EQ(tileLine->ButtonCache().size(), 2u);
  const float s = 10.0f / 21;
  const Node& three = tileLine->ButtonCache()[0]->GetNode();
  const platform::Rect laid = three.WorldRect();
  const platform::Rect first = numberLine->Numbers()[1]->GetNode().WorldRect();
  const platform::Rect third = numberLine->Numbers()[3]->GetNode().WorldRect();
  EXPECT_NEAR(laid.x, first.x, 5.0f * s);
  EXPECT_NEAR(laid.XMax(), third.XMax(), 5.0f * s);
  EXPECT_NEAR(laid.height, templates::kLineHeight, 1e-3f);
  EXPECT_EQ(FullCells(*numberLine), Range(0, 14));
  EXPECT_EQ(FadedCells(*numberLine), Range(15, 20));
}

TEST(WidgetGallery, EveryTilePlateCellAndHandPictureIsFound) {
  GameHarness h;
  h.Boot();
  h.OpenScreen("WidgetGallery");
  for (int n = 0; n <= 10; ++n) {
    const platform::Sprite* tile = platform::FindSprite("tile_" + std::to_string(n));
    ASSERT_NE(tile, nullptr) << n;
    EXPECT_EQ(tile->size, templates::kTileSize) << n;
    EXPECT_GT(tile->border.left, 0.0f) << "tiles are drawn sliced once laid";
  }
  for (const char* name : {"cell_bg", "cell_highlight", "plate_bg", "hand_regular", "hand_mirrored", "badge_left",
                           "badge_right"})
    EXPECT_NE(platform::FindSprite(name), nullptr) << name;
  auto* stack = h.FindComponent<NumberStackControls>();
  ASSERT_NE(stack, nullptr);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(stack->Slot(k)->_icons.size(), static_cast<size_t>(k + 1));
  EXPECT_NE(h.FindComponent<TutorialHand>(), nullptr);
}

struct Contrast {
  int number;
  bool white;
};

class TileNumerals : public ::testing::TestWithParam<Contrast> {};

// The numeral that tile n shows keeps 4.5 : 1 against its face from the face's foot to its lighter
// top (what the picture itself draws is measured by the app tests).
TEST_P(TileNumerals, TheNumeralIsWhiteOrNearBlackAndKeepsFourAndAHalfToOneOverTheWholeFace) {
  const Contrast c = GetParam();
  const platform::Color ink = game::theme::NumeralColorOfTile(c.number);
  EXPECT_EQ(ink == platform::Color::White(), c.white) << c.number;
  EXPECT_GE(game::theme::ContrastRatio(ink, game::theme::kTileColors[c.number]), 4.5f) << c.number;
  EXPECT_GE(game::theme::ContrastRatio(ink, game::theme::kTileTopColors[c.number]), 4.5f) << c.number;
}

INSTANTIATE_TEST_SUITE_P(Colours, TileNumerals,
                         ::testing::Values(Contrast{0, false}, Contrast{1, false}, Contrast{2, true},
                                           Contrast{3, false}, Contrast{4, true}, Contrast{5, false},
                                           Contrast{6, true}, Contrast{7, true}, Contrast{8, true},
                                           Contrast{9, true}, Contrast{10, false}));

}  // namespace
}  // namespace widgets_test
