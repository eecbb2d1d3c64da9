// The SDL renderer drawing the engine's draw list onto the software renderer: what lands on
// which pixel for plain fills, pictures (mirrored too), clipped and turned quads, and glyphs.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/draw_list.h"
#include "platform/sdl/sdl_draw_list_renderer.h"
#include "platform/sdl/sdl_font_source.h"
#include "platform/sprite.h"

namespace {

using platform::Color;
using platform::DrawCommand;
using platform::Vec2;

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
    // One file per test process: the tests of this suite run side by side.
    path = testing::TempDir() + "/halves-" + std::to_string(getpid()) + ".svg";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><rect width=\"50\" height=\"100\" "
               "fill=\"#0000ff\"/><rect x=\"50\" width=\"50\" height=\"100\" fill=\"#00ff00\"/></svg>",
               f);
    std::fclose(f);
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
  // The pixel at window coordinates (top-left origin) as 0xRRGGBB.
  Uint32 Pixel(int x, int y) const {
    return static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x] & 0xFFFFFF;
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
  DrawCommand picture;
  picture.kind = DrawCommand::Kind::Picture;
  picture.sprite = &halves;
  picture.rasterWidth = 200;
  picture.rasterHeight = 100;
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
  DrawCommand picture;
  picture.kind = DrawCommand::Kind::Picture;
  picture.sprite = &halves;
  picture.rasterWidth = 700;
  picture.rasterHeight = 700;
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

}  // namespace
