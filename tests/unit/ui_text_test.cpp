// Text labels: layout with the fixed-advance font (every glyph 0.5 × size wide, ascent 0.8 × size,
// descent 0.2 × size), rebuilding, shrinking to fit, and the geometry modifiers that bend labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/graphic.h"
#include "ui_scene.h"

namespace platform {
namespace {

using testing_scene::Scene;

// Counts its calls, keeps what it saw, and lifts every vertex by `lift`.
class Lifter final : public Component, public TextGeometryModifier {
 public:
  // Goes up once for each rebuild of the label's geometry, which lets tests count rebuilds from
  // outside.
  int calls = 0;
  // The number of vertices received on the latest call, at six per visible glyph.
  size_t seen = 0;
  float lift = 0.0f;
  // The list is edited in place, and the changed positions are the ones later drawn. Lifting works
  // in the label's local units, with y upwards.
  void ModifyTextGeometry(std::vector<TextVertex>& triangles) override {
    ++calls;
    seen = triangles.size();
    for (TextVertex& v : triangles) v.position.y += lift;
  }
};

class TextTest : public testing::Test {
 protected:
  // A 400 × 100 label centred on the screen: local x runs -200..200, y -50..50.
  Text& Label(const std::string& s, float size = 40.0f, TextAlign align = TextAlign::MiddleCenter) {
    // Labels are added as children of the root and stay there, so a test that loops over cases
    // destroys each label before making the next.
    Node& n = scene.Place(scene.root, "label", {960, 540}, {400, 100});
    Text& t = n.AddComponent<Text>();
    t.SetText(s);
    t.SetFontSize(size);
    t.SetAlignment(align);
    return t;
  }
  // Rebuilds a glyph's rectangle from two of its six vertices: the first is the bottom left
  // corner, the third the top right. The index counts visible glyphs, so in "a\nbc" glyph 1 is b.
  static Rect GlyphBox(const std::vector<TextVertex>& g, int glyph) {
    const TextVertex& bl = g[static_cast<size_t>(glyph) * 6];
    const TextVertex& tr = g[static_cast<size_t>(glyph) * 6 + 2];
    return {bl.position.x, bl.position.y, tr.position.x - bl.position.x, tr.position.y - bl.position.y};
  }
  Scene scene;
};

TEST_F(TextTest, ModifierSeesSixVerticesPerVisibleGlyph) {
  struct Case {
    const char* text;
    size_t vertices;
  };
  // Spaces and line breaks produce no vertices, so "12 3" gives 3 × 6 = 18. Letters outside ASCII
  // count once each however many bytes they take, which gives 24 for four of them. The modifier is
  // called even when there is nothing to draw.
  for (Case c : {Case{"12 3", 18}, Case{"", 0}, Case{"   ", 0}, Case{"ığüş", 24}, Case{"7\n10", 18}}) {
    Text& t = Label(c.text);
    Lifter& lifter = t.GetNode().AddComponent<Lifter>();
    DrawList list;
    scene.world.BuildDrawList(list);
    EXPECT_EQ(lifter.calls, 1) << c.text;
    EXPECT_EQ(lifter.seen, c.vertices) << c.text;
    EXPECT_EQ(t.Geometry().size(), c.vertices) << c.text;
    // The old label has to be gone before the next case builds its draw list.
    t.GetNode().Destroy();
    scene.Frames();
  }
}

struct AlignCase {
  TextAlign align;
  Rect firstGlyph;  // local units, of "ab" at size 40 in the 400 × 100 label
};

class TextAlignment : public TextTest, public testing::WithParamInterface<AlignCase> {};

// At size 40 a glyph is 20 wide and 32 + 8 = 40 high, so "ab" is 40 wide. Centred it starts at
// -20, and against the right edge at 200 - 40 = 160. The second glyph follows 20 further on.
TEST_P(TextAlignment, GlyphsSitWhereTheAlignmentPutsThem) {
  Text& t = Label("ab", 40.0f, GetParam().align);
  const auto& g = t.Geometry();
  ASSERT_EQ(g.size(), 12u);
  EXPECT_EQ(GlyphBox(g, 0), GetParam().firstGlyph);
  EXPECT_FLOAT_EQ(GlyphBox(g, 1).x, GetParam().firstGlyph.x + 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignment,
                         testing::Values(AlignCase{TextAlign::UpperLeft, {-200, 10, 20, 40}},
                                         AlignCase{TextAlign::UpperCenter, {-20, 10, 20, 40}},
                                         AlignCase{TextAlign::MiddleCenter, {-20, -20, 20, 40}},
                                         AlignCase{TextAlign::MiddleRight, {160, -20, 20, 40}},
                                         AlignCase{TextAlign::LowerRight, {160, -50, 20, 40}},
                                         AlignCase{TextAlign::LowerLeft, {-200, -50, 20, 40}}));

TEST_F(TextTest, LinesStackDownwardsFromTheTop) {
  // The second line lies one font size of 40 below the first, so its glyphs drop from 10 to -30.
  // Each line starts again at the left edge.
  Text& t = Label("a\nbc", 40.0f, TextAlign::UpperLeft);
  const auto& g = t.Geometry();
  ASSERT_EQ(g.size(), 18u);
  EXPECT_EQ(GlyphBox(g, 0), (Rect{-200, 10, 20, 40}));
  EXPECT_EQ(GlyphBox(g, 1), (Rect{-200, -30, 20, 40}));
  EXPECT_EQ(GlyphBox(g, 2), (Rect{-180, -30, 20, 40}));
}

TEST_F(TextTest, GeometryIsRebuiltOnlyWhenSomethingItDependsOnChanges) {
  Text& t = Label("42");
  Lifter& lifter = t.GetNode().AddComponent<Lifter>();
  // The first request builds the geometry and the ones after it reuse the result. Setting the same
  // text or another colour must not count as a change, so the counter is still 1 afterwards.
  t.Geometry();
  t.Geometry();
  t.SetText("42");
  t.SetColor(Color::Black());  // colour is applied when drawing
  t.Geometry();
  EXPECT_EQ(lifter.calls, 1);
  t.SetText("43");
  t.Geometry();
  EXPECT_EQ(lifter.calls, 2);
  t.SetAlignment(TextAlign::UpperLeft);
  t.Geometry();
  EXPECT_EQ(lifter.calls, 3);
  t.GetNode().SetSizeDelta({500, 100});
  t.Geometry();
  EXPECT_EQ(lifter.calls, 4);
  t.SetFontSize(30.0f);
  t.Geometry();
  EXPECT_EQ(lifter.calls, 5);
  // Forces a rebuild although no property changed, for a modifier whose own settings did.
  t.MarkGeometryDirty();
  t.Geometry();
  EXPECT_EQ(lifter.calls, 6);
}

TEST_F(TextTest, ShrinkToFitNarrowsTheFontDownToHalfSize) {
  struct Case {
    const char* text;
    int pixelSize;
  };
  // 100 wide label at size 48: a glyph is half the pixel size wide.
  for (Case c : {Case{"abcd", 48}, Case{"abcde", 40}, Case{"abcdefghij", 24}}) {
    Node& n = scene.Place(scene.root, "label", {960, 540}, {100, 100});
    Text& t = n.AddComponent<Text>();
    t.SetFontSize(48.0f);
    t.SetShrinkToFit(true);
    t.SetText(c.text);
    DrawList list;
    scene.world.BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Glyphs);
    EXPECT_EQ(list.commands[0].fontPixelSize, c.pixelSize) << c.text;
    n.Destroy();
    scene.Frames();
  }
}

TEST_F(TextTest, ShrinkingToASampleKeepsShortLabelsAtTheSampleSize) {
  // The numerals of one row share the sample of its longest label, so "7" shrinks like "100".
  struct Case {
    const char* text;
    const char* sample;
    int pixelSize;
  };
  // Three glyphs must share 100 units, which allows a size of 66.7, cut down to 66. A sample
  // shorter than the text doesn't protect it: "abcde" still shrinks, down to the limit of 48.
  for (Case c : {Case{"7", "100", 66}, Case{"100", "100", 66}, Case{"7", "", 96}, Case{"abcde", "ab", 48}}) {
    Node& n = scene.Place(scene.root, "label", {960, 540}, {100, 100});
    Text& t = n.AddComponent<Text>();
    t.SetFontSize(96.0f);
    t.SetShrinkToFit(true);
    t.SetFitSample(c.sample);
    t.SetText(c.text);
    DrawList list;
    scene.world.BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].fontPixelSize, c.pixelSize) << c.text << " / " << c.sample;
    n.Destroy();
    scene.Frames();
  }
}

