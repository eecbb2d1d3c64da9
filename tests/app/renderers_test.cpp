// The two renderers of the draw list side by side: the texture renderer on an accelerated SDL
// renderer and the pixman compositor must show the same pixels, within a step of rounding, for
// every kind of quad the game draws; and the compositor, which draws again only what changed,
// must leave the same pixels as drawing the whole frame anew.
//
// The texture renderer runs on SDL's offscreen video driver, whose GL is Mesa's llvmpipe through
// EGL: the real GL path of a desktop GPU and of the browser's WebGL, with no display. (SDL's own
// software renderer cannot stand in: it does not blend premultiplied pixels.)

#include <gtest/gtest.h>

#include <SDL.h>
#include <pixman.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/sdl/cache_folder.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/pixman_compositor.h"
#include "platform/sdl/pixman_renderer.h"
#include "platform/sdl/sdl_font_source.h"
#include "platform/sdl/texture_renderer.h"
#include "platform/sprite.h"
#include "tests/app/picture_difference.h"

namespace {

using platform::Color;
using platform::DrawCommand;
using platform::Vec2;

constexpr int kW = 640, kH = 400;

// Mesa's GL keeps a few blocks it made at start-up past the end of the process; they are not
// the game's, so the leak checker leaves out what is allocated while one of these lives.
struct DriverLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  DriverLeaksIgnored() { __lsan_disable(); }
  ~DriverLeaksIgnored() { __lsan_enable(); }
#endif
};

std::string WriteSvg(const std::string& stem, const std::string& svg) {
  const std::string path = testing::TempDir() + "/" + stem + "-" + std::to_string(getpid()) + ".svg";
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return {};
  const bool written = std::fputs(svg.c_str(), f) >= 0;
  return std::fclose(f) == 0 && written ? path : std::string();
}

// World corners (y up) of a rectangle given in window pixels (top-left origin).
void Box(float x, float y, float w, float h, Vec2 out[4]) {
  const float bottom = static_cast<float>(kH) - y - h;
  out[0] = {x, bottom};
  out[1] = {x + w, bottom};
  out[2] = {x + w, bottom + h};
  out[3] = {x, bottom + h};
}

DrawCommand PictureOf(const platform::Sprite& sprite, int w, int h) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Picture;
  c.sprite = &sprite;
  c.rasterWidth = w;
  c.rasterHeight = h;
  return c;
}

struct Renderers : testing::Test {
  SDL_Window* window = nullptr;
  platform::sdl::SdlFontSource font;
  platform::Sprite badge, card, gradient;
  std::string badgePath, cardPath, gradientPath;

