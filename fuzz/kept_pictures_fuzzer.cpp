// Any bytes as a file the game keeps beside its pictures: spans of a see-through picture, runs of
// a backdrop, the glyphs of a size of the font. A file cut short or damaged by a disk must be refused, never read past or drawn
// wrong. The picture's size is the one the file's header names (small ones), so that the
// fuzzer reaches the rows and spans behind it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/glyph_file.h"
#include "platform/sdl/run_picture.h"
#include "platform/sdl/span_picture.h"

namespace {

using platform::sdl::DirectTarget;
using platform::sdl::PixelRect;
using platform::sdl::RunPicture;
using platform::sdl::SpanPicture;
using platform::sdl::Tint;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "kept_pictures_fuzzer: %s\n", what);
    std::abort();
  }
}

// The file, opened for reading (null for no bytes, which fmemopen refuses).
std::FILE* Open(const uint8_t* data, size_t size) {
  return size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
}

void Spans(const uint8_t* data, size_t size, int w, int h) {
  std::FILE* f = Open(data, size);
  if (!f) return;
  SpanPicture spans(w, h);
  const bool read = spans.ReadFrom(f);
  std::fclose(f);
  Check(read == spans.Complete(), "a refused file left rows behind, or a read one is incomplete");
  if (!read) {
    Check(!spans.HasRow(0), "a refused file left rows behind");
    return;
  }
  // Decoded over two different backgrounds: every pixel is written, so they come out the same.
  std::vector<uint32_t> one(static_cast<size_t>(w) * h, 0x01010101u), other(one.size(), 0xFEFEFEFEu);
  spans.Decode(0, h, one.data(), w);
  spans.Decode(0, h, other.data(), w);
  Check(one == other, "a pixel was left out of the decoded picture");
  // Drawn in part and over the edges of a target with a margin round it, tinted: the margin
  // must stay as it was.
  constexpr int kMargin = 4;
  const int tw = w + 2 * kMargin, th = h + 2 * kMargin;
  std::vector<uint32_t> canvas(static_cast<size_t>(tw) * th, 0x12345678u);
  const DirectTarget inner{canvas.data() + kMargin * tw + kMargin, tw, w, h, (data[0] & 1) != 0};
  const Tint tints[] = {Tint{}, Tint{200, 100, 50, 255}, Tint{255, 255, 255, 90}};
  for (const Tint& t : tints) {
    spans.Draw(inner, PixelRect{0, 0, w, h}, -1, 1, PixelRect{0, 0, w, h}, t);
    spans.Draw(inner, PixelRect{1, 0, w - 1, h}, 0, 0, PixelRect{w / 2, 0, w, h + 3}, t);
  }
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x)
      if (x < kMargin || y < kMargin || x >= kMargin + w || y >= kMargin + h)
        Check(canvas[static_cast<size_t>(y) * tw + x] == 0x12345678u, "a picture was drawn outside its target");
}

void Runs(const uint8_t* data, size_t size, int w, int h) {
  std::FILE* f = Open(data, size);
  if (!f) return;
  RunPicture runs(w, h, static_cast<size_t>(w) * h);
  const bool read = runs.ReadFrom(f);
  std::fclose(f);
  if (!read) {
    Check(!runs.Complete(), "a refused file of runs is complete");
    return;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0u);
  runs.Decode(0, h, pixels.data(), w);
  // Every pixel is under exactly one rectangle, of its own colour.
  std::vector<int> covered(pixels.size(), 0);
  const std::vector<SDL_Rect>& rects = runs.Rects();
  for (const RunPicture::ColourGroup& g : runs.Groups())
    for (size_t i = g.first; i < g.first + g.count; ++i) {
      Check(i < rects.size(), "a group past the rectangles");
      const SDL_Rect& r = rects[i];
      Check(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h, "a rectangle outside the picture");
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
          ++covered[static_cast<size_t>(y) * w + x];
          Check(pixels[static_cast<size_t>(y) * w + x] == g.argb, "a rectangle of another colour than its pixels");
        }
    }
  for (int c : covered) Check(c == 1, "a pixel under no rectangle or two");
}

void Glyphs(const uint8_t* data, size_t size) {
  // The size and face the header names.
  int32_t named[3] = {0, 30, 0};
  if (size >= sizeof named) std::memcpy(named, data, sizeof named);
  std::FILE* f = Open(data, size);
  if (!f) return;
  platform::sdl::StoredGlyphs glyphs;
  const bool read = platform::sdl::ReadGlyphs(f, named[1], named[2] != 0, glyphs);
  std::fclose(f);
  if (!read) {
    Check(glyphs.glyphs.empty(), "a refused file of glyphs left glyphs behind");
    return;
  }
  for (const auto& [codePoint, g] : glyphs.glyphs)
    Check(g.alpha.empty() || g.alpha.size() == static_cast<size_t>(g.w) * static_cast<size_t>(g.h), "a glyph's alpha is not its slot");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The size the header names (after its magic), when it is a small one.
  int w = 7, h = 5;
  if (size >= 12) {
    uint32_t named[2];
    std::memcpy(named, data + 4, sizeof named);
    if (named[0] >= 1 && named[0] <= 64 && named[1] >= 1 && named[1] <= 64) w = static_cast<int>(named[0]), h = static_cast<int>(named[1]);
  }
  Spans(data, size, w, h);
  Runs(data, size, w, h);
  Glyphs(data, size);
  return 0;
}
