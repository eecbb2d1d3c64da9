// The SDL renderer drawing the engine's draw list onto the software renderer: what lands on
// which pixel for plain fills, pictures (mirrored too), clipped and turned quads, and glyphs.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/sdl/sdl_draw_list_renderer.h"
#include "platform/sdl/sdl_font_source.h"
#include <SDL_image.h>
#include "platform/sprite.h"

namespace {

using platform::Color;
using platform::DrawCommand;
using platform::Vec2;

// Writes an SVG picture for a test, one file per test process (the tests of a suite run side by
// side); its path, or "" if it cannot be written.
std::string WriteSvg(const std::string& stem, const char* svg) {
  const std::string path = testing::TempDir() + "/" + stem + "-" + std::to_string(getpid()) + ".svg";
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return {};
  const bool written = std::fputs(svg, f) >= 0;
  return std::fclose(f) == 0 && written ? path : std::string();
}

struct Canvas : testing::Test {
  static constexpr int kW = 1200, kH = 800;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  platform::DrawList list;
  platform::Sprite halves;  // left half blue, right half green
  std::string path;

  void SetUp() override {
    ASSERT_EQ(SDL_setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    path = WriteSvg("halves",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><rect width=\"50\" height=\"100\" "
                    "fill=\"#0000ff\"/><rect x=\"50\" width=\"50\" height=\"100\" fill=\"#00ff00\"/></svg>");
    ASSERT_FALSE(path.empty());
    halves = platform::Sprite{"halves", path, {100, 100}, {}};
  }
  void TearDown() override {
    std::remove(path.c_str());
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // World coordinates (y up) of a rectangle's corners: bottom-left, bottom-right, top-right, top-left.
  static void Corners(float x, float y, float w, float h, Vec2 out[4]) {
    out[0] = {x, y};
    out[1] = {x + w, y};
    out[2] = {x + w, y + h};
    out[3] = {x, y + h};
  }
  // A picture command that rasterises the sprite at w × h.
  static DrawCommand PictureOf(const platform::Sprite& sprite, int w, int h) {
    DrawCommand picture;
    picture.kind = DrawCommand::Kind::Picture;
    picture.sprite = &sprite;
    picture.rasterWidth = w;
    picture.rasterHeight = h;
    return picture;
  }
  // The pixel at window coordinates (top-left origin) as 0xRRGGBB.
  Uint32 Pixel(int x, int y) const {
    return static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x] & 0xFFFFFF;
  }
  // Every pixel of the target, as 0xRRGGBB, row by row.
  std::vector<Uint32> Shown() const {
    std::vector<Uint32> pixels(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) pixels[static_cast<size_t>(y) * kW + x] = Pixel(x, y);
    return pixels;
  }
  void Draw(platform::sdl::SdlFontSource* font = nullptr) {
    platform::sdl::SdlDrawListRenderer drawer(renderer, font, nullptr);
    drawer.Draw(list);
    SDL_RenderPresent(renderer);
  }
};

TEST_F(Canvas, AFillCoversItsRectangleAndNothingElse) {
  platform::DrawListBuilder out(list, {kW, kH});
  Vec2 c[4];
  Corners(100, 700, 200, 50, c);  // window rows 50..100
  DrawCommand solid;
  out.Quad(solid, c, Color::Hex(0xFF0000));
  Draw();
  EXPECT_EQ(Pixel(150, 75), 0xFF0000u);
  EXPECT_EQ(Pixel(100, 50), 0xFF0000u);
  EXPECT_EQ(Pixel(299, 99), 0xFF0000u);
  EXPECT_EQ(Pixel(300, 75), 0x000000u);
  EXPECT_EQ(Pixel(150, 100), 0x000000u);
}

TEST_F(Canvas, APictureFillsItsRectangleAndAMirroredOneIsFlipped) {
  platform::DrawListBuilder out(list, {kW, kH});
  const DrawCommand picture = PictureOf(halves, 200, 100);
  Vec2 c[4];
  Corners(0, 700, 200, 100, c);
  out.Quad(picture, c, Color::White());
  Corners(400, 700, 200, 100, c);
  out.Quad(picture, c, Color::White(), platform::Rect{1, 0, -1, 1});  // u runs right to left
  Draw();
  EXPECT_EQ(Pixel(10, 50), 0x0000FFu);
  EXPECT_EQ(Pixel(190, 50), 0x00FF00u);
  EXPECT_EQ(Pixel(410, 50), 0x00FF00u);
  EXPECT_EQ(Pixel(590, 50), 0x0000FFu);
}

TEST_F(Canvas, AClippedQuadStaysInsideItsClip) {
  platform::DrawListBuilder out(list, {kW, kH});
  out.PushClip(platform::Rect{100, 600, 100, 100});  // world: x 100..200, y 600..700 → window rows 100..200
  Vec2 c[4];
  Corners(0, 500, 400, 300, c);
  out.Quad(DrawCommand{}, c, Color::Hex(0x00FFFF));
  out.PopClip();
  Draw();
  EXPECT_EQ(Pixel(150, 150), 0x00FFFFu);
  EXPECT_EQ(Pixel(50, 150), 0x000000u);
  EXPECT_EQ(Pixel(250, 150), 0x000000u);
  EXPECT_EQ(Pixel(150, 250), 0x000000u);
}

TEST_F(Canvas, ALargeTurnedPictureIsDrawnWhole) {
  platform::DrawListBuilder out(list, {kW, kH});
  const DrawCommand picture = PictureOf(halves, 700, 700);
  // A 700 px square turned by 30 degrees about the window's centre.
  const float a = 30.0f * 3.14159265f / 180.0f, cx = 600, cy = 400, r = 350;
  const Vec2 local[4] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
  Vec2 c[4];
  for (int i = 0; i < 4; ++i)
    c[i] = {cx + local[i].x * std::cos(a) - local[i].y * std::sin(a), cy + local[i].x * std::sin(a) + local[i].y * std::cos(a)};
  out.Quad(picture, c, Color::White());
  Draw();
  // Left of the centre along the picture's own x axis is blue, right of it green.
  EXPECT_EQ(Pixel(600 - 150, 400 + 87), 0x0000FFu);  // window y grows downwards
  EXPECT_EQ(Pixel(600 + 150, 400 - 87), 0x00FF00u);
  EXPECT_EQ(Pixel(5, 5), 0x000000u);
}

TEST_F(Canvas, GlyphsComeFromTheFontAtlas) {
  platform::sdl::SdlFontSource font;
  ASSERT_TRUE(font.Open(NUMBERPATH_ASSETS_DIR, nullptr));
  platform::DrawListBuilder out(list, {kW, kH});
  DrawCommand glyphs;
  glyphs.kind = DrawCommand::Kind::Glyphs;
  glyphs.fontPixelSize = 96;
  float pen = 100;
  const float baseline = 400;
  int inked = 0;
  for (char32_t ch : std::u32string(U"İş")) {
    platform::GlyphInfo g = font.Glyph(ch, 96, false);
    ASSERT_TRUE(g.visible);
    Vec2 c[4];
    Corners(pen + g.minX, baseline + g.minY, g.maxX - g.minX, g.maxY - g.minY, c);
    out.Quad(glyphs, c, Color::White(), platform::Rect{g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0});
    pen += g.advance;
  }
  Draw(&font);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) inked += Pixel(x, y) != 0;
  EXPECT_GT(inked, 500);
  // The stem of the capital İ is inked where the pen put it, just above the baseline.
  EXPECT_NE(Pixel(static_cast<int>(100 + font.Glyph(U'İ', 96, false).advance / 2), kH - 400 - 30), 0u);
}

// Given its own surface, the software renderer blends glyphs from the atlas's alpha itself: the
// text must look as the atlas texture's tinted copies do, dark, tinted and see-through, clipped,
// in an atlas that grows as glyphs come, and with the glyphs read back from the disk.
TEST_F(Canvas, GlyphsBlendedFromTheAtlasAlphaLookAsTheTexturesCopies) {
  const std::string folder = testing::TempDir() + "/glyph-alpha-" + std::to_string(getpid());
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  auto text = [&](platform::sdl::SdlFontSource& font) {
    platform::DrawList out;
    platform::DrawListBuilder b(out, {kW, kH});
    Vec2 all[4];
    Corners(0, 0, kW, kH, all);
    b.Quad(DrawCommand{}, all, Color::Hex(0xF4E9D8));
    auto line = [&](const std::u32string& s, int size, float x, float baseline, Color colour) {
      DrawCommand glyphs;
      glyphs.kind = DrawCommand::Kind::Glyphs;
      glyphs.fontPixelSize = size;
      float pen = x;
      for (char32_t ch : s) {
        const platform::GlyphInfo g = font.Glyph(ch, size, false);
        if (g.visible) {
          Vec2 c[4];
          Corners(pen + g.minX, baseline + g.minY, g.maxX - g.minX, g.maxY - g.minY, c);
          b.Quad(glyphs, c, colour, platform::Rect{g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0});
        }
        pen += g.advance;
      }
    };
    line(U"Sayı Yolu: İş Çağ Öğün", 40, 40, 700, Color::Hex(0x2B2D42));
    line(U"Toplama 7 + 5 = 12", 40, 40, 620, Color(0.9f, 0.4f, 0.3f, 0.6f));
    b.PushClip(platform::Rect{60, 480, 300, 40});
    line(U"Çıkarma ve bölme, çarpma ve karşılaştırma", 40, 40, 500, Color::Hex(0x1D3557));
    b.PopClip();
    // Enough letters at one size for its atlas to grow while they come.
    line(U"ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", 90, 20, 300, Color::Hex(0x457B9D));
    line(U"abcçdefgğhıijklmnoöprsştuüvyz0123456789", 90, 20, 150, Color::Hex(0x6D597A));
    return out;
  };
  std::vector<Uint32> drawn[3];
  for (int run = 0; run < 3; ++run) {
    // A texture's copies; blended from the alpha, rendered; the same, read back from the disk.
    platform::sdl::SdlFontSource font;
    ASSERT_TRUE(font.Open(NUMBERPATH_ASSETS_DIR, nullptr));
    if (run > 0) font.SetDiskCache(folder);
    list = text(font);
    {
      platform::sdl::SdlDrawListRenderer drawer(renderer, &font, nullptr, run > 0 ? target : nullptr);
      drawer.Draw(list);
    }
    if (run == 2) {
      EXPECT_FALSE(font.OpenedAFace()) << "every glyph came from the disk";
    }
    drawn[run] = Shown();
  }
  int largest = 0, inked = 0;
  for (size_t i = 0; i < drawn[0].size(); ++i) {
    inked += drawn[0][i] != 0xF4E9D8u;
    for (int shift = 0; shift < 24; shift += 8)
      largest = std::max(largest, std::abs(static_cast<int>((drawn[0][i] >> shift) & 0xFF) - static_cast<int>((drawn[1][i] >> shift) & 0xFF)));
  }
  EXPECT_GT(inked, 20000);
  EXPECT_LE(largest, 2);
  EXPECT_TRUE(drawn[2] == drawn[1]);
  // The clipped line is inked inside its clip and leaves the background beside it.
  int insideClip = 0, besideClip = 0;
  for (int y = kH - 520; y < kH - 480; ++y)
    for (int x = 40; x < 900; ++x) (x < 360 ? insideClip : besideClip) += drawn[1][static_cast<size_t>(y) * kW + x] != 0xF4E9D8u;
  EXPECT_GT(insideClip, 500);
  EXPECT_EQ(besideClip, 0);
  std::filesystem::remove_all(folder, ec);
}

TEST_F(Canvas, AWholePictureAPixelLargerThanItsRasterIsDrawnTexelForPixel) {
  platform::DrawListBuilder out(list, {kW, kH});
  const DrawCommand picture = PictureOf(halves, 200, 100);
  Vec2 c[4];
  Corners(0, 699, 201, 101, c);  // the edges round a pixel wider and taller than the raster
  out.Quad(picture, c, Color::White());
  Draw();
  // A sharp edge between the halves, not a blend stretched over it.
  EXPECT_EQ(Pixel(99, 50), 0x0000FFu);
  EXPECT_EQ(Pixel(100, 50), 0x00FF00u);
  EXPECT_EQ(Pixel(199, 99), 0x00FF00u);
}

// Curved text on the software renderer is drawn from a picture of its own once its look has
// stayed: the picture shows what the sheared glyphs show, comes back from the disk the same, and
// a label that keeps changing is drawn as it is, never kept.
TEST_F(Canvas, CurvedTextKeptAsAPictureLooksAsItsGlyphsDo) {
  platform::sdl::SdlFontSource font;
  ASSERT_TRUE(font.Open(NUMBERPATH_ASSETS_DIR, nullptr));
  const std::string folder = testing::TempDir() + "/curved-" + std::to_string(getpid());
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  // "Sayı Yolu" along a curve: each glyph's left and right edges raised by different amounts.
  auto label = [&](float lift) {
    platform::DrawList out;
    platform::DrawListBuilder b(out, {kW, kH});
    DrawCommand glyphs;
    glyphs.kind = DrawCommand::Kind::Glyphs;
    glyphs.fontPixelSize = 80;
    glyphs.bold = true;
    float pen = 150;
    for (char32_t ch : std::u32string(U"Sayı Yolu")) {
      const platform::GlyphInfo g = font.Glyph(ch, 80, true);
      if (g.visible) {
        auto rise = [&](float x) { return lift * std::sin((x - 150.0f) / 300.0f); };
        const float left = pen + g.minX, right = pen + g.maxX, bottom = 400 + g.minY, top = 400 + g.maxY;
        const Vec2 c[4] = {{left, bottom + rise(left)}, {right, bottom + rise(right)}, {right, top + rise(right)},
                           {left, top + rise(left)}};
        b.Quad(glyphs, c, Color::Hex(0xE5704A), platform::Rect{g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0});
      }
      pen += g.advance;
    }
    return out;
  };
  const platform::DrawList curved = label(60), nothing;
  // Kept as a texture, or as spans that the renderer blends into its own surface.
  for (bool spans : {false, true}) {
    SCOPED_TRACE(spans ? "spans" : "a texture");
    std::filesystem::remove_all(folder, ec);
    // Seen first in a later frame: drawn glyph by glyph, the reference.
    std::vector<Uint32> direct;
    {
      platform::sdl::SdlDrawListRenderer drawer(renderer, &font, nullptr, spans ? target : nullptr);
      drawer.Draw(nothing);
      drawer.Draw(curved);
      direct = Shown();
      EXPECT_EQ(drawer.TextRasters().Count(), 0u);
    }
    std::vector<Uint32> kept[2];
    for (int start = 0; start < 2; ++start) {
      platform::sdl::SdlDrawListRenderer drawer(renderer, &font, nullptr, spans ? target : nullptr);
      drawer.TextRasters().SetDiskFolder(folder);
      drawer.Draw(curved);
      EXPECT_EQ(drawer.TextRasters().Count(), 1u);
      kept[start] = Shown();
    }
    int largest = 0, inked = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
      inked += direct[i] != 0;
      for (int shift = 0; shift < 24; shift += 8)
        largest = std::max(largest, std::abs(static_cast<int>((direct[i] >> shift) & 0xFF) - static_cast<int>((kept[0][i] >> shift) & 0xFF)));
    }
    EXPECT_GT(inked, 2000);
    EXPECT_LE(largest, 2);
    EXPECT_TRUE(kept[1] == kept[0]) << "read back from the disk";
    {
      // A label whose curve moves every frame is not kept.
      platform::sdl::SdlDrawListRenderer drawer(renderer, &font, nullptr, spans ? target : nullptr);
      drawer.Draw(nothing);
      for (int frame = 1; frame <= 4; ++frame) drawer.Draw(label(10.0f * frame));
      EXPECT_EQ(drawer.TextRasters().Count(), 0u);
    }
  }
  std::filesystem::remove_all(folder, ec);
}

