// The SDL backend's pieces one by one: the culture name, pointer and touch input, SVG sizing,
// glyphs from the real font, and the mixer output. The backend's own header types are SDL's, so
// this file (alone outside platform/sdl/) includes SDL.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>
#include <SDL_image.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/draw_list.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_font_source.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_platform_facts.h"
#include "platform/sdl/sdl_sprite_cache.h"
#include "platform/world.h"

namespace {

using platform::InputEvent;
using platform::Vec2;
using Kind = platform::InputEvent::Kind;

// The software renderer over a w × h surface on the dummy video driver, for as long as it lives.
struct SoftwareTarget {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool video = false;
  SoftwareTarget(int w, int h) {
    video = SDL_setenv("SDL_VIDEODRIVER", "dummy", 1) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (video) target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (target) renderer = SDL_CreateSoftwareRenderer(target);
  }
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;
};

// ---------- culture ----------

TEST(Culture, LanguageAndCountryJoinWithADash) {
  struct Case {
    const char* language;
    const char* country;
    const char* culture;
  } cases[] = {{"tr", "TR", "tr-TR"}, {"en", "US", "en-US"}, {"tr", "", "tr"}, {"de", "AT", "de-AT"}, {"", "TR", ""}};
  for (const Case& c : cases) EXPECT_EQ(platform::sdl::CultureName(c.language, c.country), c.culture) << c.language << "/" << c.country;
}

// ---------- input ----------

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, bool held) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

struct InputFixture : testing::Test {
  platform::sdl::SdlInput input;
  std::vector<InputEvent> out;
  // What the devices hold, as SDL keeps it for the events it receives; Forget() is a release
  // the device saw and the game never did.
  std::set<long long> fingersHeld;
  bool mouseHeld = false;
  // A high-density window: 960 × 540 window units drawn on 1920 × 1080 pixels.
  void SetUp() override {
    input.SetSizes({960, 540}, {1920, 1080});
    input.SetHeldByDevices({[this] { return mouseHeld; },
                            [this](long long, long long finger) { return fingersHeld.count(finger) > 0; }});
  }
  void Send(const SDL_Event& e) {
    if (e.type == SDL_FINGERDOWN) fingersHeld.insert(static_cast<long long>(e.tfinger.fingerId));
    if (e.type == SDL_FINGERUP) fingersHeld.erase(static_cast<long long>(e.tfinger.fingerId));
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
    input.Translate(e, out);
  }
  void Forget() {
    fingersHeld.clear();
    mouseHeld = false;
  }
};

TEST_F(InputFixture, MouseMapsToPixelsWithTheOriginBottomLeft) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 40));
  Send(MouseMotion(110, 50, true));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 120, 60));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, Kind::PointerDown);
  EXPECT_EQ(out[0].position, Vec2(200, 1000));
  EXPECT_EQ(out[1].kind, Kind::PointerMove);
  EXPECT_EQ(out[1].position, Vec2(220, 980));
  EXPECT_EQ(out[2].kind, Kind::PointerUp);
  EXPECT_EQ(out[2].position, Vec2(240, 960));
}

TEST_F(InputFixture, FingerCoordinatesMapOverTheWholeDrawable) {
  Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERUP, 7, 1.0f, 0.0f));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].position, Vec2(480, 540));
  EXPECT_EQ(out[0].pointerId, 7);
  EXPECT_EQ(out[1].kind, Kind::PointerUp);
  EXPECT_EQ(out[1].position, Vec2(1920, 1080));
}

TEST_F(InputFixture, OnlyTheFirstFingerDrivesThePointerUntilItLifts) {
  Send(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
  Send(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));   // a second finger lands: ignored
  Send(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
  Send(Finger(SDL_FINGERUP, 2, 0.8f, 0.8f));
  Send(Finger(SDL_FINGERMOTION, 1, 0.2f, 0.1f));
  Send(Finger(SDL_FINGERUP, 1, 0.2f, 0.1f));
  Send(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f));   // once it lifted, another finger may press
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].pointerId, 1);
  EXPECT_EQ(out[1].kind, Kind::PointerMove);
  EXPECT_EQ(out[1].pointerId, 1);
  EXPECT_EQ(out[2].kind, Kind::PointerUp);
  EXPECT_EQ(out[3].kind, Kind::PointerDown);
  EXPECT_EQ(out[3].pointerId, 2);
}

