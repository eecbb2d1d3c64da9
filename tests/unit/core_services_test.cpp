// Random numbers, number texts and the node transform.
#include <gtest/gtest.h>

#include <set>

#include "platform/format.h"
#include "platform/random.h"
#include "platform/world.h"

namespace {

using platform::Random;
using platform::Vec2;

TEST(RandomRanges, IntegersStayInTheHalfOpenRangeAndReachBothEnds) {
  Random r(7);
  struct Case {
    int min, max;
  } cases[] = {{0, 2}, {1, 10}, {-5, 5}, {3, 4}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // Since each draw was already checked against the bounds, this count of distinct values can
    // only be met if every integer came up: {-5, 5} must give all ten from -5 to 4.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
}

TEST(RandomRanges, AnEmptyOrReversedIntegerRangeGivesItsMinimum) {
  Random r(3);
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(9, 2), 9);
}

TEST(RandomRanges, FloatsStayWithinBothBoundsAndTheSeedRepeatsTheSequence) {
  Random a(11);
  Random b(11);
  for (int i = 0; i < 10000; ++i) {
    const float v = a.Range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
    ASSERT_EQ(v, b.Range(-1.5f, 2.5f));
    const float u = a.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    // The result is dropped, but a draws twice per pass and b must do the same, or the next
    // comparison would set different places in the sequence side by side.
    b.Value();
  }
  EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

// The text is the shortest that reads back as the same float, so 0.1f + 0.2f gives 0.3. Plain
// digits hold for 1e-5f and 1200000, while 1e-6f and 1.5e7f take a signed two-digit exponent.
TEST(Formatting, FloatsAreWrittenWithTheFewestDigitsThatReadBack) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.3f, "0.3"}, {532.5f, "532.5"}, {1.0f, "1"}, {-0.25f, "-0.25"},
               {10.0f / 21, "0.47619048"}, {0.1f + 0.2f, "0.3"}, {1e-5f, "0.00001"}, {1e-6f, "1E-06"},
               {173.0f, "173"}, {400.0f, "400"}, {1200000.0f, "1200000"}, {1.5e7f, "1.5E+07"},
               {-0.0625f, "-0.0625"}, {0.0f, "0"}, {1.0f / 3, "0.33333334"}};
  for (const Case& c : cases) EXPECT_EQ(platform::FormatFloat(c.value), c.text);
}

TEST(Formatting, VectorsHaveTwoDecimals) {
  EXPECT_EQ(platform::FormatVec2({532.5f, 120.0f}), "(532.50, 120.00)");
  // The float nearest to -1.005 lies slightly closer to zero, so it rounds to -1.00 and not -1.01.
  EXPECT_EQ(platform::FormatVec2({-1.005f, 0.0f}), "(-1.00, 0.00)");
}

TEST(Formatting, ParseIntTakesOnlyAWholeSignedDecimal) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"42", true, 42},   {"-7", true, -7},      {"+3", true, 3},           {"", false, 0},
               {" 1", false, 0},   {"1 ", false, 0},      {"1.5", false, 0},         {"x", false, 0},
               {"-", false, 0},    {"+-1", false, 0},     {"99999999999", false, 0}, {"0", true, 0}};
  for (const Case& c : cases) {
    // No case expects this start value, so a parse that reports success without storing a number
    // is caught.
    int out = -12345;
    EXPECT_EQ(platform::ParseInt(c.text, out), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(out, c.value) << c.text;
    }
  }
}

TEST(NodeTransform, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
  platform::World world;
  platform::Node& a = world.CreateRoot("A");
  a.SetWorldPosition({100, 100});
  a.SetLocalScale(2.0f);
  platform::Node& b = world.CreateRoot("B");
  b.SetWorldPosition({500, 300});
  platform::Node& tile = a.CreateChild("Tile");
  tile.SetAnchoredPosition({10, 20});
  // The parent's scale applies to the offset: 100 + 2 * 10 and 100 + 2 * 20.
  EXPECT_EQ(tile.WorldPosition(), Vec2(120, 140));
  tile.SetParent(&b, true);
  EXPECT_EQ(tile.WorldPosition(), Vec2(120, 140));
  EXPECT_EQ(tile.WorldScale(), Vec2(2, 2));
  // With false the local scale of 2 is kept, so it multiplies with A's own 2 to give 4.
  tile.SetParent(&a, false);
  EXPECT_EQ(tile.LocalScale(), Vec2(2, 2));
  EXPECT_EQ(tile.WorldScale(), Vec2(4, 4));
}

TEST(NodeTransform, AnchorsPivotAndSizeGiveTheRectangle) {
  platform::World world;
  platform::Node& root = world.CreateRoot("Root");
  root.SetAnchors({0, 0}, {0, 0});
  root.SetPivot({0, 0});
  root.SetSizeDelta({1000, 500});
  root.SetAnchoredPosition({0, 0});
  platform::Node& child = root.CreateChild("Child");
  child.SetAnchors({0, 1}, {0, 1});  // top-left corner of the parent
  child.SetPivot({0, 1});
  child.SetSizeDelta({200, 100});
  child.SetAnchoredPosition({10, -10});
  // Y grows upwards. The anchor is the parent's corner (0, 500), the offset puts the pivot at (10,
  // 490), and as the pivot is the child's top-left, the bottom edge is 490 - 100 = 390.
  EXPECT_EQ(child.WorldRect(), (platform::Rect{10, 390, 200, 100}));
  platform::Node& stretched = root.CreateChild("Stretched");
  stretched.SetAnchors({0, 0}, {1, 1});
  stretched.SetSizeDelta({-100, -50});
  EXPECT_EQ(stretched.RectSize(), Vec2(900, 450));
  // The width set here is the final one, not an addition to the 1000 the anchors span, and the
  // height stays as it was.
  stretched.SetWidth(300);
  EXPECT_EQ(stretched.RectSize(), Vec2(300, 450));
  EXPECT_EQ(child.WorldToLocal(child.LocalToWorld({3, 4})), Vec2(3, 4));
}

TEST(NodeTransform, SiblingOrderCanBeReadAndMoved) {
  platform::World world;
  platform::Node& root = world.CreateRoot("Root");
  platform::Node& a = root.CreateChild("a");
  platform::Node& b = root.CreateChild("b");
  platform::Node& c = root.CreateChild("c");
  a.SetAsLastSibling();
  EXPECT_EQ(a.SiblingIndex(), 2);
  EXPECT_EQ(b.SiblingIndex(), 0);
  c.SetSiblingIndex(0);
  EXPECT_EQ(root.Child(0).Name(), "c");
  EXPECT_EQ(root.Child(1).Name(), "b");
  // An index past the end is clamped to the last place, turning c, b, a into b, a, c.
  c.SetSiblingIndex(99);
  EXPECT_EQ(c.SiblingIndex(), 2);
}

}  // namespace