// A card drawn sliced: a rounded frame whose edges and centre are flat along the way they
// stretch. The renderer draws those pieces as fills; SDL's own stretched, tinted, blended copy of
// the same slices is the reference they must match.
struct SlicedCanvas : Canvas {
  static constexpr int kSide = 100, kBorder = 30;
  platform::Sprite card, field;
  std::string cardPath, fieldPath;
  std::string cacheFolder;

  void SetUp() override {
    Canvas::SetUp();
    cacheFolder = testing::TempDir() + "/card-cache-" + std::to_string(getpid());
    card = Sliced("card",
                  "<rect x=\"4\" y=\"8\" width=\"92\" height=\"90\" rx=\"22\" fill=\"#1a3366\" opacity=\"0.4\"/>"
                  "<rect x=\"4\" y=\"3\" width=\"92\" height=\"90\" rx=\"22\" fill=\"#ffffff\" stroke=\"#cc6633\" "
                  "stroke-width=\"5\"/>",
                  cardPath);
    // A field with a gentle gradient down it: the rows of its centre are each of one colour, its
    // sides are not flat down.
    field = Sliced("field",
                   "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
                   "stop-color=\"#eef5ff\"/><stop offset=\"1\" stop-color=\"#dceaff\"/></linearGradient></defs><rect x=\"3\" "
                   "y=\"3\" width=\"94\" height=\"94\" rx=\"26\" fill=\"url(#g)\" stroke=\"#8db8ff\" stroke-width=\"4\"/>",
                   fieldPath);
  }
  // A sliced picture of kSide a side, its slices kBorder wide, drawn by `body`; written to `path`.
  platform::Sprite Sliced(const char* name, const std::string& body, std::string& path) {
    path = WriteSvg(name, ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" data-slice=\"30 30 30 30\">" +
                           body + "</svg>").c_str());
    EXPECT_FALSE(path.empty());
    return platform::Sprite{name, path, {kSide, kSide}, {kBorder, kBorder, kBorder, kBorder}};
  }
  void TearDown() override {
    std::remove(cardPath.c_str());
    std::remove(fieldPath.c_str());
    std::error_code ec;
    std::filesystem::remove_all(cacheFolder, ec);
    Canvas::TearDown();
  }
  // The nine slices of the card stretched over window pixels [x, x + w) × [y, y + h).
  void DrawCard(platform::DrawListBuilder& out, int x, int y, int w, int h, Color tint, const platform::Sprite* sliced = nullptr) {
    const DrawCommand picture = PictureOf(sliced ? *sliced : card, kSide, kSide);
    const float b = kBorder, t = static_cast<float>(kBorder) / kSide;
    const float xs[4] = {static_cast<float>(x), x + b, x + w - b, static_cast<float>(x + w)};
    const float ys[4] = {static_cast<float>(y), y + b, y + h - b, static_cast<float>(y + h)};
    const float us[4] = {0, t, 1 - t, 1};
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        Vec2 c[4];
        Corners(xs[column], kH - ys[row + 1], xs[column + 1] - xs[column], ys[row + 1] - ys[row], c);
        out.Quad(picture, c, tint, platform::Rect{us[column], us[row], us[column + 1] - us[column], us[row + 1] - us[row]});
      }
  }
  // The same with SDL's nearest-texel copies of the slices, onto a surface of its own.
  SDL_Surface* Reference(int x, int y, int w, int h, Color tint, Uint32 background, const platform::Sprite* sliced = nullptr) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, (background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF, 255);
    SDL_RenderFillRect(r, nullptr);
    FILE* f = std::fopen((sliced ? sliced->path : cardPath).c_str(), "rb");
    std::string svg(4096, '\0');
    svg.resize(std::fread(svg.data(), 1, svg.size(), f));
    std::fclose(f);
    std::string sized = platform::sdl::SizedSvgText(svg, kSide, kSide);
    SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, kSide, kSide);
    SDL_RWclose(rw);
    SDL_Texture* texture = raster ? SDL_CreateTextureFromSurface(r, raster) : nullptr;
    if (raster) SDL_FreeSurface(raster);
    if (texture) {
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      auto channel = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
      SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
      SDL_SetTextureAlphaMod(texture, channel(tint.a));
      const int xs[4] = {x, x + kBorder, x + w - kBorder, x + w}, ys[4] = {y, y + kBorder, y + h - kBorder, y + h};
      const int ts[4] = {0, kBorder, kSide - kBorder, kSide};
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
          const SDL_Rect from{ts[column], ts[row], ts[column + 1] - ts[column], ts[row + 1] - ts[row]};
          const SDL_Rect to{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
          SDL_RenderCopy(r, texture, &from, &to);
        }
      SDL_DestroyTexture(texture);
    }
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    return surface;
  }
  // The largest difference of one colour channel between the target and `reference`.
  int LargestDifference(const SDL_Surface* reference) const {
    int largest = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Uint32 a = Pixel(x, y), b = static_cast<const Uint32*>(reference->pixels)[y * reference->pitch / 4 + x] & 0xFFFFFF;
        for (int shift = 0; shift < 24; shift += 8) {
          const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
          largest = d > largest ? d : largest;
        }
      }
    return largest;
  }
};

