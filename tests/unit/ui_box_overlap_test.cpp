// Box overlap: which boxes a query reports, in which order, and how many.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "platform/physics.h"
#include "ui_scene.h"

namespace platform {
namespace {

using testing_scene::Scene;

// These tests run OverlapBox against boxes placed in a scene and check its return value and the
// pointers it writes into the caller's buffer. A helper puts each collider on its own node, so a
// test can move, disable or destroy either one and query again. The order of creating and
// re-enabling boxes matters, because results are expected in that order. The last test repeats the
// checks on random boxes against a plain double loop.
class OverlapTest : public testing::Test {
 protected:
  // The centre is in world units even under a parent, while the size is local and is given to both
  // the node and its collider. A null parent means the scene's root.
  BoxCollider& Box(const char* name, Vec2 centre, Vec2 size, Node* parent = nullptr) {
    Node& n = scene.Place(parent ? *parent : scene.root, name, centre, size);
    auto& box = n.AddComponent<BoxCollider>();
    box.size = size;
    return box;
  }
  Scene scene;
};

// The tile spans x 450..550. The fields start at 430..530 and end at 465..565, so all eight
// overlap it and the buffer's length alone decides the count.
TEST_F(OverlapTest, QueryStopsAtTheBuffersLengthInRegistrationOrder) {
  BoxCollider& tile = Box("tile", {500, 500}, {100, 100});
  std::vector<BoxCollider*> fields;
  for (int i = 0; i < 8; ++i) fields.push_back(&Box("field", {480.0f + 5 * i, 500}, {100, 100}));
  std::array<BoxCollider*, 5> buffer{};
  ASSERT_EQ(OverlapBox(tile, buffer), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(buffer[i], fields[i]);
  std::array<BoxCollider*, 20> big{};
  EXPECT_EQ(OverlapBox(tile, big), 8) << "the querying box is never reported";
  // The result counts the pointers written, not the overlaps found, so an empty buffer gives 0
  // although eight boxes match.
  EXPECT_EQ(OverlapBox(tile, std::span<BoxCollider*>{}), 0);
}

TEST_F(OverlapTest, DisabledBoxesAndInactiveNodesAreLeftOut) {
  BoxCollider& tile = Box("tile", {500, 500}, {100, 100});
  BoxCollider& a = Box("a", {520, 500}, {100, 100});
  BoxCollider& b = Box("b", {540, 500}, {100, 100});
  BoxCollider& c = Box("c", {560, 500}, {100, 100});
  // Spans x 850..950, well past the tile's right edge at 550, so it must stay out of each count
  // below.
  BoxCollider& far = Box("far", {900, 500}, {100, 100});
  (void)far;
  std::array<BoxCollider*, 5> buffer{};
  a.SetEnabled(false);
  c.GetNode().SetActive(false);
  ASSERT_EQ(OverlapBox(tile, buffer), 1);
  EXPECT_EQ(buffer[0], &b);
  // Coming back joins at the end of the order.
  a.SetEnabled(true);
  c.GetNode().SetActive(true);
  ASSERT_EQ(OverlapBox(tile, buffer), 3);
  EXPECT_EQ(buffer[0], &b);
  EXPECT_EQ(buffer[1], &a);
  EXPECT_EQ(buffer[2], &c);
  b.GetNode().Destroy();
  scene.Frames();
  EXPECT_EQ(OverlapBox(tile, buffer), 2);
}

// The holder's scale of 2 turns the size 50 × 20 into 100 × 40 and the offset (10, 5) into (20,
// 10). The box is then centred on (1020, 550) and covers x 970..1070.
TEST_F(OverlapTest, WorldBoxFollowsTheNodesWorldScaleAndOffset) {
  Node& holder = scene.Place(scene.root, "holder", {960, 540}, {10, 10});
  holder.SetLocalScale(2.0f);
  BoxCollider& box = Box("box", {1000, 540}, {50, 20}, &holder);
  box.offset = {10, 5};
  EXPECT_EQ(box.WorldBox(), (Rect{1000 + 20 - 50, 540 + 10 - 20, 100, 40}));
  BoxCollider& probe = Box("probe", {1070, 540}, {10, 10});
  std::array<BoxCollider*, 2> buffer{};
  EXPECT_EQ(OverlapBox(probe, buffer), 1) << "the scaled box reaches to x = 1070";
  // The probe now covers x 1085..1095. No frame runs before the query, so the move must count at
  // once.
  probe.GetNode().SetWorldPosition({1090, 540});
  EXPECT_EQ(OverlapBox(probe, buffer), 0);
}

TEST_F(OverlapTest, MatchesABruteForceCheckOnRandomBoxes) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> pos(0.0f, 1900.0f), size(5.0f, 300.0f);
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 150; ++i) {
    BoxCollider& b = Box("b", {pos(rng), pos(rng) * 0.55f}, {size(rng), size(rng)});
    // A disabled box stays in the list and still takes its turn as the query; it just must not be
    // reported to others.
    if (i % 7 == 3) b.SetEnabled(false);
    boxes.push_back(&b);
  }
  std::array<BoxCollider*, 6> small{};
  // With 150 boxes a query can match at most 149, so this buffer never cuts a result short, while
  // the one of 6 can.
  std::array<BoxCollider*, 200> all{};
  for (BoxCollider* query : boxes) {
    std::vector<BoxCollider*> expected;
    for (BoxCollider* other : boxes)
      if (other != query && other->Enabled() && other->WorldBox().Overlaps(query->WorldBox()))
        expected.push_back(other);
    const int n = OverlapBox(*query, all);
    ASSERT_EQ(n, static_cast<int>(expected.size()));
    for (int i = 0; i < n; ++i) EXPECT_EQ(all[i], expected[i]);
    const int m = OverlapBox(*query, small);
    ASSERT_EQ(m, std::min<int>(6, n));
    for (int i = 0; i < m; ++i) EXPECT_EQ(small[i], expected[i]);
  }
}

}  // namespace
}  // namespace platform