struct LostRelease {
  const char* name;
  std::vector<SDL_Event> press;  // the press whose release is lost
  bool forgotten;                // the device no longer holds it either
  SDL_Event next;                // the press that comes next
  bool followed;                 // the next press ends the old one and is followed
};

void PrintTo(const LostRelease& c, std::ostream* os) { *os << c.name; }

class InputLostRelease : public InputFixture, public testing::WithParamInterface<LostRelease> {};

// A press whose release was lost ends, unreleased, when a new one begins that cannot be a second
// finger beside it; a second finger the device still holds beside it is ignored as ever.
TEST_P(InputLostRelease, ANewPressEndsTheOldOneOnlyWhenTheOldOneIsNoLongerHeld) {
  for (const SDL_Event& e : GetParam().press) Send(e);
  if (GetParam().forgotten) Forget();
  out.clear();
  Send(GetParam().next);
  if (!GetParam().followed) {
    EXPECT_TRUE(out.empty());
    return;
  }
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, Kind::PointerLost);
  EXPECT_EQ(out[0].pointerId, GetParam().press.front().type == SDL_FINGERDOWN ? 1 : -1);
  EXPECT_EQ(out[1].kind, Kind::PointerDown);
  EXPECT_TRUE(input.Pressed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputLostRelease,
    testing::Values(
        LostRelease{"AnotherFingerWhileTheFirstLies", {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f)}, false,
                    Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), false},
        LostRelease{"AnotherFingerAfterTheFirstLifted",
                    {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 1, 0.2f, 0.1f)}, true,
                    Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), true},
        LostRelease{"TheSameFingerAgain", {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f)}, false,
                    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), true},
        LostRelease{"TheMouseAgain", {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)}, false,
                    MouseButton(SDL_MOUSEBUTTONDOWN, 200, 200), true},
        LostRelease{"TheMouseBesideAFingerThatLies", {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f)}, false,
                    MouseButton(SDL_MOUSEBUTTONDOWN, 200, 200), false},
        LostRelease{"TheMouseAfterAFingerLifted", {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f)}, true,
                    MouseButton(SDL_MOUSEBUTTONDOWN, 200, 200), true},
        LostRelease{"AFingerWhileTheMouseButtonIsHeld", {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)}, false,
                    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), false},
        LostRelease{"AFingerAfterTheMouseButtonWentUp", {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)}, true,
                    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), true}),
    [](const testing::TestParamInfo<LostRelease>& info) { return std::string(info.param.name); });

TEST_F(InputFixture, MouseEventsMadeUpFromTouchesAreIgnored) {
  Send(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 480, 270, SDL_TOUCH_MOUSEID));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 480, 270, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, Kind::PointerDown);
  EXPECT_EQ(out[1].kind, Kind::PointerUp);
}

TEST_F(InputFixture, LosingFocusMidDragEndsThePressWhereThePointerWas) {
  for (Uint8 lost : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED)}) {
    out.clear();
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    Send(MouseMotion(300, 100, true));
    Send(Window(lost));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 300, 100));  // a late release changes nothing more
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].kind, Kind::PointerCancel);
    EXPECT_EQ(out[2].position, Vec2(600, 880));
    EXPECT_FALSE(input.Pressed());
  }
}

TEST_F(InputFixture, AButtonReleasedOutsideTheWindowEndsThePressOnTheNextMotion) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  Send(MouseMotion(200, 100, true));
  Send(MouseMotion(250, 120, false));  // back inside, the button no longer held
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].kind, Kind::PointerUp);
  EXPECT_EQ(out[2].position, Vec2(400, 880));
  EXPECT_FALSE(input.Pressed());
}

