// The main menu on the window shapes the game meets, from 4:3 tablets to 20:9 phones.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menu_test_support.h"
#include "testing/screen_look.h"
#include "platform/graphic.h"

namespace {

using platform::Rect;
using platform::Vec2;

// One window size to run the menu in. The name ends up in the test's name through the lambda at
// the end, so gtest needs it to be unique, non-empty and made of letters, digits or underscores.
struct ScreenShape {
  const char* name;
  Vec2 pixels;
};

class MenuOnEveryShape : public ::testing::TestWithParam<ScreenShape> {};

// Node names, looked up through menu_test::Node, which throws when a name isn't found. Renaming a
// card's node therefore fails these tests with an exception instead of skipping the card.
constexpr const char* kCards[] = {"AdditionTwoButton", "AdditionThreeButton", "SubtractionButton",
                                  "MultiplicationButton", "DivisionButton", "ComparisonButton", "RythmicalButton"};
constexpr const char* kCornerButtons[] = {"ExitButton", "SettingsButton", "ShopButton"};

using look_test::Inside;

// The drawn glyphs of a label, in screen pixels.
Rect GlyphBounds(const platform::Text& text) { return look_test::InkOf(text); }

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
    // Dividing by the scale gives reference units, so one limit fits every window: at a scale of
    // 0.5 a card 70 pixels on its shorter side counts as 140 and passes.
    EXPECT_GE(std::min(card.width, card.height) / unit, 120.0f) << name;  // a big touch target
    for (const char* corner : kCornerButtons) EXPECT_FALSE(card.Overlaps(menu_test::Node(game, corner).WorldRect())) << name;
  }
  // The title is measured by its drawn glyphs, because its node's rectangle doesn't tell where the
  // text really ends.
  const Rect title = GlyphBounds(*menu_test::Node(game, "Title").GetComponent<platform::Text>());
  EXPECT_TRUE(Inside(title, screen));
  for (const char* corner : kCornerButtons) {
    const Rect button = menu_test::Node(game, corner).WorldRect();
    EXPECT_TRUE(Inside(button, screen)) << corner;
    EXPECT_GE(button.width / unit, 120.0f) << corner;
    EXPECT_FALSE(title.Overlaps(button)) << corner;
  }
}

// What stands on the menu, as the child sees it: the owl, the cards, the title's glyphs, the corner
// buttons with the glyphs of their labels, and the quit control with its ring.
std::vector<std::pair<std::string, Rect>> MenuPieces(GameHarness& game) {
  // The rectangles are copies taken at the moment of the call, so call again after running frames.
  // The names matter too: the panel test below picks its pieces by them.
  std::vector<std::pair<std::string, Rect>> pieces;
  pieces.push_back({"Mascot", menu_test::Node(game, "Mascot").WorldRect()});
  for (const char* name : kCards) pieces.push_back({name, menu_test::Node(game, name).WorldRect()});
  pieces.push_back({"Title", GlyphBounds(*menu_test::Node(game, "Title").GetComponent<platform::Text>())});
  for (const char* name : {"SettingsButton", "ShopButton"}) pieces.push_back({name, menu_test::Node(game, name).WorldRect()});
  for (const char* name : {"SettingsLabel", "ShopLabel"})
    pieces.push_back({name, GlyphBounds(*menu_test::Node(game, name).GetComponent<platform::Text>())});
  // The quit control is represented by its ring's node and not by ExitButton, and is listed under
  // a name of its own.
  pieces.push_back({"QuitRing", menu_test::Node(game, "RingTrack").WorldRect()});
  return pieces;
}

struct LayoutCase {
  const char* name;
  Vec2 pixels;
  const char* culture;
};

// Holds the harness as a member, so the reference from Menu() stays valid until the test ends.
// Call Menu() once per test: a second call replaces the harness and leaves the earlier reference
// dangling.
class MenuInBothLanguages : public ::testing::TestWithParam<LayoutCase> {
 protected:
  // The game on this window, in this language, booted to its menu.
  GameHarness& Menu() {
    GameHarness::Options options;
    options.screenSize = GetParam().pixels;
    options.culture = GetParam().culture;
    _game = std::make_unique<GameHarness>(options);
    menu_test::BootToMenu(*_game);
    return *_game;
  }

 private:
  std::unique_ptr<GameHarness> _game;
};

