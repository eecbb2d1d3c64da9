// Numbers big enough and clear enough for a five-year-old, measured with the game's own font on
// every exercise screen at 4:3, 16:9 and 21:9: numerals 64 reference units tall wherever their cell
// allows it and never below 40, inside their cells ("100" too), one size along a line, no sliver of
// a cut-off cell, every numeral at least 4.5 : 1 against its tile, and the counting icons of the
// tiles in rows like dice, each at least 20 units.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/read_file.h"
#include "platform/sdl/sdl_font_source.h"
#include "screens/theme.h"
#include "testing/screen_look.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"

namespace {

using look_test::InkOf;
using look_test::Inside;
using look_test::Intersection;
using platform::Rect;
using platform::Vec2;

// The font lives in function-local statics: it is opened once, on the first call, and shared by
// all the games opened afterwards, which are handed its address. The check runs on each call, so
// if opening fails, every test that asks for the font reports it, not just the first.
platform::sdl::SdlFontSource& Andika() {
  static platform::sdl::SdlFontSource font;
  static const bool opened = font.Open(NUMBERPATH_ASSETS_DIR, nullptr);
  EXPECT_TRUE(opened) << "Andika is copied into " << NUMBERPATH_ASSETS_DIR;
  return font;
}

// Needs a screen with a node named "NumberLine" that carries the controller; both lookups are
// dereferenced unchecked.
game::NumberLineController& NumberLine(GameHarness& game) {
  return *game.Find("NumberLine")->GetComponent<game::NumberLineController>();
}

// The window that shows a line's cells (the viewport's clip, narrowed to whole cells).
Rect WindowOf(GameHarness& game, const char* line) {
  platform::Node* viewport = game.Find(line);
  platform::Node* outer = viewport->FindChild("Window");
  return Intersection(Intersection(viewport->WorldRect(), outer->WorldRect()), outer->FindChild("Cells")->WorldRect());
}

struct Case {
  look_test::ScreenCase screen;
  look_test::Shape shape;
};

// Joins screen, rhythm and shape into the suffix of a test's name, so it must differ from case to
// case and hold only characters gtest accepts there. A "skip" rhythm adds nothing: the name is
// then just the screen's followed by the shape's. Comparing with a std::string compares the text,
// not pointers.
std::string NameOf(const Case& c) {
  return std::string(c.screen.screen) + (c.screen.rhythm == std::string("skip") ? "" : c.screen.rhythm) + c.shape.name;
}

std::vector<Case> EveryScreenAndShape() {
  std::vector<Case> cases;
  for (const auto& screen : look_test::kScreens)
    for (const auto& shape : look_test::kShapes) cases.push_back({screen, shape});
  return cases;
}

// gtest builds a fresh fixture for each test and parameter, so no test sees a game that another
// has changed.
class OnEveryScreen : public ::testing::TestWithParam<Case> {
 protected:
  // Opens the game on first use and returns that same one afterwards, so a test and Units()
  // measure one and the same screen.
  GameHarness& Game() {
    if (!_game) _game = look_test::Open(GetParam().screen, GetParam().shape.pixels, "en-US", look_test::AllTutorialsSeen(), &Andika());
    return *_game;
  }
  // Turns pixels into reference units, which lets one threshold serve every window shape.
  float Units(float pixels) { return pixels / look_test::Unit(Game()); }