  void SetUp() override {
    ASSERT_EQ(SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1), 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    [[maybe_unused]] DriverLeaksIgnored driver;
    window = SDL_CreateWindow("renderers", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_TRUE(font.Open(NUMBERPATH_ASSETS_DIR, nullptr));
    badgePath = WriteSvg("badge",
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 120 90\"><ellipse cx=\"60\" cy=\"48\" rx=\"56\" "
                         "ry=\"40\" fill=\"#1a3366\" opacity=\"0.35\"/><circle cx=\"60\" cy=\"42\" r=\"36\" fill=\"#ffcc33\" "
                         "stroke=\"#cc6633\" stroke-width=\"4\"/><rect x=\"20\" y=\"30\" width=\"40\" height=\"18\" rx=\"6\" "
                         "fill=\"#e63946\"/></svg>");
    cardPath = WriteSvg("card",
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><rect x=\"4\" y=\"3\" width=\"92\" "
                        "height=\"90\" rx=\"22\" fill=\"#ffffff\" stroke=\"#cc6633\" stroke-width=\"5\"/></svg>");
    // Opaque to its edges, and no two columns alike.
    gradientPath = WriteSvg("gradient",
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 60 40\"><defs><linearGradient id=\"g\">"
                            "<stop offset=\"0\" stop-color=\"#204060\"/><stop offset=\"1\" stop-color=\"#c0a020\"/>"
                            "</linearGradient></defs><rect width=\"60\" height=\"40\" fill=\"url(#g)\"/></svg>");
    ASSERT_FALSE(badgePath.empty());
    ASSERT_FALSE(cardPath.empty());
    ASSERT_FALSE(gradientPath.empty());
    badge = platform::Sprite{"badge", badgePath, {120, 90}, {}};
    card = platform::Sprite{"card", cardPath, {100, 100}, {30, 30, 30, 30}};
    gradient = platform::Sprite{"gradient", gradientPath, {60, 40}, {}};
  }
  void TearDown() override {
    std::remove(badgePath.c_str());
    std::remove(cardPath.c_str());
    std::remove(gradientPath.c_str());
    [[maybe_unused]] DriverLeaksIgnored driver;
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::vector<uint32_t> Composited(const platform::DrawList& list) {
    platform::sdl::PictureCache pictures(nullptr);
    platform::sdl::PixmanRenderer renderer(kW, kH, pictures, &font);
    EXPECT_TRUE(renderer.Draw(list));
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer.ReadPixels(pixels, w, h));
    return pixels;
  }
  // The list drawn whole by the compositor alone, every quad sampled as any other: what the
  // renderer's shortcuts (drawing only what changed, nothing below what an opaque quad hides, a
  // quad of one colour filled with it) must leave, pixel for pixel.
  std::vector<uint32_t> DrawnPixelByPixel(const platform::DrawList& list) {
    platform::sdl::PictureCache pictures(nullptr);
    platform::sdl::PixmanCompositor compositor(pictures, &font);
    compositor.FillFlatQuads(false);
    std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH);
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, pixels.data(), kW * 4);
    pictures.Prepare(list);
    compositor.Draw(list, image, kW, kH, {0, 0, kW, kH});
    pixman_image_unref(image);
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    return pixels;
  }
  // How many pixels of what `renderer` shows differ from the list drawn pixel by pixel.
  size_t Differing(platform::sdl::PixmanRenderer& renderer, const platform::DrawList& list) {
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer.ReadPixels(shown, w, h));
    const std::vector<uint32_t> whole = DrawnPixelByPixel(list);
    if (shown.size() != whole.size()) return whole.size();
    size_t differing = 0;
    for (size_t k = 0; k < shown.size(); ++k) differing += shown[k] != whole[k];
    return differing;
  }
  // The frames drawn one after another by one renderer, as the game draws them: each must leave
  // exactly what drawing every pixel of its list leaves.
  void ExpectEachFrameAsDrawnPixelByPixel(const std::vector<platform::DrawList>& frames) {
    platform::sdl::PictureCache pictures(nullptr);
    platform::sdl::PixmanRenderer incremental(kW, kH, pictures, &font);
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(incremental.Draw(frames[i]));
      EXPECT_EQ(Differing(incremental, frames[i]), 0u);
    }
  }
  // The texture renderer on the test's window; a DriverLeaksIgnored lives while it does.
  std::unique_ptr<platform::sdl::TextureRenderer> Textures(platform::sdl::PictureCache& pictures) {
    std::string why;
    auto renderer = platform::sdl::TextureRenderer::Create(window, pictures, &font, why);
    EXPECT_NE(renderer, nullptr) << why;
    return renderer;
  }
  std::vector<uint32_t> Textured(const platform::DrawList& list) {
    platform::sdl::PictureCache pictures(nullptr);
    [[maybe_unused]] DriverLeaksIgnored driver;
    auto renderer = Textures(pictures);
    if (!renderer) return {};
    EXPECT_TRUE(renderer->Draw(list));
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(pixels, w, h));
    EXPECT_EQ(w, kW);
    return pixels;
  }

  // A line of text along a curve (each glyph's left and right edges raised differently, as the
  // menu's title is), or straight when `lift` is 0.
  void Line(platform::DrawListBuilder& b, const std::u32string& text, int size, bool bold, float x, float baseline,
            float lift, Color colour) {
    DrawCommand glyphs;
    glyphs.kind = DrawCommand::Kind::Glyphs;
    glyphs.fontPixelSize = size;
    glyphs.bold = bold;
    float pen = x;
    const float worldBaseline = static_cast<float>(kH) - baseline;
    for (char32_t ch : text) {
      const platform::GlyphInfo g = font.Glyph(ch, size, bold);
      if (g.visible) {
        auto rise = [&](float at) { return lift * std::sin((at - x) / 150.0f); };
        const float l = pen + g.minX, r = pen + g.maxX, bottom = worldBaseline + g.minY, top = worldBaseline + g.maxY;
        const Vec2 c[4] = {{l, bottom + rise(l)}, {r, bottom + rise(r)}, {r, top + rise(r)}, {l, top + rise(l)}};
        b.Quad(glyphs, c, colour, platform::Rect{g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0});
      }
      pen += g.advance;
    }
  }

  // Every kind of quad the game draws, `shift` pixels to the right (frames that differ).
  platform::DrawList Scene(float shift = 0) {
    platform::DrawList list;
    platform::DrawListBuilder b(list, {kW, kH});
    Vec2 c[4];
    Box(0, 0, kW, kH, c);
    b.Quad(DrawCommand{}, c, Color::Hex(0x6090C0));
    const DrawCommand picture = PictureOf(badge, 120, 90);
    Box(10 + shift, 10, 120, 90, c);
    b.Quad(picture, c, Color::White());                                        // texel for pixel
    Box(140, 10, 120, 90, c);
    b.Quad(picture, c, Color::White(), platform::Rect{1, 0, -1, 1});           // mirrored
    Box(270, 10, 120, 90, c);
    b.Quad(picture, c, Color(1.0f, 0.7f, 0.5f, 1.0f));                         // tinted
    Box(400, 10, 120, 90, c);
    b.Quad(picture, c, Color(1.0f, 1.0f, 1.0f, 0.5f));                         // see-through
    Box(10, 120, 200, 130, c);
    b.Quad(PictureOf(badge, 200, 130), c, Color(0.8f, 1.0f, 0.9f, 0.8f));      // its own size, tinted and see-through
    Box(230, 120, 180, 120, c);
    b.Quad(picture, c, Color::White());                                        // stretched
    b.PushClip(platform::Rect{440, static_cast<float>(kH) - 200, 80, 80});
    Box(420, 110, 120, 90, c);
    b.Quad(picture, c, Color::White());                                        // clipped
    b.PopClip();
    {
      // Turned by 20 degrees, as the owl tilts its head.
      const float a = 0.35f, cx = 570, cy = static_cast<float>(kH) - 300;
      const Vec2 local[4] = {{-60, -45}, {60, -45}, {60, 45}, {-60, 45}};
      for (int i = 0; i < 4; ++i)
        c[i] = {cx + local[i].x * std::cos(a) - local[i].y * std::sin(a), cy + local[i].x * std::sin(a) + local[i].y * std::cos(a)};
      b.Quad(picture, c, Color::White());
    }
    Line(b, U"Sayı Yolu İş Çağ", 36, false, 20, 300, 0, Color::Hex(0x2B2D42));
    Line(b, U"Number Path", 48, true, 20, 370, 14, Color::Hex(0xE5704A));      // curved
    Box(300, 260, 200, 120, c);
    b.Quad(DrawCommand{}, c, Color(0.17f, 0.12f, 0.08f, 0.45f));               // a see-through fill
    return list;
  }
};