TEST(Keys, ArrowsAndTheKeysTheGameUsesMapOver) {
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_LEFT), platform::Key::Left);
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_RIGHT), platform::Key::Right);
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_ESCAPE), platform::Key::Escape);
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_a), platform::Key::Other);
}

// ---------- pictures ----------

TEST(SvgSizing, TheRootGetsThePixelSizeAndStretches) {
  std::string svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"\n viewBox='0 0 100 50' "
                    "height=\"5\" preserveAspectRatio=\"xMidYMid\"><rect stroke-width=\"3\" width=\"100\" height=\"50\"/></svg>";
  std::string sized = platform::sdl::SizedSvgText(svg, 300, 120);
  std::string root = sized.substr(0, sized.find('>', sized.find("<svg")) + 1);
  EXPECT_NE(root.find("width=\"300\""), std::string::npos) << root;
  EXPECT_NE(root.find("height=\"120\""), std::string::npos) << root;
  EXPECT_NE(root.find("preserveAspectRatio=\"none\""), std::string::npos) << root;
  EXPECT_NE(root.find("viewBox='0 0 100 50'"), std::string::npos) << root;
  EXPECT_EQ(root.find("width=\"10\""), std::string::npos) << root;
  EXPECT_EQ(root.find("xMidYMid"), std::string::npos) << root;
  // The children are untouched.
  EXPECT_NE(sized.find("<rect stroke-width=\"3\" width=\"100\" height=\"50\"/></svg>"), std::string::npos);
  EXPECT_EQ(platform::sdl::SizedSvgText("<html></html>", 10, 10), "");
  EXPECT_EQ(platform::sdl::SizedSvgText("<svg width=\"3", 10, 10), "");
}

TEST(SvgSizing, GradientFractionsOfTheShapesBoxBecomePercentages) {
  std::string svg = "<svg viewBox=\"0 0 10 10\"><defs><linearGradient id=\"a\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                    "<stop offset=\"1\"/></linearGradient><linearGradient id=\"b\" gradientUnits=\"userSpaceOnUse\" y2=\"10\"/>"
                    "<radialGradient id=\"c\" cx=\"0.5\" cy='50%' r=\".25\"/></defs></svg>";
  std::string fixed = platform::sdl::SizedSvgText(svg, 10, 10);
  EXPECT_NE(fixed.find("id=\"a\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\""), std::string::npos) << fixed;
  EXPECT_NE(fixed.find("<stop offset=\"1\"/>"), std::string::npos) << fixed;  // stops keep their fractions
  EXPECT_NE(fixed.find("gradientUnits=\"userSpaceOnUse\" y2=\"10\""), std::string::npos) << fixed;
  EXPECT_NE(fixed.find("cx=\"50%\" cy='50%' r=\"25%\""), std::string::npos) << fixed;
}

TEST(SvgSizing, APictureRasterisesAtTheAskedSizeWithoutKeepingItsAspect) {
  SoftwareTarget canvas(64, 64);
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  SDL_Renderer* renderer = canvas.renderer;
  ASSERT_NE(renderer, nullptr);
  std::string path = testing::TempDir() + "/wide-" + std::to_string(getpid()) + ".svg";
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 100\"><rect width=\"200\" height=\"100\" fill=\"#f00\"/></svg>", f);
  std::fclose(f);
  platform::Sprite sprite{"wide", path, {200, 100}, {}};
  {
    platform::sdl::SdlSpriteCache cache(renderer, nullptr, 1u << 20);
    SDL_Texture* t = cache.Texture(sprite, 90, 120);
    ASSERT_NE(t, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 120);
    EXPECT_EQ(cache.Texture(sprite, 90, 120), t);  // cached by picture and size
    // A frame's new pictures are made before drawing, and drawing then finds them.
    platform::DrawList list;
    platform::DrawCommand command;
    command.kind = platform::DrawCommand::Kind::Picture;
    command.sprite = &sprite;
    command.rasterWidth = 640;
    command.rasterHeight = 480;
    list.commands.push_back(command);
    cache.Prepare(list);
    EXPECT_EQ(cache.TextureCount(), 2u);
    SDL_Texture* big = cache.Texture(sprite, 640, 480);
    ASSERT_NE(big, nullptr);
    SDL_QueryTexture(big, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(cache.TextureCount(), 2u);
    cache.EndFrame();
    // Over budget, what was not drawn this frame goes; what was drawn stays.
    cache.Texture(sprite, 400, 400);
    cache.EndFrame();
    cache.Texture(sprite, 500, 500);
    cache.EndFrame();
    EXPECT_EQ(cache.TextureCount(), 1u);  // a budget of 1 MB holds the one drawn last
    EXPECT_LE(cache.BytesInUse(), 500u * 500u * 4u);
    platform::Sprite missing{"missing", testing::TempDir() + "/nothing.svg", {1, 1}, {}};
    EXPECT_EQ(cache.Texture(missing, 10, 10), nullptr);
  }
}

