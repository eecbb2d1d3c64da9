// What the draw pass leaves out (geometry wholly outside its clip or the window, wherever turns,
// scales and text modifiers put it) and how it tells the graphics and clips among the components.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "platform/audio.h"
#include "platform/draw_list.h"
#include "platform/event_system.h"
#include "platform/graphic.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "ui_scene.h"

namespace platform {
namespace {

using testing_scene::Scene;

// Moves every glyph of its label by `shift` local units whenever the label is rebuilt.
class Shifter final : public Component, public TextGeometryModifier {
 public:
  // In the label's local units, and read when the geometry is rebuilt, so a test sets it before
  // running the frame that builds the label.
  Vec2 shift{};
  void ModifyTextGeometry(std::vector<TextVertex>& triangles) override {
    for (TextVertex& v : triangles) v.position = v.position + shift;
  }
};

// A graphic made outside the engine: a plain square of its colour over the node's rectangle.
class Swatch final : public Graphic {
 public:
  void Draw(DrawListBuilder& out) const override {
    const Node& n = GetNode();
    const Rect r = n.LocalRect();
    // Bottom-left, bottom-right, top-right, top-left, in world units: the order WindowCorners uses
    // too.
    const Vec2 corners[4] = {n.LocalToWorld({r.x, r.y}), n.LocalToWorld({r.XMax(), r.y}),
                             n.LocalToWorld({r.XMax(), r.YMax()}), n.LocalToWorld({r.x, r.YMax()})};
    out.Quad(DrawCommand{}, corners, GetColor());
  }
};

// A 1000 × 300 scroll view centred on the screen (world x 460..1460, y 390..690) over content
// 3000 wide whose left edge starts at the viewport's.
class DrawCullTest : public testing::Test {
 protected:
  // The frame at the end lets the scroll view take up its content before a test adds cells or
  // scrolls.
  DrawCullTest()
      : view(scene.Place(scene.root, "view", {960, 540}, {1000, 300})), content(scene.WideContent(view, 3000)) {
    scroll = &view.AddComponent<ScrollView>();
    scroll->content = &content;
    scene.Frames();
  }

  // A cell of the content, `width` wide and 100 high, its left edge `left` units from the
  // content's, drawn in its own colour so that its geometry can be found in the list.
  Node& Cell(const std::string& name, float left, float width, Color color) {
    // Anchors and pivot both sit at the middle of the left edge, so the anchored x is the distance
    // between the two left edges. A rotation or scale set later also works about that left end.
    Node& n = content.CreateChild(name);
    n.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    n.SetPivot({0.0f, 0.5f});
    n.SetSizeDelta({width, 100});
    n.SetAnchoredPosition({left, 0});
    n.AddComponent<Image>().SetColor(color);
    return n;
  }

  // Runs no frame itself; tests that move, scroll or add things call scene.Frames() first.
  DrawList Build() {
    DrawList list;
    scene.world.BuildDrawList(list);
    return list;
  }

  // The window-pixel corners drawn in that colour, in drawing order.
  static std::vector<Vec2> DrawnIn(const DrawList& list, Color color) {
    // Colours are compared exactly, so items in one test need different colours. An empty result
    // means that nothing of the item reached the list. Corners outside the clip are returned as
    // well, since the clip is carried by the command and does not cut the vertices.
    std::vector<Vec2> out;
    for (const DrawVertex& v : list.vertices)
      if (v.color == color) out.push_back({v.x, v.y});
    return out;
  }

  // Where the node's rectangle lands in the window: its four corners as the draw list orders them.
  static std::vector<Vec2> WindowCorners(const Node& n) {
    // World y grows upwards and window y downwards, hence 1080 − y, which holds for a window 1080
    // high. A cell covering world y 490..590 gives 590 for its two bottom corners and 490 for its
    // top ones.
    const Rect r = n.LocalRect();
    std::vector<Vec2> out;
    for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.XMax(), r.y}, Vec2{r.XMax(), r.YMax()}, Vec2{r.x, r.YMax()}}) {
      const Vec2 w = n.LocalToWorld(c);
      out.push_back({w.x, 1080.0f - w.y});
    }
    return out;
  }

  // A failed ASSERT leaves this helper but not the calling test. It keeps the loop from indexing
  // past the shorter list, and the caller goes on to its next case.
  static void ExpectNear(const std::vector<Vec2>& drawn, const std::vector<Vec2>& wanted, const std::string& what) {
    ASSERT_EQ(drawn.size(), wanted.size()) << what;
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_NEAR(drawn[i].x, wanted[i].x, 1e-3f) << what << " corner " << i;
      EXPECT_NEAR(drawn[i].y, wanted[i].y, 1e-3f) << what << " corner " << i;
    }
  }

  // Members are initialised in the order they are declared: view needs the scene, and content
  // needs both, so this order must stay.
  Scene scene;
  Node& view;
  Node& content;
  ScrollView* scroll;
};

