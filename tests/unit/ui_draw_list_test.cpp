// The draw list built from the tree: order, window pixels, colours, pictures and clipping.

#include <gtest/gtest.h>

#include "platform/draw_list.h"
#include "platform/graphic.h"
#include "platform/sprite.h"
#include "ui_scene.h"

namespace platform {
namespace {

using testing_scene::Scene;

// The tests build small trees and compare the vertices and commands that BuildDrawList makes from
// them. Each quad is four vertices, starting at the bottom-left corner and going round by the
// bottom-right, and six indices, so sizes and positions in the list show what was drawn and in
// which order. Most build straight after changing the tree, so the list must reflect changes
// without a frame in between; the window resize is followed by a frame first.
class DrawListTest : public testing::Test {
 protected:
  DrawList Build() {
    DrawList list;
    scene.world.BuildDrawList(list);
    return list;
  }
  Scene scene;
};

// A child comes right after its parent and before the parent's next sibling: back, child, front.
// Their quads start at vertices 0, 4 and 8.
TEST_F(DrawListTest, NodesAreDrawnInTreeOrderInWindowPixels) {
  Node& back = scene.Panel(scene.root, "back", {100, 100}, {200, 100});
  back.GetComponent<Image>()->SetColor(Color::Hex(0xFF0000));
  Node& child = scene.Panel(back, "child", {100, 100}, {20, 20});
  child.GetComponent<Image>()->SetColor(Color::Hex(0x00FF00));
  Node& front = scene.Panel(scene.root, "front", {500, 500}, {10, 10});
  front.GetComponent<Image>()->SetColor(Color::Hex(0x0000FF));
  const DrawList list = Build();
  ASSERT_EQ(list.vertices.size(), 12u);
  EXPECT_EQ(list.windowSize, (Vec2{1920, 1080}));
  EXPECT_EQ(list.vertices[0].color, Color::Hex(0xFF0000));
  EXPECT_EQ(list.vertices[4].color, Color::Hex(0x00FF00));
  EXPECT_EQ(list.vertices[8].color, Color::Hex(0x0000FF));
  // The back panel's bottom-left corner (0, 50) in the world is (0, 1030) in the window.
  EXPECT_FLOAT_EQ(list.vertices[0].x, 0.0f);
  EXPECT_FLOAT_EQ(list.vertices[0].y, 1030.0f);
  // Vertex 2 is the top-right corner: world y 150 becomes 1080 − 150 = 930.
  EXPECT_FLOAT_EQ(list.vertices[2].y, 930.0f);
  ASSERT_EQ(list.commands.size(), 1u) << "plain rectangles in a row share one command";
  EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Solid);
  // Three quads of six indices each.
  EXPECT_EQ(list.commands[0].indexCount, 18u);
}

// Deactivating a node hides everything below it, while disabling a graphic hides just that
// graphic. The single quad left is "shown", whose parent has its Image disabled.
TEST_F(DrawListTest, InactiveNodesAndDisabledGraphicsAreNotDrawn) {
  Node& hidden = scene.Panel(scene.root, "hidden", {100, 100}, {20, 20});
  scene.Panel(hidden, "under", {100, 100}, {20, 20});
  hidden.SetActive(false);
  Node& off = scene.Panel(scene.root, "off", {100, 100}, {20, 20});
  off.GetComponent<Image>()->SetEnabled(false);
  scene.Panel(off, "shown", {100, 100}, {20, 20});
  EXPECT_EQ(Build().vertices.size(), 4u);
}

TEST_F(DrawListTest, ColourIsMultipliedByTheTintWhenDrawn) {
  Node& n = scene.Panel(scene.root, "n", {100, 100}, {20, 20});
  Image& image = *n.GetComponent<Image>();
  image.SetColor(Color(1.0f, 0.5f, 0.5f, 0.8f));
  image.SetTint(Color(0.5f, 0.5f, 1.0f, 0.5f));
  // Each channel is multiplied, alpha too: 0.8 × 0.5 = 0.4. The factors are 0.5 or 1, which floats
  // multiply without rounding, so exact equality works.
  EXPECT_EQ(Build().vertices[0].color, Color(0.5f, 0.25f, 0.5f, 0.4f));
}

// A 100 × 50 picture fits a 200 × 200 rectangle at the smaller of the factors 2 and 4, which gives
// 200 × 100.
TEST_F(DrawListTest, SimplePicturesAreRasterisedAtTheirDrawnPixelSize) {
  const Sprite* wide = RegisterSprite("draw_list_test_wide", {100, 50});
  Node& n = scene.Panel(scene.root, "n", {960, 540}, {200, 200});
  Image& image = *n.GetComponent<Image>();
  image.SetSprite(wide);
  image.SetPreserveAspect(true);
  DrawList list = Build();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Picture);
  EXPECT_EQ(list.commands[0].sprite, wide);
  EXPECT_EQ(list.commands[0].rasterWidth, 200);
  EXPECT_EQ(list.commands[0].rasterHeight, 100);
  // Kept in aspect, centred: 200 × 100 in the middle of the 200 × 200 rectangle.
  EXPECT_FLOAT_EQ(list.vertices[0].y, 1080.0f - 490.0f);
  EXPECT_FLOAT_EQ(list.vertices[2].y, 1080.0f - 590.0f);
  EXPECT_FLOAT_EQ(list.vertices[0].u, 0.0f);
  // v is 1 at the bottom edge and falls towards the top.
  EXPECT_FLOAT_EQ(list.vertices[0].v, 1.0f);
  // On a window twice the reference size the same picture is rasterised twice as big.
  scene.world.SetScreenSize({3840, 2160});
  // The new window size is followed by a frame before the list is built again.
  scene.Frames();
  list = Build();
  EXPECT_EQ(list.commands[0].rasterWidth, 400);
  EXPECT_EQ(list.commands[0].rasterHeight, 200);
}