SDL_Surface* Rasterise(const std::string& text, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return argb;
}

TEST(SvgSizing, APictureCutIntoBandsMatchesItWhole) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"10 20 400 200\"><defs><linearGradient id=\"g\" x1=\"0\" "
      "y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#3366ff\"/><stop offset=\"1\" stop-color=\"#ffcc00\"/>"
      "</linearGradient></defs><rect x=\"10\" y=\"20\" width=\"400\" height=\"200\" fill=\"url(#g)\"/>"
      "<circle cx=\"210\" cy=\"120\" r=\"77\" fill=\"#e63946\" opacity=\"0.8\"/></svg>";
  const int w = 300, h = 150;
  SDL_Surface* whole = Rasterise(platform::sdl::SizedSvgText(svg, w, h), w, h);
  ASSERT_NE(whole, nullptr);
  const int cuts[] = {0, 37, 38, 101, 150};
  int worst = 0;
  for (int b = 0; b + 1 < 5; ++b) {
    std::string band = platform::sdl::BandSvgText(svg, w, h, cuts[b], cuts[b + 1]);
    ASSERT_FALSE(band.empty());
    SDL_Surface* part = Rasterise(band, w, cuts[b + 1] - cuts[b]);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->h, cuts[b + 1] - cuts[b]);
    for (int y = 0; y < part->h; ++y)
      for (int x = 0; x < w; ++x) {
        Uint32 p = static_cast<Uint32*>(part->pixels)[y * part->pitch / 4 + x];
        Uint32 q = static_cast<Uint32*>(whole->pixels)[(cuts[b] + y) * whole->pitch / 4 + x];
        for (int shift = 0; shift < 32; shift += 8)
          worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
      }
    SDL_FreeSurface(part);
  }
  SDL_FreeSurface(whole);
  EXPECT_LE(worst, 3) << "bands differ from the whole picture";
  EXPECT_EQ(platform::sdl::BandSvgText("<svg width=\"3\"></svg>", 10, 10, 0, 5), "");  // no view box
  EXPECT_EQ(platform::sdl::BandSvgText(svg, w, h, 20, 10), "");
}