// The content is 3000 wide and the viewport 1000, so there are 2000 units to scroll and a
// normalized position of 0.5 moves the view by 1000.
TEST_F(DrawCullTest, CellsWhollyOutsideTheViewportDrawNothingAndPartlyVisibleOnesDrawWhole) {
  struct CellCase {
    const char* name;
    float left, width;  // content units; the viewport shows 0..1000 at first, 1000..2000 scrolled
    bool drawnAtFirst, drawnScrolled;
  };
  // The cases sit close to the edges: −100 + 101 ends at 1, just inside, and 999.5 starts half a
  // unit before the right edge. The cell at 1200 lies at world x 1660..1860, on the screen but
  // past the viewport's edge at 1460, so the clip and not the window must drop it. Names have to
  // differ, as FindChild looks the cells up by them.
  const CellCase cells[] = {
      {"in view", 100, 200, true, false},
      {"one pixel into view from the left", -100, 101, true, false},
      {"half a pixel into view from the right, then in view", 999.5f, 300, true, true},
      {"across the right edge, then the left", 900, 200, true, true},
      {"right of the view, on the screen", 1200, 200, false, true},
      {"across the next edge", 1950, 100, false, true},
      {"off the screen", 2500, 200, false, false},
  };
  std::vector<Color> colours;
  for (size_t i = 0; i < std::size(cells); ++i) {
    // The red part runs from 0.1 to 0.7 and keeps the cells apart. The stored colour is used both
    // to paint and to search, so the exact comparison holds.
    colours.push_back(Color(0.1f * static_cast<float>(i + 1), 0.5f, 0.25f));
    Cell(cells[i].name, cells[i].left, cells[i].width, colours.back());
  }
  for (bool scrolled : {false, true}) {
    scroll->SetHorizontalNormalizedPosition(scrolled ? 0.5f : 0.0f);
    scene.Frames();
    const DrawList list = Build();
    for (size_t i = 0; i < std::size(cells); ++i) {
      const CellCase& c = cells[i];
      const std::string what = std::string(c.name) + (scrolled ? ", scrolled" : "");
      const std::vector<Vec2> drawn = DrawnIn(list, colours[i]);
      if (scrolled ? c.drawnScrolled : c.drawnAtFirst)
        ExpectNear(drawn, WindowCorners(*content.FindChild(c.name)), what);
      else
        EXPECT_TRUE(drawn.empty()) << what << " is out of view but produced geometry";
    }
    // The clip is in window pixels. Its top is 1080 − 690 = 390, equal to the world value because
    // the viewport is centred vertically.
    for (const DrawCommand& command : list.commands) {
      EXPECT_TRUE(command.clipped) << "everything drawn lies inside the viewport's clip";
      EXPECT_EQ(command.clip, (Rect{460, 390, 1000, 300}));
    }
  }
}

// Culling has to go by the transformed corners, as the unturned, unscaled rectangle would give the
// wrong answer for several of these cases.
TEST_F(DrawCullTest, TurnedAndScaledPicturesAreKeptWhereverTheyReachIntoView) {
  struct Case {
    const char* name;
    float left, width;  // content units, 40 high once placed; the viewport ends at 1000
    float rotation;     // about the left end
    float scale;
    bool drawn;
  };
  // Turned by 180 degrees, the bar at 1040 covers 740..1040 and comes into view. At 90 degrees it
  // keeps to 1020..1060 and stays out. At 150 degrees its far end reaches back about 260, to 780.
  // The bar at −160 covers −160..−60 unscaled but reaches 140 at scale 3, and the one at −200 ends
  // at −150 when halved.
  const Case cases[] = {
      {"beyond the edge, turned back into view", 1040, 300, 180.0f, 1.0f, true},
      {"beyond the edge, pointing away", 1040, 300, 0.0f, 1.0f, false},
      {"beyond the edge, turned up and out", 1040, 300, 90.0f, 1.0f, false},
      {"beyond the edge, turned half back", 1040, 300, 150.0f, 1.0f, true},
      {"left of the view, grown into it", -160, 100, 0.0f, 3.0f, true},
      {"in view, shrunk", 700, 200, 0.0f, 0.2f, true},
      {"left of the view, shrunk", -200, 100, 0.0f, 0.5f, false},
  };
  std::vector<Color> colours;
  for (size_t i = 0; i < std::size(cases); ++i) {
    colours.push_back(Color(0.1f * static_cast<float>(i + 1), 0.2f, 0.75f));
    Node& n = Cell(cases[i].name, cases[i].left, cases[i].width, colours.back());
    // Replaces the height of 100 that Cell gave, so that a bar standing upright is just 40 wide.
    n.SetSizeDelta({cases[i].width, 40});
    n.SetRotation(cases[i].rotation);
    n.SetLocalScale(cases[i].scale);
  }
  scene.Frames();
  const DrawList list = Build();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::vector<Vec2> drawn = DrawnIn(list, colours[i]);
    if (cases[i].drawn)
      ExpectNear(drawn, WindowCorners(*content.FindChild(cases[i].name)), cases[i].name);
    else
      EXPECT_TRUE(drawn.empty()) << cases[i].name;
  }
}