TEST_F(SlicedCanvas, StretchedSlicesLookTheSameAsStretchedCopies) {
  struct Case {
    int x, y, w, h;
    Color tint;
    const platform::Sprite* sliced;
  };
  const Case cases[] = {
      {100, 100, 400, 260, Color::White(), nullptr},
      {40, 420, 700, 300, Color(1.0f, 0.85f, 0.7f, 1.0f), nullptr},   // tinted, as the menu's cards are
      {800, 80, 300, 600, Color(0.6f, 0.9f, 1.0f, 0.75f), nullptr},  // tinted and see-through
      {200, 150, 620, 240, Color::White(), &field},                   // a gradient down it
  };
  const Uint32 background = 0x6090C0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    for (bool fromDisk : {false, true}) {
      SCOPED_TRACE(fromDisk ? "read back from the disk" : "rasterised");
      list = platform::DrawList{};
      platform::DrawListBuilder out(list, {kW, kH});
      Vec2 all[4];
      Corners(0, 0, kW, kH, all);
      out.Quad(DrawCommand{}, all, Color::Hex(background));
      DrawCard(out, c.x, c.y, c.w, c.h, c.tint, c.sliced);
      platform::sdl::SdlDrawListRenderer drawer(renderer, nullptr, nullptr);
      drawer.Sprites().SetDiskCache(cacheFolder);
      drawer.Draw(list);
      SDL_RenderPresent(renderer);
      SDL_Surface* reference = Reference(c.x, c.y, c.w, c.h, c.tint, background, c.sliced);
      EXPECT_LE(LargestDifference(reference), 2);
      // The centre is the card's white, tinted, over the background.
      const int cx = c.x + c.w / 2, cy = c.y + c.h / 2;
      EXPECT_EQ(Pixel(cx, cy), static_cast<const Uint32*>(reference->pixels)[cy * reference->pitch / 4 + cx] & 0xFFFFFF);
      SDL_FreeSurface(reference);
    }
  }
}