TEST(SvgSizing, PicturesRasterisedOnceComeBackFromTheDiskOnTheNextStart) {
  SoftwareTarget canvas(8, 8);
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  SDL_Renderer* renderer = canvas.renderer;
  // Named after the process: another run's folder must not be read back as this one's.
  const std::string dir = testing::TempDir() + "/picture-cache-" + std::to_string(getpid());
  const std::string path = testing::TempDir() + "/cached-" + std::to_string(getpid()) + ".svg";
  std::filesystem::remove_all(dir);  // left by an earlier run of the same process number
  auto writeSvg = [&](const char* colour) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"%s\"/></svg>", colour);
    std::fclose(f);
  };
  writeSvg("#123456");
  platform::Sprite sprite{"cached", path, {10, 10}, {}};
  platform::DrawList list;
  platform::DrawCommand command;
  command.kind = platform::DrawCommand::Kind::Picture;
  command.sprite = &sprite;
  command.rasterWidth = 700;
  command.rasterHeight = 500;  // several bands
  list.commands.push_back(command);
  auto centrePixel = [&](SDL_Texture* t) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderClear(renderer);
    SDL_Rect src{350, 250, 1, 1}, dst{0, 0, 1, 1};
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, t, &src, &dst);
    SDL_RenderPresent(renderer);
    return static_cast<Uint32*>(canvas.target->pixels)[0] & 0xFFFFFF;
  };
  {
    platform::sdl::SdlSpriteCache first(renderer, nullptr);
    first.SetDiskCache(dir);
    first.Prepare(list);
    EXPECT_EQ(centrePixel(first.Texture(sprite, 700, 500)), 0x123456u);
  }
  // The next start finds the bands on disk: the same pixels, and no band is written again.
  std::map<std::string, std::filesystem::file_time_type> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) written[entry.path().string()] = entry.last_write_time();
  EXPECT_GE(written.size(), 2u);
  {
    platform::sdl::SdlSpriteCache second(renderer, nullptr);
    second.SetDiskCache(dir);
    second.Prepare(list);
    EXPECT_EQ(centrePixel(second.Texture(sprite, 700, 500)), 0x123456u);
    EXPECT_TRUE(second.IsOpaque(second.Texture(sprite, 700, 500)));
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(written[entry.path().string()], entry.last_write_time()) << entry.path();
  // A changed picture is a different text, so its old bands are not used.
  writeSvg("#654321");
  platform::Sprite changed{"changed", path, {10, 10}, {}};
  list.commands[0].sprite = &changed;
  {
    platform::sdl::SdlSpriteCache third(renderer, nullptr);
    third.SetDiskCache(dir);
    third.Prepare(list);
    EXPECT_EQ(centrePixel(third.Texture(changed, 700, 500)), 0x654321u);
  }
  // Cut-short band files are not trusted: the picture is rasterised again.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::resize_file(entry.path(), 100);
  {
    platform::sdl::SdlSpriteCache fourth(renderer, nullptr);
    fourth.SetDiskCache(dir);
    fourth.Prepare(list);
    EXPECT_EQ(centrePixel(fourth.Texture(changed, 700, 500)), 0x654321u);
  }
  // Over its budget, the folder is cut down on the next start.
  platform::sdl::SdlSpriteCache pruning(renderer, nullptr);
  pruning.SetDiskCache(dir, 1);
  size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left += static_cast<size_t>(entry.file_size());
  EXPECT_LE(left, 1u);
}

// ---------- text ----------

std::string FontFolder() { return NUMBERPATH_ASSETS_DIR; }

TEST(Font, TurkishLettersHaveInkAndTheirOwnPlaceInTheAtlas) {
  platform::sdl::SdlFontSource font;
  ASSERT_TRUE(font.Open(FontFolder(), nullptr)) << "Andika is copied into " << FontFolder();
  std::set<std::pair<float, float>> places;
  for (char32_t c : std::u32string(U"ıİşŞğĞçÇöÖüÜAg")) {
    platform::GlyphInfo g = font.Glyph(c, 48, false);
    EXPECT_TRUE(g.visible) << static_cast<unsigned>(c);
    EXPECT_GT(g.advance, 5.0f);
    EXPECT_LT(g.minX, g.maxX);
    EXPECT_LT(g.minY, g.maxY);
    EXPECT_LT(g.u0, g.u1);
    EXPECT_LT(g.v0, g.v1);
    places.insert({g.u0, g.v0});
  }
  EXPECT_EQ(places.size(), 14u);
  // The dotted capital İ reaches higher than a plain I; g descends below the baseline.
  EXPECT_GT(font.Glyph(U'İ', 48, false).maxY, font.Glyph(U'I', 48, false).maxY);
  EXPECT_LT(font.Glyph(U'g', 48, false).minY, 0.0f);
  EXPECT_FALSE(font.Glyph(U' ', 48, false).visible);
  EXPECT_GT(font.Glyph(U' ', 48, false).advance, 0.0f);
  EXPECT_GT(font.Ascent(48, false), 30.0f);
  EXPECT_GT(font.Descent(48, false), 5.0f);
  // The same letter keeps its place when asked again, and bold has its own atlas.
  EXPECT_EQ(font.Glyph(U'ş', 48, false).u0, font.Glyph(U'ş', 48, false).u0);
  EXPECT_GT(font.Glyph(U'm', 48, true).advance, 0.0f);
}