// The node's rectangle and the glyphs disagree in two of the cases, one each way, so a check on
// the rectangle alone would fail here.
TEST_F(DrawCullTest, LabelsAreCulledWhereTheirModifiersLeaveTheGlyphs) {
  struct Case {
    const char* name;
    float left;   // of the 200 × 100 label, content units
    Vec2 shift;   // of every glyph, by the label's modifier
    bool drawn;
  };
  // The label at 1300 has its glyphs moved by −600, which puts them around 700..900, in view. The
  // one at 400 has them raised by 400 from the middle at y 540, far above the viewport's top at
  // 690.
  const Case cases[] = {
      {"in view", 400, {0, 0}, true},
      {"beyond the edge", 1300, {0, 0}, false},
      {"beyond the edge, glyphs moved into view", 1300, {-600, 0}, true},
      {"in view, glyphs moved above it", 400, {0, 400}, false},
      {"at the edge, glyphs moved half across it", 900, {-10, 0}, true},
  };
  std::vector<Text*> labels;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Built by hand because Cell would add an Image, whose quad does not belong in a test of
    // glyphs alone.
    Node& n = content.CreateChild(cases[i].name);
    n.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    n.SetPivot({0.0f, 0.5f});
    n.SetSizeDelta({200, 100});
    n.SetAnchoredPosition({cases[i].left, 0});
    Text& t = n.AddComponent<Text>();
    t.SetText("42");
    t.SetFontSize(40);
    t.SetColor(Color(0.1f * static_cast<float>(i + 1), 0.9f, 0.6f));
    n.AddComponent<Shifter>().shift = cases[i].shift;
    labels.push_back(&t);
  }
  scene.Frames();
  const DrawList list = Build();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Text& t = *labels[i];
    const std::vector<Vec2> drawn = DrawnIn(list, t.GetColor());
    if (!cases[i].drawn) {
      EXPECT_TRUE(drawn.empty()) << cases[i].name;
      continue;
    }
    // Every glyph, the ones outside the clip included, where the modifier put it.
    std::vector<Vec2> wanted;
    // Geometry() already holds the shifted positions, so the shift is not added again here.
    for (const TextVertex& v : t.Geometry()) {
      const Vec2 w = t.GetNode().LocalToWorld(v.position);
      wanted.push_back({w.x, 1080.0f - w.y});
    }
    // Two digits, each of two triangles with three vertices. The count also proves that the label
    // really was built, since two empty lists would match.
    ASSERT_EQ(wanted.size(), 12u) << cases[i].name;
    ExpectNear(drawn, wanted, cases[i].name);
  }
}

// These panels hang from the root with no clip above them, so the window's 1920 × 1080 is the
// limit tested.
TEST_F(DrawCullTest, PicturesOffTheScreenDrawNothingAndOnesAcrossItsEdgeDrawWhole) {
  struct Case {
    const char* name;
    Vec2 centre, size;
    bool drawn;
  };
  // The panel left of the screen covers x −250..−50, and the one across that edge −150..50. The
  // covering panel spans −1040..2960 by −960..2040: all four of its corners are outside the
  // window, so a test of corners alone would drop it by mistake.
  const Case cases[] = {
      {"left of the screen", {-150, 540}, {200, 100}, false},
      {"across the left edge", {-50, 540}, {200, 100}, true},
      {"below the screen", {960, -60}, {200, 100}, false},
      {"across the top edge", {960, 1100}, {200, 100}, true},
      {"right of the screen", {2100, 540}, {200, 100}, false},
      {"covering the screen", {960, 540}, {4000, 3000}, true},
  };
  std::vector<Color> colours;
  for (size_t i = 0; i < std::size(cases); ++i) {
    colours.push_back(Color(0.1f * static_cast<float>(i + 1), 0.3f, 0.3f));
    scene.Panel(scene.root, cases[i].name, cases[i].centre, cases[i].size).GetComponent<Image>()->SetColor(colours.back());
  }
  scene.Frames();
  const DrawList list = Build();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::vector<Vec2> drawn = DrawnIn(list, colours[i]);
    if (cases[i].drawn)
      ExpectNear(drawn, WindowCorners(*scene.root.FindChild(cases[i].name)), cases[i].name);
    else
      EXPECT_TRUE(drawn.empty()) << cases[i].name;
  }
}

