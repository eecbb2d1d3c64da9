// Every picture under assets/ as SDL2_image rasterises the file itself, handed nothing but a pixel
// size: at its own size (a 1920 × 1080 window) and at half of it (twice it when half is not whole
// pixels: the cells are 173 wide), each compared with a reference picture in
// picture_references/. The references were made when the game still rewrote every file before
// rasterising it (a stretching root, gradient ends as percentages): matching them shows that the
// files now draw as they did then. Only the two dashed borders (plate_bg, tile_0) were drawn anew,
// once their dashes had been made to end inside a gap.
//
// The rasteriser keeps a file's own aspect (the smaller of the two scales), so the sizes are whole
// multiples of it; a size of another aspect needs the root's width and height set to it.
//
// A pixel matches when each of its premultiplied channels lies within kTolerance of the range of
// the reference's values over the 3 × 3 pixels around it. Flat colours and gradients must agree
// almost exactly; an edge may move by up to a pixel, as another version of the rasteriser may
// cover its pixels a little differently. A gradient that ends after its first pixel, a shape gone
// or moved, a wrong colour or opacity do not pass.
//
// Each picture is also drawn twice, with the memory the allocator hands out next filled
// differently each time, and must come out the same: where a dashed path ends inside a dash, the
// rasteriser reads memory it never wrote and draws a stray bar that changes from one start to the
// next.
//
// After a deliberate change to a picture, NUMBERPATH_WRITE_PICTURE_REFERENCES=1 writes its new
// references (look at them before committing).

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/read_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTolerance = 2;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The surface in one byte order (RGBA in memory), or null.
Surface AsRgba(SDL_Surface* raw) {
  if (!raw) return nullptr;
  Surface converted(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(raw);
  return converted;
}

// The file's text rasterised as it stands; 0 × 0 asks for its own size.
Surface Rasterise(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  Surface out = AsRgba(IMG_LoadSizedSVG_RW(rw, width, height));
  SDL_RWclose(rw);
  return out;
}

// Fills the memory that the allocator hands out next with `byte`.
void ScribbleOnFreedMemory(unsigned char byte) {
  std::vector<void*> blocks;
  for (size_t size = 256; size <= (256u << 10); size *= 2)
    if (void* block = std::malloc(size)) {
      std::memset(block, byte, size);
      blocks.push_back(block);
    }
  for (void* block : blocks) std::free(block);
}

bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h) return false;
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch, static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                    static_cast<size_t>(a.w) * 4) != 0)
      return false;
  return true;
}

// Channel c (0..3: red, green, blue, alpha) of pixel (x, y), premultiplied by its alpha: what
// shows once the picture is blended, whatever colour a see-through pixel carries.
int Premultiplied(const SDL_Surface& s, int x, int y, int c) {
  const Uint8* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
  return c == 3 ? p[3] : (p[c] * p[3] + 127) / 255;
}

struct Comparison {
  long mismatched = 0;  // pixels outside the tolerance
  int worst = 0;        // how far the worst channel lies outside its range
  int worstX = 0, worstY = 0;
};

Comparison Compare(const SDL_Surface& drawn, const SDL_Surface& reference) {
  Comparison result;
  for (int y = 0; y < drawn.h; ++y)
    for (int x = 0; x < drawn.w; ++x) {
      int excess = 0;
      for (int c = 0; c < 4; ++c) {
        int low = 255, high = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(reference.h - 1, y + 1); ++ny)
          for (int nx = std::max(0, x - 1); nx <= std::min(reference.w - 1, x + 1); ++nx) {
            const int v = Premultiplied(reference, nx, ny, c);
            low = std::min(low, v);
            high = std::max(high, v);
          }
        const int v = Premultiplied(drawn, x, y, c);
        excess = std::max({excess, low - kTolerance - v, v - high - kTolerance});
      }
      if (excess <= 0) continue;
      ++result.mismatched;
      if (excess > result.worst) result = {result.mismatched, excess, x, y};
    }
  return result;
}