TEST(Font, WithoutTheFontFileTextKeepsItsPlaceButDrawsNothing) {
  platform::Log log;
  platform::sdl::SdlFontSource font;
  EXPECT_FALSE(font.Open(testing::TempDir() + "/no-fonts-here", &log));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
  platform::GlyphInfo g = font.Glyph(U'A', 40, false);
  EXPECT_FALSE(g.visible);
  EXPECT_FLOAT_EQ(g.advance, 20.0f);
}

TEST(Font, AtlasPixelsAreGivenBackAndPaintedAgainInTheSamePlaces) {
  SoftwareTarget canvas(16, 16);
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  SDL_Renderer* renderer = canvas.renderer;
  {
    platform::sdl::SdlFontSource font(1);  // a budget of one byte: every idle atlas is given back
    ASSERT_TRUE(font.Open(FontFolder(), nullptr));
    platform::GlyphInfo before = font.Glyph(U'ğ', 64, false);
    float su = 0, sv = 0;
    ASSERT_NE(font.AtlasTexture(renderer, 64, false, su, sv), nullptr);
    EXPECT_GT(font.PixelBytes(), 0u);
    for (int i = 0; i < 700; ++i) font.EndFrame();
    EXPECT_EQ(font.PixelBytes(), 0u);
    platform::GlyphInfo after = font.Glyph(U'ğ', 64, false);
    EXPECT_EQ(after.u0, before.u0);
    EXPECT_EQ(after.v0, before.v0);
    SDL_Texture* t = font.AtlasTexture(renderer, 64, false, su, sv);
    ASSERT_NE(t, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    EXPECT_FLOAT_EQ(su, static_cast<float>(platform::sdl::kVirtualAtlasSide) / w);
    EXPECT_FLOAT_EQ(sv, static_cast<float>(platform::sdl::kVirtualAtlasSide) / h);
    EXPECT_LE(after.u1 * su, 1.0f);
    EXPECT_LE(after.v1 * sv, 1.0f);
  }
}

// The atlas of a size and face, painted, as pixels (every texel copied as it is), through
// `renderer`, whose target must be at least as large.
std::vector<Uint32> AtlasPixels(platform::sdl::SdlFontSource& font, SDL_Renderer* renderer, int size, bool bold, int& w, int& h) {
  float su = 0, sv = 0;
  SDL_Texture* atlas = font.AtlasTexture(renderer, size, bold, su, sv);
  if (!atlas) return {};
  SDL_QueryTexture(atlas, nullptr, nullptr, &w, &h);
  std::vector<Uint32> pixels(static_cast<size_t>(w) * h, 0);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_NONE);
  const SDL_Rect area{0, 0, w, h};
  SDL_RenderCopy(renderer, atlas, nullptr, &area);
  SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  return pixels;
}