TEST_F(Renderers, BothDrawTheSamePicturesGlyphsAndFillsWithinRounding) {
  const platform::DrawList list = Scene();
  const std::vector<uint32_t> composited = Composited(list), textured = Textured(list);
  ASSERT_EQ(composited.size(), static_cast<size_t>(kW) * kH);
  const PictureDifference d = ComparePictures(composited, textured, 24);
  EXPECT_LT(d.meanChannel, 1.0);
  EXPECT_LT(d.farShare, 0.003) << "largest " << d.largest;
  // Spot checks of what a child would see: the badge's red bar, the background, the text.
  auto at = [&](const std::vector<uint32_t>& p, int x, int y) { return p[static_cast<size_t>(y) * kW + x] & 0xFFFFFF; };
  for (const auto* p : {&composited, &textured}) {
    EXPECT_EQ(at(*p, 40, 50), 0xE63946u);
    EXPECT_EQ(at(*p, 630, 5), 0x6090C0u);
  }
  EXPECT_EQ(at(composited, 230, 50), 0xE63946u) << "the mirrored badge has its bar on the right";
  int inked = 0;
  for (int y = 270; y < 310; ++y)
    for (int x = 20; x < 280; ++x) inked += at(composited, x, y) != 0x6090C0u;
  EXPECT_GT(inked, 1500);
}