// The panel covers x 810..1110 and y 490..590. The side borders take 20 each, which leaves 260 for
// a centre that is 20 wide in the picture.
TEST_F(DrawListTest, SlicedPicturesKeepTheirBordersAndStretchTheCentre) {
  const Sprite* frame = RegisterSprite("draw_list_test_frame", {60, 60}, {20, 10, 20, 10});
  Node& n = scene.Panel(scene.root, "n", {960, 540}, {300, 100});
  Image& image = *n.GetComponent<Image>();
  image.SetSprite(frame);
  image.SetType(ImageType::Sliced);
  const DrawList list = Build();
  ASSERT_EQ(list.commands.size(), 1u);
  // Nine slices, three by three, of two triangles each.
  EXPECT_EQ(list.commands[0].indexCount, 9u * 6u);
  EXPECT_EQ(list.commands[0].rasterWidth, 60) << "sliced pictures are rasterised at their natural size";
  EXPECT_EQ(list.commands[0].rasterHeight, 60);
  // The bottom-left slice: 20 wide, 10 high, the picture's bottom-left corner of the texture.
  const DrawVertex* q = &list.vertices[0];
  EXPECT_FLOAT_EQ(q[0].x, 810.0f);
  EXPECT_FLOAT_EQ(q[1].x, 830.0f);
  EXPECT_FLOAT_EQ(q[0].y, 1080.0f - 490.0f);
  EXPECT_FLOAT_EQ(q[2].y, 1080.0f - 500.0f);
  EXPECT_FLOAT_EQ(q[1].u, 20.0f / 60.0f);
  EXPECT_FLOAT_EQ(q[2].v, 1.0f - 10.0f / 60.0f);
  // The centre slice stretches from 830 to 1090.
  const DrawVertex* centre = &list.vertices[4 * 4];
  EXPECT_FLOAT_EQ(centre[0].x, 830.0f);
  EXPECT_FLOAT_EQ(centre[1].x, 1090.0f);
}