 private:
  std::unique_ptr<GameHarness> _game;
};

TEST_P(OnEveryScreen, CellNumeralsAreOneSizeAtLeastFortyUnitsAndSixtyFourWhereTheCellAllowsAndLieInTheirCells) {
  GameHarness& game = Game();
  const Rect window = WindowOf(game, "NumberLine");
  // A negative `first` means no cell has been measured yet; the first cell in view sets the size
  // the others are held to.
  float first = -1.0f, size = 0.0f;
  int inView = 0;
  for (const auto& ref : NumberLine(game).Numbers()) {
    const game::Number* cell = ref.Get();
    const Rect box = cell->GetNode().WorldRect();
    const Rect seen = Intersection(box, window);
    // Cells scrolled out of the window share no width with it and are not judged.
    if (seen.width <= 0.0f) continue;
    ++inView;
    // No sliver: a cell in the window is in it whole.
    EXPECT_NEAR(seen.width, box.width, 0.5f) << "cell " << cell->Label() << " is cut off";
    const Rect ink = InkOf(*cell->_text);
    ASSERT_GT(ink.height, 0.0f) << cell->Label();
    EXPECT_TRUE(Inside(ink, cell->_text->GetNode().WorldRect())) << "cell " << cell->Label();
    EXPECT_GE(Units(ink.height), 40.0f) << "cell " << cell->Label();
    // A cell that is wider than a numeral of two digits 64 tall needs is given that size.
    if (Units(box.width) >= 160.0f) {
      // Half a unit of slack below 64, as ink is measured in pixels.
      EXPECT_GE(Units(ink.height), 63.5f) << "cell " << cell->Label();
    }
    if (first < 0.0f) {
      first = ink.height;
      size = cell->_text->FontSize();
    }
    // Font sizes are compared rather than ink heights, because different digits at one font size
    // may differ slightly in height.
    EXPECT_FLOAT_EQ(cell->_text->FontSize(), size) << "cell " << cell->Label() << " is drawn at another size";
  }
  // Keeps the loop from passing with few or no cells looked at.
  EXPECT_GE(inView, 10);
  std::printf("[ numerals ] %s: %d cells in view, numerals %.1f units tall\n", NameOf(GetParam()).c_str(), inView,
              Units(first));
}

TEST_P(OnEveryScreen, TileNumeralsAreSixtyFourUnitsWhereTheTileAllowsAndTheirIconsStandInRowsLikeDice) {
  GameHarness& game = Game();
  float smallestNumeral = 1e9f, smallestIcon = 1e9f;
  for (game::DragButton* tile : look_test::StackTiles(game)) {
    const Rect face = tile->GetNode().WorldRect();
    const Rect ink = InkOf(*tile->MainText());
    EXPECT_TRUE(Inside(ink, face)) << "tile " << tile->Number();
    smallestNumeral = std::min(smallestNumeral, Units(ink.height));
    // Row heights rounded to whole pixels, so icons standing side by side count as one row despite
    // tiny float differences.
    std::set<int> rows;
    std::vector<Rect> icons;
    for (const auto& icon : tile->_icons) {
      const Rect r = icon->GetNode().WorldRect();
      EXPECT_TRUE(Inside(r, face)) << "tile " << tile->Number();
      EXPECT_GE(Units(std::min(r.width, r.height)), 20.0f) << "tile " << tile->Number();
      smallestIcon = std::min(smallestIcon, Units(std::min(r.width, r.height)));
      // Compares with the icons before it only, which covers each pair once; the icon joins the
      // list afterwards, or it would overlap itself.
      for (const Rect& other : icons) EXPECT_FALSE(r.Overlaps(other)) << "tile " << tile->Number();
      EXPECT_FALSE(r.Overlaps(ink)) << "tile " << tile->Number();
      icons.push_back(r);
      rows.insert(static_cast<int>(std::lround(r.Center().y)));
    }
    // Up to five icons stand in one row, more in two: tile 5 must give one distinct height, tile 7
    // two.
    EXPECT_EQ(rows.size(), tile->Number() > 5 ? 2u : 1u) << "tile " << tile->Number();
  }
  EXPECT_GE(smallestNumeral, 40.0f);
  // Only shapes 1920 pixels wide must reach the full 64 units; the rest are held to 40.
  if (GetParam().shape.pixels.x == 1920.0f) {
    EXPECT_GE(smallestNumeral, 63.5f);
  }
  std::printf("[ tiles ] %s: numerals at least %.1f units, icons at least %.1f units\n", NameOf(GetParam()).c_str(),
              smallestNumeral, smallestIcon);
}

INSTANTIATE_TEST_SUITE_P(Look, OnEveryScreen, ::testing::ValuesIn(EveryScreenAndShape()),
                         [](const auto& info) { return NameOf(info.param); });

TEST(ReadableNumbers, OneHundredFitsItsCellAtTheEndOfTheLine) {
  auto game = look_test::Open({"Multiplication"}, {1920, 1080}, "en-US", look_test::AllTutorialsSeen(), &Andika());
  NumberLine(*game).ScrollToEnd();
  // Gives the scroll time to come to rest before anything is measured.
  game->RunSeconds(1.0f);
  const game::Number& hundred = *NumberLine(*game).Numbers().back().Get();
  ASSERT_EQ(hundred.Label(), "100");
  const Rect ink = InkOf(*hundred._text);
  EXPECT_TRUE(Inside(ink, hundred._text->GetNode().WorldRect()));
  EXPECT_TRUE(Inside(hundred.GetNode().WorldRect(), WindowOf(*game, "NumberLine")));
  EXPECT_GE(ink.height / look_test::Unit(*game), 63.5f);
}

TEST(ReadableNumbers, OperandNumeralsAreSixtyFourUnitsTallInTheirCards) {
  auto game = look_test::Open({"Addition_2"}, {1920, 1080}, "en-US", look_test::AllTutorialsSeen(), &Andika());
  // The stack is in order of number, so tile n sits at index n - 1. Each drop gets a second to
  // settle before the next drag or the measuring.
  for (int n : {9, 10}) {
    game::DragButton* tile = look_test::StackTiles(*game)[static_cast<size_t>(n - 1)];
    game->DragTo(tile->GetNode(), *game->Find("Field"));
    game->RunSeconds(1.0f);
  }
  for (const char* name : {"Lhs", "Rhs", "Result"}) {
    const platform::Text& text = *game->Find(name)->GetComponent<platform::Text>();
    ASSERT_FALSE(text.GetText().empty()) << name;
    const Rect ink = InkOf(text);
    EXPECT_TRUE(Inside(ink, game->Find(name)->Parent()->WorldRect())) << name;
    EXPECT_GE(ink.height / look_test::Unit(*game), 63.5f) << name << " " << text.GetText();
  }
}

// --- contrast, from the pixels the tile's picture draws under its numeral ---

float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Relative luminance of an sRGB colour with channels from 0 to 1: black gives 0, white 1.
float Luminance(float r, float g, float b) { return 0.2126f * Channel(r) + 0.7152f * Channel(g) + 0.0722f * Channel(b); }
// The order of the arguments doesn't matter. White on black gives 1.05 / 0.05 = 21, the largest
// ratio possible.
float Contrast(float a, float b) { return a > b ? (a + 0.05f) / (b + 0.05f) : (b + 0.05f) / (a + 0.05f); }

// Rasterises each tile's SVG at the size of its face, lays the pixels over the face in world
// coordinates and keeps the lowest contrast found near the numeral.
TEST(ReadableNumbers, EveryTileNumeralKeepsFourAndAHalfToOneAgainstEveryPixelOfTheFaceBehindIt) {
  auto game = look_test::Open({"Addition_2"}, {1920, 1080}, "en-US", look_test::AllTutorialsSeen(), &Andika());
  for (game::DragButton* tile : look_test::StackTiles(*game)) {
    const int n = tile->Number();
    const std::string path = std::string(NUMBERPATH_ASSETS_DIR) + "/tile_" + std::to_string(n) + ".svg";
    std::string svg;
    ASSERT_EQ(platform::ReadWholeFile(path, svg), platform::ReadResult::Ok) << path;
    const Rect face = tile->GetNode().WorldRect();
    // The stream reads straight from `svg`, which must stay unchanged until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, static_cast<int>(face.width), static_cast<int>(face.height));
    SDL_RWclose(rw);
    ASSERT_NE(raw, nullptr) << path;
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, which the indexing of `p`
    // below relies on.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    const platform::Color ink = tile->MainText()->GetColor();
    const float inkL = Luminance(ink.r, ink.g, ink.b);
    // The pixels around the glyphs' strokes: the box of what the numeral draws, and 2 more.
    const Rect drawn = InkOf(*tile->MainText());
    const Rect box = Intersection({drawn.x - 2, drawn.y - 2, drawn.width + 4, drawn.height + 4}, face);
    // Starts above 21, so the first pixel counted replaces it.
    float worst = 100.0f;
    int counted = 0;
    for (int y = 0; y < pixels->h; ++y)
      for (int x = 0; x < pixels->w; ++x) {
        // Surface rows run downwards while world y runs up, so rows count down from the face's top
        // edge. The halves aim at pixel centres: row 0 lies half a pixel below YMax.
        const Vec2 at{face.x + static_cast<float>(x) + 0.5f, face.YMax() - static_cast<float>(y) - 0.5f};
        if (!box.Contains(at)) continue;
        // Rows are `pitch` bytes apart, which can be more than four times the width.
        const auto* p = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4;
        if (p[3] < 250) continue;  // the rounded corners' edge, outside the face
        worst = std::min(worst, Contrast(inkL, Luminance(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f)));
        ++counted;
      }
    SDL_FreeSurface(pixels);
    // Without enough pixels compared, `worst` would prove little or keep its starting value.
    EXPECT_GT(counted, 800) << "tile " << n;
    EXPECT_GE(worst, 4.5f) << "tile " << n;
    std::printf("[ contrast ] tile %d: %s numeral, at least %.2f : 1 over %d pixels\n", n,
                ink.r > 0.5f ? "white" : "near-black", worst, counted);
  }
}

}  // namespace