// Frame after frame, moving, recoloured and reordered: the compositor draws again only around
// what changed, and must leave exactly what a whole new drawing leaves.
TEST_F(Renderers, TheCompositorDrawingOnlyWhatChangedLeavesWhatAWholeDrawingLeaves) {
  platform::sdl::PictureCache pictures(nullptr);
  platform::sdl::PixmanRenderer incremental(kW, kH, pictures, &font);
  std::vector<platform::DrawList> frames = {Scene(0), Scene(0), Scene(7), Scene(7.5f), Scene(40)};
  // Last: the two first pictures swapped in the drawing order.
  frames.push_back(Scene(40));
  std::swap(frames.back().commands[1], frames.back().commands[2]);
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const bool drew = incremental.Draw(frames[i]);
    EXPECT_EQ(drew, i != 1) << "the same list draws nothing";
    EXPECT_EQ(Differing(incremental, frames[i]), 0u);
  }
}

}  // namespace

namespace {

// The scene with a panel over it: a see-through dim over the whole window and a card sliding up
// from `panelY`, as the menu's settings open.
platform::DrawList WithPanel(platform::DrawList list, const platform::Sprite& card, float panelY) {
  platform::DrawListBuilder b(list, {kW, kH});
  Vec2 c[4];
  Box(0, 0, kW, kH, c);
  b.Quad(DrawCommand{}, c, Color(0.17f, 0.12f, 0.08f, 0.45f));
  Box(120, panelY, 300, 220, c);
  b.Quad(PictureOf(card, 100, 100), c, Color::White());
  return list;
}

}  // namespace

// A panel opening over the dimmed scene, sliding, the scene changing below the dim, and the panel
// closing: what lies below the dim is kept as one picture meanwhile, and every frame must still
// leave exactly what a whole new drawing leaves.
TEST_F(Renderers, TheCompositorKeepingWhatLiesBelowAPanelLeavesWhatAWholeDrawingLeaves) {
  const std::vector<platform::DrawList> frames = {
      Scene(0),
      WithPanel(Scene(0), card, 390),   // the dim appears, the panel at the bottom
      WithPanel(Scene(0), card, 250),   // it slides up
      WithPanel(Scene(5), card, 120),   // and the scene moves below the dim
      WithPanel(Scene(5), card, 90),
      WithPanel(Scene(9), card, 90),    // only the scene below changes
      Scene(9),                         // closed
      Scene(12),
      WithPanel(Scene(12), card, 300),  // opened again
      Scene(0),                         // closed as the scene moves
  };
  ExpectEachFrameAsDrawnPixelByPixel(frames);
}