// "inner" has no clip or graphic of its own, which shows that the clip passes down through it to
// the cell.
TEST_F(DrawListTest, AClipRectangleCoversWhatLiesBelowItsNode) {
  Node& viewport = scene.Panel(scene.root, "viewport", {500, 500}, {200, 100});
  viewport.AddComponent<RectClip>();
  Node& inner = scene.Place(viewport, "inner", {500, 500}, {10, 10});
  // Covers x 550..850 against the clip's 400..600. It has to reach inside, or it would be culled
  // and leave no command to check.
  scene.Panel(inner, "cell", {700, 500}, {300, 100});
  scene.Panel(scene.root, "after", {100, 100}, {10, 10});
  const DrawList list = Build();
  // All three are plain solids, but a change of clip starts a new command, so they cannot be
  // joined.
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_FALSE(list.commands[0].clipped) << "the viewport's own picture is not clipped";
  EXPECT_TRUE(list.commands[1].clipped);
  // The viewport's top is at world y 550, which is 530 in window pixels.
  EXPECT_EQ(list.commands[1].clip, (Rect{400, 1080 - 550, 200, 100}));
  EXPECT_FALSE(list.commands[2].clipped);
}

TEST_F(DrawListTest, DrawnCornersAreWhereTheNodesTransformPutsThem) {
  // Stretched anchors, odd pivots, rotations and scales nested three deep.
  Node& a = scene.Place(scene.root, "a", {700, 400}, {500, 300});
  a.SetRotation(20.0f);
  a.SetLocalScale(Vec2{1.5f, 0.8f});
  a.SetPivot({0.2f, 0.7f});
  Node& b = a.CreateChild("b");
  b.SetAnchors({0.1f, 0.2f}, {0.9f, 0.6f});
  b.SetSizeDelta({-20, 10});
  b.SetPivot({1.0f, 0.0f});
  b.SetAnchoredPosition({15, -5});
  b.SetRotation(-75.0f);
  Node& c = b.CreateChild("c");
  c.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  c.SetSizeDelta({80, 40});
  c.SetLocalScale(0.5f);
  c.SetAnchoredPosition({30, -12});
  for (Node* n : {&a, &b, &c}) n->AddComponent<Image>();
  const DrawList list = Build();
  // Also guards the loop below, which reads vertices up to index 11.
  ASSERT_EQ(list.vertices.size(), 12u);
  int quad = 0;
  for (Node* n : {&a, &b, &c}) {
    const Rect r = n->LocalRect();
    const Vec2 corners[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    for (int k = 0; k < 4; ++k) {
      const Vec2 w = n->LocalToWorld(corners[k]);
      // The nodes form a single chain, so the drawing order a, b, c matches the loop and quad k
      // starts at vertex 4k.
      const DrawVertex& v = list.vertices[static_cast<size_t>(quad * 4 + k)];
      EXPECT_NEAR(v.x, w.x, 1e-3f) << n->Name() << " corner " << k;
      EXPECT_NEAR(v.y, 1080.0f - w.y, 1e-3f) << n->Name() << " corner " << k;
    }
    ++quad;
  }
}

TEST_F(DrawListTest, AnUnchangedTreeBuildsTheSameList) {
  scene.Panel(scene.root, "a", {100, 100}, {20, 20});
  Node& b = scene.Panel(scene.root, "b", {300, 100}, {20, 20});
  const DrawList first = Build();
  scene.Frames(3);
  EXPECT_TRUE(Build().SameAs(first));
  // The changed scale must make the lists differ, which shows that SameAs does not simply answer
  // true. No frame runs in between, so the build itself has to pick up the change.
  b.SetLocalScale(1.5f);
  EXPECT_FALSE(Build().SameAs(first));
}

}  // namespace
}  // namespace platform