// Glyphs kept on disk by one run come back in the next with the same metrics, places and
// pixels, without the font being opened; a file cut short is left aside and the font used.
TEST(Font, GlyphsKeptOnDiskComeBackTheSameWithoutOpeningTheFont) {
  SoftwareTarget canvas(1024, 1024);
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  SDL_Renderer* renderer = canvas.renderer;
  const std::string folder = testing::TempDir() + "/glyphs-" + std::to_string(getpid());
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  const std::u32string text = U"Sayı Yolu 123 İşĞ? \u2603";  // a snowman the font lacks
  struct Run {
    std::vector<platform::GlyphInfo> regular, bold;
    std::vector<Uint32> pixels;
    int w = 0, h = 0;
    float ascent = 0, descent = 0;
    bool opened = false;
  };
  auto run = [&]() {
    Run r;
    platform::sdl::SdlFontSource font;
    EXPECT_TRUE(font.Open(FontFolder(), nullptr));
    font.SetDiskCache(folder);
    for (char32_t c : text) r.regular.push_back(font.Glyph(c, 40, false));
    for (char32_t c : text) r.bold.push_back(font.Glyph(c, 36, true));
    r.ascent = font.Ascent(40, false);
    r.descent = font.Descent(36, true);
    r.pixels = AtlasPixels(font, renderer, 40, false, r.w, r.h);
    r.opened = font.OpenedAFace();
    font.EndFrame();
    return r;
  };
  auto same = [](const std::vector<platform::GlyphInfo>& a, const std::vector<platform::GlyphInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].advance != b[i].advance || a[i].minX != b[i].minX || a[i].maxX != b[i].maxX || a[i].minY != b[i].minY ||
          a[i].maxY != b[i].maxY || a[i].u0 != b[i].u0 || a[i].v0 != b[i].v0 || a[i].u1 != b[i].u1 || a[i].v1 != b[i].v1 ||
          a[i].visible != b[i].visible)
        return false;
    return true;
  };
  const Run first = run();
  EXPECT_TRUE(first.opened);
  ASSERT_FALSE(first.pixels.empty());
  const Run second = run();
  EXPECT_FALSE(second.opened) << "every glyph should have come from the disk";
  EXPECT_TRUE(same(first.regular, second.regular));
  EXPECT_TRUE(same(first.bold, second.bold));
  EXPECT_EQ(first.ascent, second.ascent);
  EXPECT_EQ(first.descent, second.descent);
  EXPECT_EQ(second.w, first.w);
  EXPECT_TRUE(second.pixels == first.pixels);

  for (const auto& file : std::filesystem::directory_iterator(folder))
    if (file.path().extension() == ".glyphs") std::filesystem::resize_file(file.path(), file.file_size() / 2);
  const Run third = run();
  EXPECT_TRUE(third.opened);
  EXPECT_TRUE(same(first.regular, third.regular));
  EXPECT_TRUE(third.pixels == first.pixels);
  std::filesystem::remove_all(folder, ec);
}

// ---------- audio ----------

std::shared_ptr<platform::AudioClip> Tone(const char* name, float seconds) {
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 0.1f);
  return clip;
}

struct AudioFixture : testing::Test {
  platform::sdl::SdlAudioOutput output;
  std::unique_ptr<platform::World> world;
  platform::AudioSource* music = nullptr;
  platform::AudioSource* sound = nullptr;
  void Make() {
    platform::WorldServices services;
    services.audio = &output;
    world = std::make_unique<platform::World>(std::move(services));
    platform::Node& root = world->CreateRoot("Audio");
    music = &root.CreateChild("Music").AddComponent<platform::AudioSource>();
    sound = &root.CreateChild("Sound").AddComponent<platform::AudioSource>();
  }
  void TearDown() override { world.reset(); }
};

TEST_F(AudioFixture, WithoutADeviceTheMusicStillCountsAsPlaying) {
  Make();
  music->clip = Tone("theme", 30.0f);
  music->loop = true;
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  sound->PlayOneShot(Tone("pop", 0.1f));  // dropped quietly
  EXPECT_FALSE(sound->IsPlaying());
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioFixture, OnTheMixerAMutedSourcePlaysOnAndOneShotsOverlap) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why = output.Open();
  if (!why.empty()) GTEST_SKIP() << why;
  Make();
  music->clip = Tone("theme", 30.0f);
  music->loop = true;
  music->SetMute(true);
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  music->SetMute(false);
  EXPECT_TRUE(music->IsPlaying());
  // Eight cues at once: each gets a channel, the music is not cut.
  auto pop = Tone("pop", 5.0f);
  for (int i = 0; i < 8; ++i) sound->PlayOneShot(pop);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(output.Voices(*sound), 8);
  EXPECT_EQ(output.Voices(*music), 1);
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioFixture, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
  Make();
  music->clip = Tone("theme", 30.0f);
  music->loop = true;
  music->Play();
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why = output.Open();
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_TRUE(music->IsPlaying());
}

}  // namespace
