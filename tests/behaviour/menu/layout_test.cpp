// The main menu on the window shapes the game meets, from 4:3 tablets to 20:9 phones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menu_test_support.h"
#include "platform/graphic.h"

namespace {

using platform::Rect;
using platform::Vec2;

struct ScreenShape {
  const char* name;
  Vec2 pixels;
};

class MenuOnEveryShape : public ::testing::TestWithParam<ScreenShape> {};

constexpr const char* kCards[] = {"AdditionTwoButton", "AdditionThreeButton", "SubtractionButton",
                                  "MultiplicationButton", "DivisionButton", "ComparisonButton", "RythmicalButton"};
constexpr const char* kCornerButtons[] = {"ExitButton", "SettingsButton", "ShopButton"};

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.XMax() <= outer.XMax() + 0.5f &&
         inner.YMax() <= outer.YMax() + 0.5f;
}

// The drawn glyphs of a label, in screen pixels.
Rect GlyphBounds(const platform::Text& text) {
  const platform::Node& node = text.GetNode();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& v : text.Geometry()) {
    const Vec2 p = node.LocalToWorld(v.position);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST_P(MenuOnEveryShape, CardsAndTitleStayOnScreenClearOfTheOwlAndTheCornerButtons) {
  GameHarness::Options options;
  options.screenSize = GetParam().pixels;
  GameHarness game(options);
  menu_test::BootToMenu(game);
  game.RunFrames(2);
  const Rect screen{0, 0, GetParam().pixels.x, GetParam().pixels.y};
  const float unit = game.World().CanvasScale();  // pixels per reference unit
  const Rect owl = menu_test::Node(game, "Mascot").WorldRect();
  for (const char* name : kCards) {
    const Rect card = menu_test::Node(game, name).WorldRect();
    EXPECT_TRUE(Inside(card, screen)) << name;
    EXPECT_FALSE(card.Overlaps(owl)) << name;
    EXPECT_GE(std::min(card.width, card.height) / unit, 120.0f) << name;  // a big touch target
    for (const char* corner : kCornerButtons) EXPECT_FALSE(card.Overlaps(menu_test::Node(game, corner).WorldRect())) << name;
  }
  const Rect title = GlyphBounds(*menu_test::Node(game, "Title").GetComponent<platform::Text>());
  EXPECT_TRUE(Inside(title, screen));
  for (const char* corner : kCornerButtons) {
    const Rect button = menu_test::Node(game, corner).WorldRect();
    EXPECT_TRUE(Inside(button, screen)) << corner;
    EXPECT_GE(button.width / unit, 120.0f) << corner;
    EXPECT_FALSE(title.Overlaps(button)) << corner;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuOnEveryShape,
                         ::testing::Values(ScreenShape{"Tablet4x3", {1440, 1080}}, ScreenShape{"Hd16x9", {1920, 1080}},
                                           ScreenShape{"Phone20x9", {2400, 1080}}, ScreenShape{"Small16x9", {1280, 720}},
                                           ScreenShape{"Tablet16x10", {1280, 800}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