TEST_F(TextTest, PixelSizeFollowsTheWorldScaleWhileLocalSizesStay) {
  Text& t = Label("ab", 40.0f, TextAlign::UpperLeft);
  // Doubling the window doubles the canvas scale, so the font is drawn at 80 pixels to stay sharp,
  // while the geometry keeps its 20 × 40 local units.
  scene.world.SetScreenSize({3840, 2160});
  scene.Frames();
  DrawList list;
  scene.world.BuildDrawList(list);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].fontPixelSize, 80);
  EXPECT_EQ(GlyphBox(t.Geometry(), 0), (Rect{-200, 10, 20, 40}));
}

TEST_F(TextTest, ModifiedVerticesAreWhatGetsDrawn) {
  Text& t = Label("8", 40.0f);
  t.SetColor(Color(1.0f, 0.0f, 0.0f, 0.5f));
  // The lift must be set before the draw list is built, since that is when the modifier runs.
  t.GetNode().AddComponent<Lifter>().lift = 100.0f;
  DrawList list;
  scene.world.BuildDrawList(list);
  ASSERT_EQ(list.vertices.size(), 6u);
  // The glyph's bottom was at world y 520 and is lifted to 620, which is 460 in window pixels.
  EXPECT_FLOAT_EQ(list.vertices[0].y, 1080.0f - 620.0f);
  // A single glyph 20 wide centred on 960 starts at 950. The lift leaves x alone.
  EXPECT_FLOAT_EQ(list.vertices[0].x, 950.0f);
  EXPECT_EQ(list.vertices[0].color, Color(1.0f, 0.0f, 0.0f, 0.5f));
}

}  // namespace
}  // namespace platform