TEST_F(DrawCullTest, AListWithSomethingCulledDrawsTheRestInTheSameOrderAndCommands) {
  // Two solid cells in view around a picture out of view: the two join one command, as two
  // neighbouring solids always do, and nothing else changes.
  const Sprite* picture = RegisterSprite("draw_cull_test_picture", {50, 50});
  Cell("first", 100, 100, Color::Hex(0xFF0000));
  // A picture cannot join a solid command, so if it were drawn between the two cells it would
  // split them. It starts at 1500, beyond the view's end at 1000.
  Cell("hidden", 1500, 100, Color::Hex(0x00FF00)).GetComponent<Image>()->SetSprite(picture);
  Cell("second", 300, 100, Color::Hex(0x0000FF));
  scene.Frames();
  const DrawList list = Build();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Solid);
  // Two quads of six indices each.
  EXPECT_EQ(list.commands[0].indexCount, 12u);
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_EQ(list.vertices[0].color, Color::Hex(0xFF0000));
  EXPECT_EQ(list.vertices[4].color, Color::Hex(0x0000FF));
  // The second quad's first index points at vertex 4, so the culled picture left no gap in the
  // vertices.
  EXPECT_EQ(list.indices[6], 4u);
}

// Compares the role tag with dynamic_cast on each component. A graphic type must carry its tag,
// and the other components, such as Button and ScrollView, must not.
TEST(ComponentRoles, TheRoleTagFindsEveryGraphicAndEveryClip) {
  Scene scene;
  Node& n = scene.Place(scene.root, "everything", {960, 540}, {200, 200});
  n.AddComponent<Image>();
  n.AddComponent<Text>().SetText("7");
  n.AddComponent<Swatch>();
  n.AddComponent<RectClip>();
  n.AddComponent<Button>();
  n.AddComponent<ScrollView>();
  n.AddComponent<HorizontalLayoutGroup>();
  n.AddComponent<BoxCollider>();
  n.AddComponent<AudioSource>();
  n.AddComponent<Shifter>();
  scene.root.AddComponent<Image>();
  scene.Frames();
  int graphics = 0, clips = 0;
  for (Node* node : {&scene.root, &n}) {
    for (const auto& owned : node->Components()) {
      const Component* c = owned.get();
      const bool isGraphic = dynamic_cast<const Graphic*>(c) != nullptr;
      const bool isClip = dynamic_cast<const RectClip*>(c) != nullptr;
      EXPECT_EQ(c->HasRole(ComponentRole::Graphic), isGraphic) << typeid(*c).name();
      EXPECT_EQ(c->HasRole(ComponentRole::RectClip), isClip) << typeid(*c).name();
      graphics += isGraphic;
      clips += isClip;
    }
  }
  // Image, Text and Swatch on the node plus the Image on the root. Fixed totals keep the test from
  // passing when tag and cast agree on finding nothing.
  EXPECT_EQ(graphics, 4);
  EXPECT_EQ(clips, 1);
}

// Shows that deriving from Graphic and overriding Draw is enough for a type to be drawn and hit,
// with nothing to register.
TEST(ComponentRoles, AGraphicMadeOutsideTheEngineIsDrawnAndTakesPointerHits) {
  Scene scene;
  Node& n = scene.Place(scene.root, "swatch", {300, 200}, {100, 50});
  Swatch& swatch = n.AddComponent<Swatch>();
  swatch.SetColor(Color::Hex(0x123456));
  scene.Frames();
  DrawList list;
  scene.world.BuildDrawList(list);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_EQ(list.vertices[0].color, Color::Hex(0x123456));
  EXPECT_EQ(scene.world.Events().Raycast({300, 200}), &swatch);
  // The swatch covers x 250..350, so this point is 50 past its right edge.
  EXPECT_EQ(scene.world.Events().Raycast({400, 200}), nullptr);
}

}  // namespace
}  // namespace platform