// The two sizes a picture is checked at: its own, and half of it (twice it when half is not whole).
std::vector<SDL_Point> SizesOf(const SDL_Surface& natural) {
  const bool halves = natural.w % 2 == 0 && natural.h % 2 == 0;
  return {{natural.w, natural.h}, halves ? SDL_Point{natural.w / 2, natural.h / 2} : SDL_Point{natural.w * 2, natural.h * 2}};
}

std::vector<fs::path> Pictures() {
  std::vector<fs::path> out;
  for (const fs::directory_entry& entry : fs::directory_iterator(NUMBERPATH_SOURCE_ASSETS_DIR))
    if (entry.path().extension() == ".svg") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Checks one picture at one size against its reference; writes what was drawn beside the test's
// temporary files when it differs, to look at.
void CheckAgainstReference(const fs::path& picture, const SDL_Surface& drawn) {
  const std::string name = picture.stem().string() + "-" + std::to_string(drawn.w) + "x" + std::to_string(drawn.h) + ".png";
  const fs::path referencePath = fs::path(NUMBERPATH_PICTURE_REFERENCES_DIR) / name;
  if (std::getenv("NUMBERPATH_WRITE_PICTURE_REFERENCES")) {
    ASSERT_EQ(IMG_SavePNG(const_cast<SDL_Surface*>(&drawn), referencePath.c_str()), 0) << SDL_GetError();
    return;
  }
  Surface reference = AsRgba(IMG_Load(referencePath.c_str()));
  ASSERT_TRUE(reference) << "no reference picture " << referencePath
                         << " (NUMBERPATH_WRITE_PICTURE_REFERENCES=1 makes it)";
  ASSERT_EQ(reference->w, drawn.w);
  ASSERT_EQ(reference->h, drawn.h);
  const Comparison c = Compare(drawn, *reference);
  if (c.mismatched == 0) return;
  const fs::path kept = fs::path(testing::TempDir()) / ("drawn-" + name);
  IMG_SavePNG(const_cast<SDL_Surface*>(&drawn), kept.c_str());
  ADD_FAILURE() << name << ": " << c.mismatched << " pixels differ from the reference, the worst by " << c.worst
                << " beyond the tolerance at (" << c.worstX << ", " << c.worstY << "); drawn: " << kept;
}

TEST(PictureAssets, EveryPictureDrawsAsItsReferenceAtTwoSizesFromThePixelSizeAlone) {
  const std::vector<fs::path> pictures = Pictures();
  ASSERT_FALSE(pictures.empty()) << NUMBERPATH_SOURCE_ASSETS_DIR;
  for (const fs::path& picture : pictures) {
    SCOPED_TRACE(picture.filename().string());
    std::string svg;
    ASSERT_EQ(platform::ReadWholeFile(picture.string(), svg), platform::ReadResult::Ok);
    Surface natural = Rasterise(svg, 0, 0);
    ASSERT_TRUE(natural) << SDL_GetError();
    for (const SDL_Point size : SizesOf(*natural)) {
      ScribbleOnFreedMemory(0x00);
      Surface drawn = Rasterise(svg, size.x, size.y);
      ASSERT_TRUE(drawn) << SDL_GetError();
      // Asked for a size of its own aspect, the rasteriser fills it exactly.
      ASSERT_EQ(drawn->w, size.x);
      ASSERT_EQ(drawn->h, size.y);
      ScribbleOnFreedMemory(0xFF);
      Surface again = Rasterise(svg, size.x, size.y);
      ASSERT_TRUE(again) << SDL_GetError();
      EXPECT_TRUE(SamePixels(*drawn, *again)) << size.x << "x" << size.y << " comes out differently each time";
      CheckAgainstReference(picture, *drawn);
    }
  }
}

}  // namespace
