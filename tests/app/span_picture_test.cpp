// A see-through picture kept as spans of the pixels that show: rows come in any order and give
// back exactly the pixels they were made from; only the pixels that show take memory; it lands
// where it is drawn and nowhere else (cut to the clip and the target); a file of spans comes back
// exactly and a broken one is refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/span_picture.h"
#include "tests/app/file_bytes.h"

namespace {

using platform::sdl::DirectTarget;
using platform::sdl::PixelRect;
using platform::sdl::SpanPicture;
using platform::sdl::Tint;

constexpr int kW = 300, kH = 40;

// A drawing as the rasteriser gives one: clear rows, a long flat red bar with soft ends, a
// gradient (opaque, every pixel its own), a clear pixel that keeps its shape's colour, and a
// soft shadow.
std::vector<uint32_t> Drawing() {
  std::vector<uint32_t> p(static_cast<size_t>(kW) * kH, 0u);
  auto at = [&](int x, int y) -> uint32_t& { return p[static_cast<size_t>(y) * kW + x]; };
  for (int y = 5; y < 30; ++y) {
    at(20, y) = 0x40E63946u;  // soft left end
    for (int x = 21; x < 200; ++x) at(x, y) = 0xFFE63946u;
    at(200, y) = 0x80E63946u;  // soft right end
    at(201, y) = 0x00E63946u;  // clear, with the bar's colour
    for (int x = 210; x < 260; ++x) at(x, y) = 0xFF000000u | static_cast<uint32_t>((x * 5) & 0xFF) << 8 | static_cast<uint32_t>(y);
  }
  for (int x = 30; x < 290; ++x) at(x, 33) = 0x33000000u;  // the shadow
  return p;
}

std::vector<uint32_t> Decoded(const SpanPicture& spans) {
  std::vector<uint32_t> back(static_cast<size_t>(spans.Width()) * spans.Height(), 0xDEADBEEFu);
  spans.Decode(0, spans.Height(), back.data(), spans.Width());
  return back;
}

TEST(SpanPicture, BandsInAnyOrderGiveBackThePixelsAndOnlyThoseThatShowAreKept) {
  const std::vector<uint32_t> drawing = Drawing();
  SpanPicture spans(kW, kH);
  ASSERT_TRUE(spans.AddRows(20, 20, drawing.data() + 20 * kW, kW));
  EXPECT_FALSE(spans.Complete());
  EXPECT_TRUE(spans.HasRow(25));
  EXPECT_FALSE(spans.HasRow(3));
  ASSERT_TRUE(spans.AddRows(0, 20, drawing.data(), kW));
  ASSERT_TRUE(spans.Complete());
  EXPECT_EQ(Decoded(spans), drawing);
  EXPECT_FALSE(spans.Opaque());
  // The flat bar is kept once a span; the gradient pixel by pixel: far less than a texture.
  EXPECT_LT(spans.Bytes(), drawing.size() * 4 / 4);

  std::vector<uint32_t> solid(static_cast<size_t>(kW) * kH, 0xFF336699u);
  solid[7] = 0xFF000000u;
  SpanPicture opaque(kW, kH);
  ASSERT_TRUE(opaque.AddRows(0, kH, solid.data(), kW));
  EXPECT_TRUE(opaque.Opaque());
  EXPECT_EQ(Decoded(opaque), solid);
}

TEST(SpanPicture, RefusesRowsOutsideThePictureOrTakenAlreadyAndKeepsWhatItHad) {
  const std::vector<uint32_t> drawing = Drawing();
  SpanPicture spans(kW, kH);
  ASSERT_TRUE(spans.AddRows(10, 10, drawing.data() + 10 * kW, kW));
  struct Case {
    const char* what;
    int top, count, pitch;
    const uint32_t* pixels;
  };
  const Case refused[] = {
      {"rows taken already", 15, 10, kW, drawing.data() + 15 * kW},
      {"above the picture", -1, 2, kW, drawing.data()},
      {"past its last row", 35, 10, kW, drawing.data()},
      {"rows narrower than the picture", 0, 2, kW - 1, drawing.data()},
      {"no pixels", 0, 2, kW, nullptr},
      {"no rows", 0, 0, kW, drawing.data()},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(spans.AddRows(c.top, c.count, c.pixels, c.pitch));
  }
  std::vector<uint32_t> back(drawing.size(), 0x12345678u);
  spans.Decode(0, kH, back.data(), kW);
  EXPECT_EQ(back[static_cast<size_t>(12) * kW + 100], 0xFFE63946u);
  EXPECT_EQ(back[static_cast<size_t>(5) * kW + 100], 0x12345678u);  // never came: left as it was
  EXPECT_FALSE(SpanPicture(70000, 2).AddRows(0, 1, drawing.data(), 70000));  // too wide to keep so
}

// The drawing lands texel for pixel where it is put, cut to the clip and to the target: the
// pixels around it and outside the clip keep the target's colour; its opaque pixels are exact.
TEST(SpanPicture, LandsWhereItIsDrawnCutToTheClipAndTheTarget) {
  const std::vector<uint32_t> drawing = Drawing();
  SpanPicture spans(kW, kH);
  ASSERT_TRUE(spans.AddRows(0, kH, drawing.data(), kW));
  constexpr int kTw = 200, kTh = 50;
  constexpr uint32_t kBack = 0xFF102030u;
  struct Case {
    const char* what;
    int x, y;
    PixelRect from, clip;
  };
  const Case cases[] = {
      {"whole, inside", 10, 5, {0, 0, kW, kH}, {0, 0, kTw, kTh}},
      {"off the left and the top", -50, -10, {0, 0, kW, kH}, {0, 0, kTw, kTh}},
      {"past the right edge, clipped", 20, 20, {0, 0, kW, kH}, {40, 25, 100, 10}},
      {"a part of it", 0, 0, {100, 10, 150, 20}, {0, 0, kTw, kTh}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool alpha : {false, true}) {
      std::vector<uint32_t> target(static_cast<size_t>(kTw) * kTh, kBack);
      const DirectTarget to{target.data(), kTw, kTw, kTh, alpha};
      spans.Draw(to, c.clip, c.x, c.y, c.from, Tint{});
      for (int ty = 0; ty < kTh; ++ty)
        for (int tx = 0; tx < kTw; ++tx) {
          const int px = tx - c.x + c.from.x, py = ty - c.y + c.from.y;
          const bool inside = tx >= c.clip.x && tx < c.clip.x + c.clip.w && ty >= c.clip.y && ty < c.clip.y + c.clip.h &&
                              px >= c.from.x && px < c.from.x + c.from.w && py >= c.from.y && py < c.from.y + c.from.h &&
                              px >= 0 && px < kW && py >= 0 && py < kH;
          const uint32_t source = inside ? drawing[static_cast<size_t>(py) * kW + px] : 0u;
          const uint32_t shown = target[static_cast<size_t>(ty) * kTw + tx];
          if ((source >> 24) == 0xFFu) ASSERT_EQ(shown, source) << tx << "," << ty;
          else if ((source >> 24) == 0) ASSERT_EQ(shown, kBack) << tx << "," << ty;
          else ASSERT_NE(shown, kBack) << tx << "," << ty;
        }
    }
  }
}

// Tinted, the colours are multiplied by the tint's and the alpha by its alpha, as a tinted copy
// is: the red bar under a half-green tint, at half alpha over white.
TEST(SpanPicture, ATintMultipliesColourAndAlpha) {
  const std::vector<uint32_t> drawing = Drawing();
  SpanPicture spans(kW, kH);
  ASSERT_TRUE(spans.AddRows(0, kH, drawing.data(), kW));
  std::vector<uint32_t> target(static_cast<size_t>(kW) * kH, 0xFFFFFFFFu);
  const DirectTarget to{target.data(), kW, kW, kH, false};
  spans.Draw(to, PixelRect{0, 0, kW, kH}, 0, 0, PixelRect{0, 0, kW, kH}, Tint{255, 128, 255, 255});
  // 0xE63946 with green times 128/255: 0x39 * 128 / 255 = 28 (0x1C).
  EXPECT_EQ(target[static_cast<size_t>(10) * kW + 100] & 0xFFFFFFu, 0xE61C46u);
  std::fill(target.begin(), target.end(), 0xFFFFFFFFu);
  spans.Draw(to, PixelRect{0, 0, kW, kH}, 0, 0, PixelRect{0, 0, kW, kH}, Tint{255, 255, 255, 128});
  // Half of 0xE6, 0x39, 0x46 over half of white: each channel c * 128 / 255 + 255 * 127 / 255.
  const uint32_t half = target[static_cast<size_t>(10) * kW + 100];
  auto near = [](uint32_t v, int want) { return std::abs(static_cast<int>(v & 0xFF) - want) <= 1; };
  EXPECT_TRUE(near(half >> 16, 0xE6 * 128 / 255 + 127)) << std::hex << half;
  EXPECT_TRUE(near(half >> 8, 0x39 * 128 / 255 + 127)) << std::hex << half;
  EXPECT_TRUE(near(half, 0x46 * 128 / 255 + 127)) << std::hex << half;
  // A clear tint draws nothing.
  std::fill(target.begin(), target.end(), 0xFFFFFFFFu);
  spans.Draw(to, PixelRect{0, 0, kW, kH}, 0, 0, PixelRect{0, 0, kW, kH}, Tint{255, 255, 255, 0});
  EXPECT_EQ(target, std::vector<uint32_t>(target.size(), 0xFFFFFFFFu));
}

// The spans kept in a file of their own come back exactly; a file cut short, of another size, or
// whose spans lie outside their row or their pixels is refused, and the picture stays empty.
TEST(SpanPicture, AFileOfSpansComesBackExactlyAndABrokenOneIsRefused) {
  const std::vector<uint32_t> drawing = Drawing();
  SpanPicture spans(kW, kH);
  ASSERT_TRUE(spans.AddRows(0, kH, drawing.data(), kW));
  const std::vector<unsigned char> bytes = testing_files::WrittenBytes([&](std::FILE* f) { return spans.WriteTo(f); });
  ASSERT_FALSE(bytes.empty());
  SpanPicture back(kW, kH);
  ASSERT_TRUE(testing_files::ReadFromBytes(bytes, [&](std::FILE* f) { return back.ReadFrom(f); }));
  ASSERT_TRUE(back.Complete());
  EXPECT_EQ(Decoded(back), drawing);
  EXPECT_FALSE(SpanPicture(kW, kH).WriteTo(std::tmpfile())) << "an incomplete picture is not written";

  // The file: a header of five numbers, a row table (first span, count) per row, the spans (x,
  // length, first pixel), then the pixels.
  const size_t header = 5 * 4, rows = static_cast<size_t>(kH) * 8;
  auto patched = [&](size_t at, uint32_t value) {
    std::vector<unsigned char> b = bytes;
    std::memcpy(b.data() + at, &value, sizeof value);
    return b;
  };
  uint32_t firstSpanOfRow5 = 0;
  std::memcpy(&firstSpanOfRow5, bytes.data() + header + 5 * 8, 4);
  const size_t span = header + rows + static_cast<size_t>(firstSpanOfRow5) * 8;
  uint16_t length = 0;
  std::memcpy(&length, bytes.data() + span + 2, 2);
  struct Broken {
    const char* what;
    std::vector<unsigned char> content;
    int w, h;
  };
  const Broken broken[] = {
      {"cut short", std::vector<unsigned char>(bytes.begin(), bytes.end() - 3), kW, kH},
      {"another size", bytes, kW, kH + 1},
      {"a row's spans past the last span", patched(header + 5 * 8 + 4, 1u << 20), kW, kH},
      {"a span past the row's end", patched(span, (static_cast<uint32_t>(length) << 16) | (kW - 2)), kW, kH},
      {"a span's pixels past the last pixel", patched(span + 4, 0x00FFFFFFu), kW, kH},
      {"spans that overlap", patched(header + 5 * 8, firstSpanOfRow5 + 1), kW, kH},
      // Refused before anything that big is made: more spans than the picture has pixels, and a
      // header that does not match the bytes behind it.
      {"more spans than pixels", patched(12, 1u << 27), kW, kH},
      {"bytes past what the header says", [&] {
         std::vector<unsigned char> b = bytes;
         b.insert(b.end(), 8, 0);
         return b;
       }(), kW, kH},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.what);
    SpanPicture into(b.w, b.h);
    EXPECT_FALSE(testing_files::ReadFromBytes(b.content, [&](std::FILE* f) { return into.ReadFrom(f); }));
    EXPECT_FALSE(into.Complete());
    EXPECT_FALSE(into.HasRow(0));
  }
}

}  // namespace
