// A large opaque picture kept as runs: rows come in any order, all of a band or none; a band that
// is not opaque or would pass the limit of runs is refused; rows that repeat stack into one fill;
// the runs give back exactly the pixels they were made from.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/sdl/run_picture.h"
#include "tests/app/file_bytes.h"

namespace {

using platform::sdl::RunPicture;

constexpr int kW = 40, kH = 12;

// A sky of two bands of colour with a cloud (a box) across rows 4..7 and a lone pixel in row 10.
std::vector<uint32_t> Sky() {
  std::vector<uint32_t> p(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t c = y < 6 ? 0xFFE7F5FFu : 0xFFFFF6E5u;
      if (y >= 4 && y < 8 && x >= 10 && x < 25) c = 0xFFFFFFFFu;
      if (y == 10 && x == 30) c = 0xFF00AA00u;
      p[static_cast<size_t>(y) * kW + x] = c;
    }
  return p;
}

TEST(RunPicture, BandsInAnyOrderGiveBackThePixelsAndStackEqualRows) {
  const std::vector<uint32_t> sky = Sky();
  RunPicture runs(kW, kH, 1000);
  EXPECT_TRUE(runs.AddRows(6, 6, sky.data() + 6 * kW, kW));
  EXPECT_FALSE(runs.Complete());
  EXPECT_FALSE(runs.AddRows(4, 4, sky.data() + 4 * kW, kW));  // rows 6 and 7 are in already
  EXPECT_TRUE(runs.AddRows(0, 6, sky.data(), kW));
  ASSERT_TRUE(runs.Complete());

  std::vector<uint32_t> back(sky.size(), 0);
  runs.Decode(0, kH, back.data(), kW);
  EXPECT_EQ(back, sky);

  // Every pixel is covered by exactly one rectangle of its group's colour.
  const std::vector<SDL_Rect>& rects = runs.Rects();
  std::vector<int> covered(sky.size(), 0);
  size_t next = 0;
  std::set<uint32_t> colours;
  for (const RunPicture::ColourGroup& g : runs.Groups()) {
    EXPECT_EQ(g.first, next);
    EXPECT_TRUE(colours.insert(g.argb).second) << "each colour once";
    for (size_t i = g.first; i < g.first + g.count; ++i)
      for (int y = rects[i].y; y < rects[i].y + rects[i].h; ++y)
        for (int x = rects[i].x; x < rects[i].x + rects[i].w; ++x) {
          ++covered[static_cast<size_t>(y) * kW + x];
          EXPECT_EQ(g.argb, sky[static_cast<size_t>(y) * kW + x]) << x << "," << y;
        }
    next = g.first + g.count;
  }
  EXPECT_EQ(next, rects.size());
  for (int c : covered) ASSERT_EQ(c, 1);
  // Rows 0..3 are one rectangle; the cloud is one box, beside two pieces of sky per band of colour.
  for (const SDL_Rect& r : rects) {
    if (r.x == 0 && r.y == 0) {
      EXPECT_EQ(r.h, 4);
    }
  }
  EXPECT_LE(rects.size(), 12u);
  EXPECT_EQ(colours.size(), 4u);  // the two skies, the cloud and the lone green pixel
}

TEST(RunPicture, RefusesBandsThatAreNotOpaqueOrTooBusyAndKeepsWhatItHad) {
  std::vector<uint32_t> sky = Sky();
  RunPicture limited(kW, kH, 5);
  EXPECT_TRUE(limited.AddRows(0, 4, sky.data(), kW));    // 4 rows of one run each
  EXPECT_FALSE(limited.AddRows(4, 2, sky.data() + 4 * kW, kW));  // 3 runs a row: past 5
  EXPECT_TRUE(limited.AddRows(8, 1, sky.data() + 8 * kW, kW));   // one more run still fits

  sky[static_cast<size_t>(9) * kW + 3] = 0x80FFFFFFu;  // one see-through pixel
  RunPicture runs(kW, kH, 1000);
  EXPECT_FALSE(runs.AddRows(8, 4, sky.data() + 8 * kW, kW));
  EXPECT_TRUE(runs.AddRows(0, 8, sky.data(), kW));
  std::vector<uint32_t> back(sky.size(), 0);
  runs.Decode(0, kH, back.data(), kW);
  EXPECT_EQ(back[static_cast<size_t>(7) * kW + 12], 0xFFFFFFFFu);
  EXPECT_EQ(back[static_cast<size_t>(9) * kW + 3], 0u);  // never came: left as it was
  EXPECT_FALSE(runs.AddRows(10, 4, sky.data(), kW));     // past the last row
}

// The runs kept in a file of their own come back exactly; a file cut short, of another size or
// whose runs do not cover their rows is refused, and the picture stays empty.
TEST(RunPicture, AFileOfRunsComesBackExactlyAndABrokenOneIsRefused) {
  const std::vector<uint32_t> sky = Sky();
  RunPicture runs(kW, kH, 1000);
  ASSERT_TRUE(runs.AddRows(0, kH, sky.data(), kW));
  const std::vector<unsigned char> bytes = testing_files::WrittenBytes([&](std::FILE* f) { return runs.WriteTo(f); });
  ASSERT_FALSE(bytes.empty());
  auto readBack = [&](const std::vector<unsigned char>& content, int w, int h, RunPicture& into) {
    return testing_files::ReadFromBytes(content, [&](std::FILE* f) { return into.ReadFrom(f); }) && into.Width() == w &&
           into.Height() == h;
  };
  RunPicture back(kW, kH, 1000);
  ASSERT_TRUE(readBack(bytes, kW, kH, back));
  ASSERT_TRUE(back.Complete());
  std::vector<uint32_t> pixels(sky.size(), 0);
  back.Decode(0, kH, pixels.data(), kW);
  EXPECT_EQ(pixels, sky);

  struct Broken {
    const char* what;
    std::vector<unsigned char> content;
    int w, h;
  };
  std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 5);
  std::vector<unsigned char> shifted = bytes;
  shifted[16 + 4] ^= 1;  // the first run of the first row no longer starts at the left edge
  std::vector<unsigned char> seeThrough = bytes;
  seeThrough[16 + 4 + 7] = 0x7F;  // the first run's alpha
  const Broken broken[] = {
      {"cut short", cut, kW, kH},
      {"another size", bytes, kW, kH + 1},
      {"a run out of place", shifted, kW, kH},
      {"a see-through run", seeThrough, kW, kH},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.what);
    RunPicture into(b.w, b.h, 1000);
    EXPECT_FALSE(readBack(b.content, b.w, b.h, into));
    EXPECT_FALSE(into.Complete());
    std::vector<uint32_t> left(static_cast<size_t>(b.w) * b.h, 0);
    into.Decode(0, b.h, left.data(), b.w);
    EXPECT_EQ(left, std::vector<uint32_t>(left.size(), 0u));
  }
}

}  // namespace
