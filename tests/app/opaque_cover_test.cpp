// What the compositor may leave undrawn below an opaque quad: the largest rectangle of a
// picture's texels at full alpha, found exactly (one texel too many would let what lies below
// show through a soft edge), and a box split around a hole into parts that cover it once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/opaque_cover.h"

namespace {

using platform::sdl::PixelBox;

// A picture drawn in characters, row by row: '#' a texel at full alpha, '+' a see-through one,
// '.' a clear one.
std::vector<uint32_t> PictureOf(const std::vector<std::string>& rows) {
  std::vector<uint32_t> pixels;
  for (const std::string& row : rows)
    for (char c : row) pixels.push_back(c == '#' ? 0xFFFFFDF8u : c == '+' ? 0x80402010u : 0u);
  return pixels;
}

TEST(OpaqueCover, TheCoreIsTheLargestRectangleOfTexelsAtFullAlpha) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    PixelBox core;
  } cases[] = {
      {"opaque to its edges", {"####", "####", "####"}, {0, 0, 4, 3}},
      {"a rounded card with a soft shadow below",
       {".####.", "######", "######", "######", ".####.", "++++++"},
       {1, 0, 5, 5}},
      {"a ring: the widest of its sides", {"#####", "#...#", "#...#", "#####"}, {0, 0, 5, 1}},
      {"a tall column beats a short row", {"..#..", "..#..", "###..", "..#..", "..#.."}, {2, 0, 3, 5}},
      {"see-through everywhere", {"+++", "+++"}, {}},
      {"clear", {"...", "..."}, {}},
  };
  std::vector<int> scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint32_t> pixels = PictureOf(c.rows);
    const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
    const PixelBox core = platform::sdl::OpaqueCore(pixels.data(), w, h, scratch);
    EXPECT_EQ(core.Area(), c.core.Area());
    if (!c.core.Empty()) {
      EXPECT_EQ(core.x0, c.core.x0);
      EXPECT_EQ(core.y0, c.core.y0);
      EXPECT_EQ(core.x1, c.core.x1);
      EXPECT_EQ(core.y1, c.core.y1);
    }
  }
}

TEST(OpaqueCover, ABoxLessAHoleIsCoveredOnceByItsParts) {
  const PixelBox box{10, 20, 110, 90};
  const PixelBox holes[] = {{40, 40, 60, 70},    // inside
                            {0, 0, 50, 50},      // over a corner
                            {0, 30, 200, 60},    // across
                            {0, 0, 300, 300},    // all of it
                            {200, 200, 220, 220}};  // outside
  for (const PixelBox& hole : holes) {
    SCOPED_TRACE(std::to_string(hole.x0) + "," + std::to_string(hole.y0));
    PixelBox parts[4];
    const int n = platform::sdl::Subtract(box, hole, parts);
    // Each pixel of the box is in the hole or in exactly one part, and no part leaves the box.
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        int in = !hole.Intersect({x, y, x + 1, y + 1}).Empty();
        for (int i = 0; i < n; ++i) in += !parts[i].Intersect({x, y, x + 1, y + 1}).Empty();
        ASSERT_EQ(in, 1) << x << "," << y;
      }
    for (int i = 0; i < n; ++i) EXPECT_EQ(parts[i].Intersect(box).Area(), parts[i].Area());
  }
}

}  // namespace