namespace {

// The settings panel as the menu draws its box: the card's nine slices (its corners texel for
// pixel, its white middle stretched), a badge and a line of text on it, over the dim.
platform::DrawList WithSlicedPanel(platform::DrawList list, const platform::Sprite& card, const platform::Sprite& badge,
                                   float panelY) {
  platform::DrawListBuilder b(list, {kW, kH});
  Vec2 c[4];
  Box(0, 0, kW, kH, c);
  b.Quad(DrawCommand{}, c, Color(0.17f, 0.12f, 0.08f, 0.45f));
  const float x = 100.5f, w = 420, h = 260, cut = 30;
  const float xs[4] = {x, x + cut, x + w - cut, x + w}, ys[4] = {panelY, panelY + cut, panelY + h - cut, panelY + h};
  const float us[4] = {0.0f, 0.3f, 0.7f, 1.0f};
  Vec2 corners[9][4];
  platform::Rect uvs[9];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      Box(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row], corners[3 * row + col]);
      uvs[3 * row + col] = platform::Rect{us[col], us[row], us[col + 1] - us[col], us[row + 1] - us[row]};
    }
  b.Quads(PictureOf(card, 100, 100), 9, corners, Color::White(), uvs);
  Box(x + 40, panelY + 60, 120, 90, c);
  b.Quad(PictureOf(badge, 120, 90), c, Color::White());
  Box(x + 200, panelY + 90, 160, 40, c);
  b.Quad(DrawCommand{}, c, Color::Hex(0xE5704A));
  return list;
}

}  // namespace

// The settings panel sliding over the dimmed scene, the scene changing below the dim: below the
// panel's opaque middle nothing is copied, dimmed or drawn, and the middle, one colour, is filled
// with it; every frame must leave exactly what drawing each pixel of the whole list leaves.
TEST_F(Renderers, ThePanelSlidingOverTheDimLeavesWhatDrawingEveryPixelLeaves) {
  const std::vector<platform::DrawList> frames = {
      Scene(0),
      WithSlicedPanel(Scene(0), card, badge, 380),      // the dim appears, the panel at the bottom
      WithSlicedPanel(Scene(0), card, badge, 250.5f),   // it slides up, between whole pixels
      WithSlicedPanel(Scene(5), card, badge, 160.25f),  // the scene moves below the dim
      WithSlicedPanel(Scene(9), card, badge, 101.75f),
      WithSlicedPanel(Scene(9), card, badge, 70),       // at rest, the middle over the moving badge
      WithSlicedPanel(Scene(14), card, badge, 70),      // only the scene below changes
      WithSlicedPanel(Scene(14), card, badge, 300),     // sliding away
      Scene(14),                                        // closed
  };
  ExpectEachFrameAsDrawnPixelByPixel(frames);
}

// Opaque pictures over part of what changes: one texel for pixel, one stretched (both padded at
// their edges) and the badge stretched (opaque only inside its circle), over a badge that moves.
TEST_F(Renderers, WhatAnOpaquePictureHidesOfAChangedBoxIsLeftAsDrawingEveryPixelLeavesIt) {
  auto covered = [this](float shift) {
    platform::DrawList list = Scene(0);
    platform::DrawListBuilder b(list, {kW, kH});
    Vec2 c[4];
    Box(60 + shift, 130, 300, 230, c);
    b.Quad(PictureOf(badge, 300, 230), c, Color::White());                  // the badge that moves
    Box(200, 150, 240, 120, c);
    b.Quad(PictureOf(gradient, 240, 120), c, Color::White());               // texel for pixel
    Box(40.5f, 240.25f, 200, 110, c);
    b.Quad(PictureOf(gradient, 60, 40), c, Color::White());                 // stretched
    Box(130, 100, 300, 260, c);
    b.Quad(PictureOf(badge, 120, 90), c, Color(1.0f, 1.0f, 1.0f, 1.0f));    // stretched, opaque in its middle
    Line(b, U"Number Path", 36, true, 150, 230, 0, Color::Hex(0x2B2D42));    // over what hides
    return list;
  };
  ExpectEachFrameAsDrawnPixelByPixel({covered(0), covered(6), covered(6.5f), covered(31), covered(120), covered(2)});
}