// On the window's software renderer a backdrop is kept as runs of pixels (or, read back from the
// disk, in the window's own format): rasterised or read back, it must show exactly what a plain
// texture shows on a renderer of a surface: whole, tinted and see-through, mirrored (from a
// texture made of its runs).
TEST_F(SlicedCanvas, AnOpaqueBackdropReadBackFromTheDiskShowsTheSamePixels) {
  const std::string drawnPath =
      WriteSvg("backdrop", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 480\"><rect width=\"640\" "
                           "height=\"480\" fill=\"#e7f5ff\"/><circle cx=\"320\" cy=\"240\" r=\"150\" fill=\"#ffcc66\"/></svg>");
  ASSERT_FALSE(drawnPath.empty());
  struct Case {
    const char* name;
    platform::Sprite sprite;
    int w, h;
    Color tint;
    bool mirrored;
  };
  const std::string menu = std::string(NUMBERPATH_ASSETS_DIR) + "/menu_bg.svg";
  const Case cases[] = {
      {"drawn", {"backdrop", drawnPath, {640, 480}, {}}, 640, 480, Color::White(), false},
      {"tinted", {"backdrop", drawnPath, {640, 480}, {}}, 640, 480, Color(0.9f, 0.7f, 1.0f, 0.6f), false},
      {"mirrored", {"backdrop", drawnPath, {640, 480}, {}}, 640, 480, Color::White(), true},
      {"the menu's", {"menu_bg", menu, {1920, 1080}, {}}, 1920, 1080, Color::White(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    std::filesystem::remove_all(cacheFolder, ec);
    SDL_Window* window = SDL_CreateWindow("backdrop", 0, 0, c.w + 160, c.h + 120, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* windowRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(windowRenderer, nullptr) << SDL_GetError();
    const int ww = c.w + 160, wh = c.h + 120;
    // A surface of the window's format, with a renderer of its own: textures only.
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, ww, wh, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* plainRenderer = SDL_CreateSoftwareRenderer(plain);
    ASSERT_NE(plainRenderer, nullptr);
    // Rasterised, read back, read back from a file of runs cut short, and the plain texture.
    constexpr int kPlain = 3;
    std::vector<Uint32> shown[4];
    for (int start = 0; start < 4; ++start) {
      SDL_Renderer* target = start < kPlain ? windowRenderer : plainRenderer;
      if (start == 2) {
        for (const auto& file : std::filesystem::directory_iterator(cacheFolder))
          if (file.path().extension() == ".runs") std::filesystem::resize_file(file.path(), file.file_size() / 2);
      }
      list = platform::DrawList{};
      platform::DrawListBuilder out(list, {static_cast<float>(ww), static_cast<float>(wh)});
      Vec2 all[4], corners[4];
      Corners(0, 0, static_cast<float>(ww), static_cast<float>(wh), all);
      out.Quad(DrawCommand{}, all, Color::Hex(0x336699));
      Corners(80, 60, static_cast<float>(c.w), static_cast<float>(c.h), corners);
      out.Quad(PictureOf(c.sprite, c.w, c.h), corners, c.tint, c.mirrored ? platform::Rect{1, 0, -1, 1} : platform::Rect{0, 0, 1, 1});
      platform::sdl::SdlDrawListRenderer drawer(target, nullptr, nullptr);
      if (start < kPlain) drawer.Sprites().SetDiskCache(cacheFolder);
      drawer.Draw(list);
      shown[start].assign(static_cast<size_t>(ww) * wh, 0);
      ASSERT_EQ(SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_ARGB8888, shown[start].data(), ww * 4), 0);
      for (Uint32& p : shown[start]) p &= 0xFFFFFF;
    }
    if (c.sprite.name == "backdrop" && !c.mirrored && c.tint == Color::White()) {
      EXPECT_EQ(shown[0][static_cast<size_t>(300) * ww + 400], 0xFFCC66u);  // the circle's centre
      EXPECT_EQ(shown[0][static_cast<size_t>(70) * ww + 90], 0xE7F5FFu);
      EXPECT_EQ(shown[0][static_cast<size_t>(10) * ww + 10], 0x336699u);  // beside the picture
    }
    for (int start = 0; start < kPlain; ++start) {
      SCOPED_TRACE(start == 0 ? "rasterised" : start == 1 ? "read back from the disk" : "its file cut short");
      size_t differing = 0;
      for (size_t i = 0; i < shown[kPlain].size(); ++i) differing += shown[start][i] != shown[kPlain][i];
      EXPECT_EQ(differing, 0u);
    }
    SDL_DestroyRenderer(plainRenderer);
    SDL_FreeSurface(plain);
    SDL_DestroyRenderer(windowRenderer);
    SDL_DestroyWindow(window);
  }
  std::remove(drawnPath.c_str());
}

// A backdrop of runs that covers the whole window paints every pixel, so the window is not
// cleared first; one that falls a column short is, and nothing of the last frame shows beside it.
TEST_F(SlicedCanvas, ABackdropOverTheWholeWindowLeavesNothingOfTheLastFrame) {
  const std::string drawnPath =
      WriteSvg("cover", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 480\"><rect width=\"640\" "
                        "height=\"480\" fill=\"#e7f5ff\"/><circle cx=\"320\" cy=\"240\" r=\"150\" fill=\"#ffcc66\"/></svg>");
  ASSERT_FALSE(drawnPath.empty());
  const platform::Sprite backdrop{"cover", drawnPath, {640, 480}, {}};
  constexpr int kWw = 640, kWh = 480;
  SDL_Window* window = SDL_CreateWindow("cover", 0, 0, kWw, kWh, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* windowRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(windowRenderer, nullptr) << SDL_GetError();
  platform::sdl::SdlDrawListRenderer drawer(windowRenderer, nullptr, nullptr);
  auto frame = [&](bool red, int rasterWidth) {
    list = platform::DrawList{};
    platform::DrawListBuilder out(list, {kWw, kWh});
    Vec2 c[4];
    Corners(0, 0, red ? kWw : static_cast<float>(rasterWidth), kWh, c);
    out.Quad(red ? DrawCommand{} : PictureOf(backdrop, rasterWidth, kWh), c, red ? Color::Hex(0xFF0000) : Color::White());
    drawer.Draw(list);
    std::vector<Uint32> shown(static_cast<size_t>(kWw) * kWh, 0);
    EXPECT_EQ(SDL_RenderReadPixels(windowRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), kWw * 4), 0);
    for (Uint32& p : shown) p &= 0xFFFFFF;
    return shown;
  };
  frame(true, kWw);
  const std::vector<Uint32> whole = frame(false, kWw);
  ASSERT_NE(drawer.Sprites().Runs(backdrop, kWw, kWh), nullptr) << "the backdrop is kept as runs";
  EXPECT_EQ(std::count(whole.begin(), whole.end(), 0xFF0000u), 0);
  EXPECT_EQ(whole[static_cast<size_t>(240) * kWw + 320], 0xFFCC66u);
  EXPECT_EQ(whole[static_cast<size_t>(5) * kWw + 635], 0xE7F5FFu);
  frame(true, kWw);
  const std::vector<Uint32> narrower = frame(false, kWw - 1);
  EXPECT_EQ(std::count(narrower.begin(), narrower.end(), 0xFF0000u), 0);
  EXPECT_EQ(narrower[static_cast<size_t>(100) * kWw + kWw - 1], 0x000000u);
  EXPECT_EQ(narrower[static_cast<size_t>(100) * kWw + kWw - 2], 0xE7F5FFu);
  SDL_DestroyRenderer(windowRenderer);
  SDL_DestroyWindow(window);
  std::remove(drawnPath.c_str());
}

// On the software renderer a see-through picture is kept as spans of the pixels that show and
// blended into the renderer's pixels by the game: into a surface of its own (screenshots) and a
// window. Whole, tinted, see-through, clipped, partly off the target, mirrored or stretched (from
// a texture made of its spans), sliced, rasterised or read back from the disk (from a file of
// spans cut short too), it must look as SDL's copies of a plain texture look.
TEST_F(SlicedCanvas, ASeeThroughPictureDrawnFromItsSpansLooksAsSdlCopiesIt) {
  const std::string badgePath = WriteSvg(
      "badge",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 120 90\"><ellipse cx=\"60\" cy=\"48\" rx=\"56\" ry=\"40\" "
      "fill=\"#1a3366\" opacity=\"0.35\"/><circle cx=\"60\" cy=\"42\" r=\"36\" fill=\"#ffcc33\" stroke=\"#cc6633\" "
      "stroke-width=\"4\"/><rect x=\"40\" y=\"30\" width=\"40\" height=\"18\" rx=\"6\" fill=\"#e63946\"/></svg>");
  ASSERT_FALSE(badgePath.empty());
  const platform::Sprite badge{"badge", badgePath, {120, 90}, {}};
  struct Case {
    const char* name;
    float x, y, w, h;  // window pixels, top-left origin
    Color tint;
    platform::Rect uv;
    bool clipped;
  };
  const Case cases[] = {
      {"whole", 100, 80, 240, 180, Color::White(), {0, 0, 1, 1}, false},
      {"tinted", 400, 80, 240, 180, Color(1.0f, 0.8f, 0.6f, 1.0f), {0, 0, 1, 1}, false},
      {"see-through", 700, 80, 240, 180, Color(0.9f, 1.0f, 0.7f, 0.55f), {0, 0, 1, 1}, false},
      {"clipped", 100, 400, 240, 180, Color::White(), {0, 0, 1, 1}, true},
      {"off the left edge", -90, 420, 240, 180, Color::White(), {0, 0, 1, 1}, false},
      {"mirrored", 400, 400, 240, 180, Color::White(), {1, 0, -1, 1}, false},
      {"stretched", 700, 380, 330, 250, Color(1.0f, 1.0f, 1.0f, 0.8f), {0, 0, 1, 1}, false},
  };
  const Uint32 background = 0x6090C0;
  auto drawAll = [&](platform::DrawList& into, int w, int h) {
    platform::DrawListBuilder out(into, {static_cast<float>(w), static_cast<float>(h)});
    Vec2 all[4];
    Corners(0, 0, static_cast<float>(w), static_cast<float>(h), all);
    out.Quad(DrawCommand{}, all, Color::Hex(background));
    for (const Case& c : cases) {
      if (c.clipped) out.PushClip(platform::Rect{c.x + 30, h - c.y - 120, 150, 80});
      Vec2 corners[4];
      Corners(c.x, static_cast<float>(h) - c.y - c.h, c.w, c.h, corners);
      out.Quad(PictureOf(badge, 240, 180), corners, c.tint, c.uv);
      if (c.clipped) out.PopClip();
    }
    DrawCard(out, 100, 650, 500, 120, Color(1.0f, 0.85f, 0.7f, 1.0f));  // sliced: corners from spans, the rest as fills
    DrawCard(out, 700, 640, 420, 140, Color::White(), &field);
    // Turned, as the owl tilts its head: triangles from a texture made of the spans, between
    // quads the spans draw (one command).
    {
      const float a = 0.2f, cx = 1040, cy = static_cast<float>(h) - 600;
      const Vec2 local[4] = {{-120, -90}, {120, -90}, {120, 90}, {-120, 90}};
      Vec2 turned[4], beside[4];
      for (int i = 0; i < 4; ++i)
        turned[i] = {cx + local[i].x * std::cos(a) - local[i].y * std::sin(a), cy + local[i].x * std::sin(a) + local[i].y * std::cos(a)};
      const DrawCommand picture = PictureOf(badge, 240, 180);
      Corners(870, static_cast<float>(h) - 290, 240, 180, beside);
      out.Quad(picture, beside, Color::White());
      out.Quad(picture, turned, Color::White());
      Corners(600, static_cast<float>(h) - 290, 240, 180, beside);
      out.Quad(picture, beside, Color(1.0f, 1.0f, 1.0f, 0.7f));
    }
    // A see-through fill over part of it all, as the settings panel dims the menu.
    Vec2 dim[4];
    Corners(300, static_cast<float>(h) - 700, 700, 380, dim);
    out.Quad(DrawCommand{}, dim, Color(0.17f, 0.12f, 0.08f, 0.45f));
  };
  // The reference: textures only, on a renderer that was not given its surface.
  list = platform::DrawList{};
  drawAll(list, kW, kH);
  { Draw(); }
  SDL_Surface* reference = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(reference, nullptr);
  auto differenceFrom = [&](const std::vector<Uint32>& shown, int w) {
    int largest = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Uint32 a = shown[static_cast<size_t>(y) * w + x], b = static_cast<const Uint32*>(reference->pixels)[y * reference->pitch / 4 + x];
        for (int shift = 0; shift < 24; shift += 8)
          largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      }
    return largest;
  };
  SDL_Window* window = SDL_CreateWindow("spans", 0, 0, kW, kH, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* windowRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(windowRenderer, nullptr) << SDL_GetError();
  for (bool onWindow : {false, true}) {
    SCOPED_TRACE(onWindow ? "a window" : "a surface of its own");
    std::error_code ec;
    std::filesystem::remove_all(cacheFolder, ec);
    std::vector<Uint32> shown[3];
    for (int start = 0; start < 3; ++start) {
      SCOPED_TRACE(start == 0 ? "rasterised" : start == 1 ? "read back from the disk" : "its file of spans cut short");
      if (start == 2)
        for (const auto& file : std::filesystem::directory_iterator(cacheFolder))
          if (file.path().extension() == ".spans") std::filesystem::resize_file(file.path(), file.file_size() - 7);
      SDL_Renderer* r = onWindow ? windowRenderer : renderer;
      platform::sdl::SdlDrawListRenderer drawer(r, nullptr, nullptr, onWindow ? nullptr : target);
      drawer.Sprites().SetDiskCache(cacheFolder);
      drawer.Draw(list);
      shown[start].assign(static_cast<size_t>(kW) * kH, 0);
      ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shown[start].data(), kW * 4), 0);
      EXPECT_LE(differenceFrom(shown[start], kW), 2);
      if (start > 0) {
        EXPECT_TRUE(shown[start] == shown[0]);
      }
      size_t spansFiles = 0, bandFiles = 0;
      for (const auto& file : std::filesystem::directory_iterator(cacheFolder)) {
        spansFiles += file.path().extension() == ".spans";
        bandFiles += file.path().extension() == ".band";
      }
      EXPECT_EQ(spansFiles, 3u);  // the badge and the two cards, in place of their bands
      EXPECT_EQ(bandFiles, 0u);
    }
    // The badge's middle is its red bar; beside it, the background.
    EXPECT_EQ(shown[0][static_cast<size_t>(80 + 78) * kW + 100 + 120] & 0xFFFFFF, 0xE63946u);
    EXPECT_EQ(shown[0][static_cast<size_t>(40) * kW + 40] & 0xFFFFFF, background);
  }
  SDL_DestroyRenderer(windowRenderer);
  SDL_DestroyWindow(window);
  SDL_FreeSurface(reference);
  std::remove(badgePath.c_str());
}

}  // namespace