TEST_P(MenuInBothLanguages, NothingTouchesOrCoversAnythingElse) {
  GameHarness& game = Menu();
  game.RunFrames(2);
  const float unit = game.World().CanvasScale();
  const Rect screen{0, 0, GetParam().pixels.x, GetParam().pixels.y};
  const auto pieces = MenuPieces(game);
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_TRUE(Inside(pieces[i].second, screen)) << pieces[i].first;
    // Starting at i + 1 compares each pair once and no piece with itself.
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      // At least a few units apart: touching counts as covering.
      const Rect& a = pieces[i].second;
      // Only one piece of the pair is grown, by 8 units on each side, so the gap required is 8 and
      // not 16. With unit 0.5, a piece at x 50 and 100 wide becomes x 46 and 108 wide, reaching 4
      // pixels past both edges.
      const Rect grown{a.x - 8 * unit, a.y - 8 * unit, a.width + 16 * unit, a.height + 16 * unit};
      EXPECT_FALSE(grown.Overlaps(pieces[j].second)) << pieces[i].first << " and " << pieces[j].first;
    }
  }
}

TEST_P(MenuInBothLanguages, APanelStaysOnScreenAndClearOfTheCornerButtonsAndTheirLabels) {
  GameHarness& game = Menu();
  const Rect screen{0, 0, GetParam().pixels.x, GetParam().pixels.y};
  // The panels take turns: while one is open both opening buttons are disabled, so the first must
  // be closed before the second can be tapped.
  for (const auto& [button, panel] : {std::pair{"SettingsButton", "SettingsPanel"}, std::pair{"ShopButton", "ShopPanel"}}) {
    game.Tap(menu_test::Node(game, button));
    // Lets the slide end, so that the box is measured at its resting place.
    game.RunSeconds(0.6f);
    const Rect box = menu_test::Node(game, panel).FindChild("Content")->FindChild("Box")->WorldRect();
    EXPECT_TRUE(Inside(box, screen)) << panel;
    for (const auto& [name, rect] : MenuPieces(game)) {
      // Only the two corner buttons and their labels must stay uncovered. The owl, the cards, the
      // title and the quit ring are skipped, so a panel may lie over them.
      if (name != "SettingsButton" && name != "ShopButton" && name != "SettingsLabel" && name != "ShopLabel") continue;
      EXPECT_FALSE(box.Overlaps(rect)) << panel << " covers " << name;
    }
    // Turning one side into std::string compares the text; two plain char pointers would compare
    // addresses.
    game.Tap(*game.Find(panel == std::string("SettingsPanel") ? "SettingsCloseButton" : "ShopCloseButton"));
    game.RunSeconds(0.2f);
  }
}

TEST_P(MenuInBothLanguages, EveryCardLabelIsDrawnAtOneSize) {
  GameHarness& game = Menu();
  game.RunFrames(1);
  // Negative means no label has been measured yet. The first card sets the size that the later
  // ones are held to.
  float first = -1.0f;
  for (const char* card : kCards) {
    const platform::Text& label = *menu_test::Node(game, card).FindChild("Label")->GetComponent<platform::Text>();
    // The height of a glyph's box is the size the label is drawn at.
    float tallest = 0.0f;
    const auto& glyphs = label.Geometry();
    // Each glyph takes six vertices, two triangles, and vertices 0 and 2 lie at the bottom and top
    // of its box. Writing k + 5 < size keeps the indices in range and copes with an empty label,
    // which then stops at the assertion below with a height of 0.
    for (size_t k = 0; k + 5 < glyphs.size(); k += 6) tallest = std::max(tallest, glyphs[k + 2].position.y - glyphs[k].position.y);
    ASSERT_GT(tallest, 0.0f) << card;
    if (first < 0.0f) first = tallest;
    EXPECT_NEAR(tallest, first, 0.01f) << card;
    EXPECT_TRUE(Inside(GlyphBounds(label), menu_test::Node(game, card).WorldRect())) << card;
  }
}

// Each shape runs in both languages, since label lengths differ between them. The prefix may be
// used again below because that is another suite.
INSTANTIATE_TEST_SUITE_P(Shapes, MenuInBothLanguages,
                         ::testing::Values(LayoutCase{"Tablet4x3English", {1600, 1200}, "en-US"},
                                           LayoutCase{"Tablet4x3Turkish", {1600, 1200}, "tr-TR"},
                                           LayoutCase{"Hd16x9English", {1920, 1080}, "en-US"},
                                           LayoutCase{"Hd16x9Turkish", {1920, 1080}, "tr-TR"},
                                           LayoutCase{"Wide21x9English", {2520, 1080}, "en-US"},
                                           LayoutCase{"Wide21x9Turkish", {2520, 1080}, "tr-TR"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hd16x9 and Small16x9 share their proportions but not their pixel count, so a size fixed in
// pixels would show up as well as a bad fit to the shape.
INSTANTIATE_TEST_SUITE_P(Shapes, MenuOnEveryShape,
                         ::testing::Values(ScreenShape{"Tablet4x3", {1440, 1080}}, ScreenShape{"Hd16x9", {1920, 1080}},
                                           ScreenShape{"Phone20x9", {2400, 1080}}, ScreenShape{"Small16x9", {1280, 720}},
                                           ScreenShape{"Tablet16x10", {1280, 800}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