namespace {

namespace fs = std::filesystem;

// A picture cache keeping its files in a folder of its own for the test.
struct KeptPictures {
  fs::path base = fs::path(testing::TempDir()) / ("renderers-cache-" + std::to_string(getpid()));
  platform::sdl::PictureCache cache{nullptr};
  KeptPictures() {
    fs::remove_all(base);
    std::string why;
    auto folder = platform::sdl::CacheFolder::Open(base.string(), {"numberpath", "pictures"}, 64u << 20, why);
    EXPECT_TRUE(folder) << why;
    cache.UseFolder(std::move(folder));
  }
  ~KeptPictures() { fs::remove_all(base); }
  void RemoveFiles() {
    for (const auto& e : fs::directory_iterator(base / "numberpath" / "pictures")) fs::remove(e.path());
  }
};

std::vector<uint32_t> ReadBack(platform::sdl::Renderer& renderer) {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  EXPECT_TRUE(renderer.ReadPixels(pixels, w, h));
  return pixels;
}

}  // namespace

// Once the pictures are textures the cache holds none of their pixels; when the device loses the
// textures they are made again, from the kept files or, with those gone, from the SVG, and the
// frame shows exactly what it showed before.
TEST_F(Renderers, TexturedPicturesLeaveNoPixelsBehindAndComeBackWhenTheDeviceLosesThem) {
  KeptPictures kept;
  platform::sdl::PictureCache& pictures = kept.cache;
  [[maybe_unused]] DriverLeaksIgnored driver;
  auto renderer = Textures(pictures);
  ASSERT_NE(renderer, nullptr);
  const platform::DrawList list = Scene();
  ASSERT_TRUE(renderer->Draw(list));
  const std::vector<uint32_t> before = ReadBack(*renderer);
  ASSERT_EQ(pictures.Count(), 2u) << "the badge at two sizes";
  EXPECT_EQ(pictures.MadeCount(), 2u);
  EXPECT_EQ(pictures.PixelBytesInMemory(), 0u);
  EXPECT_GT(pictures.BytesInUse(), 120u * 90u * 4u) << "the textures still count against the budget";
  EXPECT_FALSE(renderer->Draw(list)) << "nothing changed, nothing drawn";

  struct Loss {
    const char* name;
    bool filesKept;
    size_t readBack, made;  // counts since the start once the textures are made again
  };
  const Loss losses[] = {{"read back from the kept files", true, 2, 2}, {"made again from the SVG", false, 2, 4}};
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.name);
    if (!loss.filesKept) kept.RemoveFiles();
    renderer->DeviceLost();
    ASSERT_TRUE(renderer->Draw(list));
    EXPECT_TRUE(ReadBack(*renderer) == before);
    EXPECT_EQ(pictures.ReadBackCount(), loss.readBack);
    EXPECT_EQ(pictures.MadeCount(), loss.made);
    EXPECT_EQ(pictures.PixelBytesInMemory(), 0u);
  }
}

// The compositor draws from the cache's pixels every frame, so they stay; taking over from the
// textures (which let them go) it brings them back and draws what a compositor of its own draws.
TEST_F(Renderers, TheCompositorKeepsThePixelsItDrawsFromAndTakesOverFromTheTextures) {
  KeptPictures kept;
  if ([[maybe_unused]] DriverLeaksIgnored driver; auto textures = Textures(kept.cache)) {
    ASSERT_TRUE(textures->Draw(Scene()));
    ASSERT_EQ(kept.cache.PixelBytesInMemory(), 0u);
  } else {
    FAIL() << "no texture renderer";
  }
  platform::sdl::PictureCache& pictures = kept.cache;
  platform::sdl::PixmanRenderer compositor(kW, kH, pictures, &font);
  for (float shift : {0.0f, 7.0f, 40.0f}) {
    SCOPED_TRACE(shift);
    ASSERT_TRUE(compositor.Draw(Scene(shift)));
    EXPECT_TRUE(ReadBack(compositor) == Composited(Scene(shift)));
    EXPECT_EQ(pictures.PixelBytesInMemory(), pictures.BytesInUse()) << "every picture's pixels in memory";
    EXPECT_EQ(pictures.Count(), 2u);
  }
  EXPECT_EQ(pictures.ReadBackCount(), 2u) << "brought back once, from the kept files";
}
