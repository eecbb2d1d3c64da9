// The SDL backend's pieces one by one: the culture name, pointer and touch input, SVG bands,
// glyphs from the real font and their atlas, and the mixer output. The backend's own header types are SDL's, so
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
#include "platform/sdl/svg_sizing.h"
#include "platform/world.h"

namespace {

using platform::InputEvent;
using platform::Vec2;
using Kind = platform::InputEvent::Kind;

// ---------- culture ----------

TEST(Culture, LanguageAndCountryJoinWithADash) {
  // A missing country leaves the language alone, with no dash after it; a missing language gives
  // an empty culture even when there is a country, so "TR" by itself never becomes "-TR".
  struct Case {
    const char* language;
    const char* country;
    const char* culture;
  } cases[] = {{"tr", "TR", "tr-TR"}, {"en", "US", "en-US"}, {"tr", "", "tr"}, {"de", "AT", "de-AT"}, {"", "TR", ""}};
  for (const Case& c : cases) EXPECT_EQ(platform::sdl::CultureName(c.language, c.country), c.culture) << c.language << "/" << c.country;
}

// ---------- input ----------

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  // Zeroing the whole union first keeps the fields not set below at 0. `which` names the mouse:
  // the default 0 stands for an ordinary one, while SDL_TOUCH_MOUSEID marks an event SDL made from
  // a touch.
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL reports the buttons held during a motion in `state`; passing `held` as false plays a pointer
// that comes back after its release went unseen.
SDL_Event MouseMotion(int x, int y, bool held) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  return e;
}

// Unlike the mouse helpers, x and y are fractions of the window, 0 to 1, with y counted from the
// top.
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

// Plays both sides of the input: Send() records what the device holds and hands the same event to
// `input`, which can ask about that record through the callbacks. Translated events pile up in
// `out` until a test clears it, so the indices the tests check count from the last clear.
struct InputFixture : testing::Test {
  platform::sdl::SdlInput input;
  std::vector<InputEvent> out;
  // What the devices hold, as SDL keeps it for the events it receives; Forget() is a release
  // the device saw and the game never did.
  std::set<long long> fingersHeld;
  bool mouseHeld = false;
  // A high-density window: 960 × 540 window units drawn on 1920 × 1080 pixels.
  void SetUp() override {
    // Each window unit is two pixels here, and y is turned over: window point (100, 40) becomes x
    // = 200 and y = 1080 - 80 = 1000.
    input.SetSizes({960, 540}, {1920, 1080});
    // The callbacks read the fixture's state at the moment they are called, so a Forget() between
    // two events is seen by the next one. The finger's callback looks at the finger id alone and
    // ignores its first argument.
    input.SetHeldByDevices({[this] { return mouseHeld; },
                            [this](long long, long long finger) { return fingersHeld.count(finger) > 0; }});
  }
  // The device's state changes before the event is translated, as the device knows of a press
  // before the game does. While a press is handled, the callbacks therefore already count it as
  // held.
  void Send(const SDL_Event& e) {
    if (e.type == SDL_FINGERDOWN) fingersHeld.insert(static_cast<long long>(e.tfinger.fingerId));
    if (e.type == SDL_FINGERUP) fingersHeld.erase(static_cast<long long>(e.tfinger.fingerId));
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
    input.Translate(e, out);
  }
  // Sends no event, so `input` still believes in its press while both callbacks now answer that
  // nothing is held.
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

// A quarter of 1920 is 480 and half of 1080 is 540. The far corner lands on the full 1920 × 1080,
// not one pixel short of it, and the finger's id is passed on as the pointer's id.
TEST_F(InputFixture, FingerCoordinatesMapOverTheWholeDrawable) {
  Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERUP, 7, 1.0f, 0.0f));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].position, Vec2(480, 540));
  EXPECT_EQ(out[0].pointerId, 7);
  EXPECT_EQ(out[1].kind, Kind::PointerUp);
  EXPECT_EQ(out[1].position, Vec2(1920, 1080));
}

// Seven events go in and four come out: down, move and up of finger 1, then the last press of
// finger 2. The three events finger 2 sends while finger 1 lies leave no trace, not even its
// release.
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

// One row of the table below. With `followed` false the next press must produce nothing; with it
// true, it must produce exactly the end of the old press and the start of the new one.
struct LostRelease {
  const char* name;
  std::vector<SDL_Event> press;  // the press whose release is lost
  bool forgotten;                // the device no longer holds it either
  SDL_Event next;                // the press that comes next
  bool followed;                 // the next press ends the old one and is followed
};

// GoogleTest finds this by the argument's type and prints the case's name on a failure instead of
// the raw bytes of the struct.
void PrintTo(const LostRelease& c, std::ostream* os) { *os << c.name; }

// InputFixture is already a testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class InputLostRelease : public InputFixture, public testing::WithParamInterface<LostRelease> {};

// A press whose release was lost ends, unreleased, when a new one begins that cannot be a second
// finger beside it; a second finger the device still holds beside it is ignored as ever.
TEST_P(InputLostRelease, ANewPressEndsTheOldOneOnlyWhenTheOldOneIsNoLongerHeld) {
  for (const SDL_Event& e : GetParam().press) Send(e);
  if (GetParam().forgotten) Forget();
  // Drops what the old press produced, so the checks below see the answer to the next press alone.
  out.clear();
  Send(GetParam().next);
  if (!GetParam().followed) {
    EXPECT_TRUE(out.empty());
    return;
  }
  ASSERT_EQ(out.size(), 2u);
  // The old press is closed before the new one opens, so two presses never overlap in the list.
  // Its kind is PointerLost, apart from the PointerUp of a real release and the PointerCancel of a
  // lost focus.
  EXPECT_EQ(out[0].kind, Kind::PointerLost);
  // Each finger case opens with finger 1, and a mouse press carries the pointer id -1.
  EXPECT_EQ(out[0].pointerId, GetParam().press.front().type == SDL_FINGERDOWN ? 1 : -1);
  EXPECT_EQ(out[1].kind, Kind::PointerDown);
  EXPECT_TRUE(input.Pressed());
}

// Pressing the same finger or the mouse button again ends the old press even though the device
// reports it held, because that report may be about the new press. Another finger, or a change
// between mouse and finger, ends it only when the old one is no longer held; those cases come in
// pairs that differ in `forgotten`.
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

// The mouse position (480, 270) is the finger's own place, half of 960 × 540: both describe one
// touch, and following both would count it twice. Only the finger's down and up may come out.
TEST_F(InputFixture, MouseEventsMadeUpFromTouchesAreIgnored) {
  Send(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 480, 270, SDL_TOUCH_MOUSEID));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 480, 270, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, Kind::PointerDown);
  EXPECT_EQ(out[1].kind, Kind::PointerUp);
}

// The cancel carries the last position seen, (300, 100) in window units, which is (600, 1080 - 200
// = 880) in pixels. Both ways of losing the window run on the same `input`, so the second round
// also needs the first to have left no press behind.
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

// The release is placed at the last motion with the button held, (200, 100) or (400, 880) in
// pixels. The motion that reveals it, at (250, 120), gives neither that position nor a move of its
// own.
TEST_F(InputFixture, AButtonReleasedOutsideTheWindowEndsThePressOnTheNextMotion) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  Send(MouseMotion(200, 100, true));
  Send(MouseMotion(250, 120, false));  // back inside, the button no longer held
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].kind, Kind::PointerUp);
  EXPECT_EQ(out[2].position, Vec2(400, 880));
  EXPECT_FALSE(input.Pressed());
}

// The system's back key counts as Escape, so code that handles Escape handles both. A key without
// a meaning of its own still maps to a value, Other.
TEST(Keys, ArrowsAndTheKeysTheGameUsesMapOver) {
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_LEFT), platform::Key::Left);
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_RIGHT), platform::Key::Right);
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_ESCAPE), platform::Key::Escape);
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_AC_BACK), platform::Key::Escape);
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_BACKSPACE), platform::Key::Backspace);
  EXPECT_EQ(platform::sdl::KeyFromSdl(SDLK_a), platform::Key::Other);
}

// One event is changed and sent three times, keeping its key: the press, a repeat that must give
// nothing, and the release. Both events that come out carry the mapped key, Escape.
TEST_F(InputFixture, AKeyGoesDownOnceHoweverLongItIsHeldAndComesUpAgain) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_AC_BACK;
  Send(e);
  e.key.repeat = 1;  // held: the system repeats it
  Send(e);
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  Send(e);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, Kind::KeyDown);
  EXPECT_EQ(out[0].key, platform::Key::Escape);
  EXPECT_EQ(out[1].kind, Kind::KeyUp);
  EXPECT_EQ(out[1].key, platform::Key::Escape);
}

// ---------- pictures ----------

SDL_Surface* Rasterise(const std::string& text, int w, int h) {
  // The stream reads straight from `text` without copying it, and the sized SVG loader does not
  // close it, hence the close before the result is looked at. The caller owns the returned surface
  // and must free it; nullptr means the text could not be drawn or converted.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  // One fixed format with 32 bits a pixel lets the band test compare pixels channel by channel,
  // whatever format the loader chose.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return argb;
}

// The root mixes quote styles, breaks across lines and holds its old size on both sides of the
// view box. The old size must go, while the rectangle's own width and height stay. Text without an
// svg root, or with a root tag that never closes, gives an empty string.
TEST(SvgSizing, TheRootGetsThePixelSizeAndNothingElseChanges) {
  const std::string svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"\n viewBox='0 0 100 50' "
                          "height=\"5\" preserveAspectRatio=\"none\"><rect width=\"100\" height=\"50\"/></svg>";
  const std::string sized = platform::sdl::SizedSvgText(svg, 300, 120);
  // The search for '>' starts at "<svg", since the XML declaration before it has a '>' of its own.
  const std::string root = sized.substr(0, sized.find('>', sized.find("<svg")) + 1);
  EXPECT_NE(root.find("width=\"300\""), std::string::npos) << root;
  EXPECT_NE(root.find("height=\"120\""), std::string::npos) << root;
  EXPECT_NE(root.find("viewBox='0 0 100 50'"), std::string::npos) << root;
  EXPECT_NE(root.find("preserveAspectRatio=\"none\""), std::string::npos) << root;
  EXPECT_EQ(root.find("width=\"10\""), std::string::npos) << root;
  EXPECT_NE(sized.find("<rect width=\"100\" height=\"50\"/></svg>"), std::string::npos);
  EXPECT_EQ(platform::sdl::SizedSvgText("<html></html>", 10, 10), "");
  EXPECT_EQ(platform::sdl::SizedSvgText("<svg width=\"3", 10, 10), "");
}

TEST(SvgSizing, APictureCutIntoBandsMatchesItWhole) {
  // The view box starts at (10, 20) and is drawn at three quarters of its size, so the cuts fall
  // between its units: row 37 lies at y = 20 + 37 / 0.75, about 69.33. An offset lost or an edge
  // rounded would shift the gradient and the circle.
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"10 20 400 200\" preserveAspectRatio=\"none\"><defs>"
      "<linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\"><stop offset=\"0\" stop-color=\"#3366ff\"/><stop offset=\"1\" stop-color=\"#ffcc00\"/>"
      "</linearGradient></defs><rect x=\"10\" y=\"20\" width=\"400\" height=\"200\" fill=\"url(#g)\"/>"
      "<circle cx=\"210\" cy=\"120\" r=\"77\" fill=\"#e63946\" opacity=\"0.8\"/></svg>";
  const int w = 300, h = 150;
  SDL_Surface* whole = Rasterise(platform::sdl::SizedSvgText(svg, w, h), w, h);
  ASSERT_NE(whole, nullptr);
  // Five edges make four bands, 37, 1, 63 and 49 rows high; the single row is the smallest band
  // there can be.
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
        // The pitch is in bytes and may include padding, so it is divided by 4 to step in pixels.
        // The band's row y is row cuts[b] + y of the whole picture.
        Uint32 p = static_cast<Uint32*>(part->pixels)[y * part->pitch / 4 + x];
        Uint32 q = static_cast<Uint32*>(whole->pixels)[(cuts[b] + y) * whole->pitch / 4 + x];
        for (int shift = 0; shift < 32; shift += 8)
          worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
      }
    SDL_FreeSurface(part);
  }
  SDL_FreeSurface(whole);
  // Edges and gradients may round differently when drawn in pieces, so a channel may be up to 3 of
  // 255 off.
  EXPECT_LE(worst, 3) << "bands differ from the whole picture";
  EXPECT_EQ(platform::sdl::BandSvgText("<svg width=\"3\"></svg>", 10, 10, 0, 5), "");  // no view box
  EXPECT_EQ(platform::sdl::BandSvgText(svg, w, h, 20, 10), "");
}

// ---------- text ----------

std::string FontFolder() { return NUMBERPATH_ASSETS_DIR; }

TEST(Font, TurkishLettersHaveInkAndTheirOwnPlaceInTheAtlas) {
  platform::sdl::SdlFontSource font;
  ASSERT_TRUE(font.Open(FontFolder(), nullptr)) << "Andika is copied into " << FontFolder();
  std::set<std::pair<float, float>> places;
  // The U prefix makes each letter one char32_t; iterating over UTF-8 would split the Turkish
  // letters into bytes.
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
  // The set drops repeated corners, so 14 entries for 14 letters means that no two share a place.
  EXPECT_EQ(places.size(), 14u);
  // The dotted capital İ reaches higher than a plain I; g descends below the baseline.
  EXPECT_GT(font.Glyph(U'İ', 48, false).maxY, font.Glyph(U'I', 48, false).maxY);
  EXPECT_LT(font.Glyph(U'g', 48, false).minY, 0.0f);
  // A space has nothing to draw but must still move the pen, or words would run together.
  EXPECT_FALSE(font.Glyph(U' ', 48, false).visible);
  EXPECT_GT(font.Glyph(U' ', 48, false).advance, 0.0f);
  EXPECT_GT(font.Ascent(48, false), 30.0f);
  EXPECT_GT(font.Descent(48, false), 5.0f);
  // The same letter keeps its place when asked again, and bold has its own atlas.
  EXPECT_EQ(font.Glyph(U'ş', 48, false).u0, font.Glyph(U'ş', 48, false).u0);
  EXPECT_GT(font.Glyph(U'm', 48, true).advance, 0.0f);
}

// The failed Open() leaves one warning, and the font can still be asked for glyphs: each is
// invisible here but takes half the size as its advance, 20 for size 40, so a layout still has
// widths to work with.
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

// A budget of one byte: an idle atlas gives its pixels back and paints them again, every glyph in
// the place it had.
TEST(Font, AtlasPixelsAreGivenBackAndPaintedAgainInTheSamePlaces) {
  platform::sdl::SdlFontSource font(1);
  ASSERT_TRUE(font.Open(FontFolder(), nullptr));
  // Asked for before the atlas is fetched, so that the atlas holds this letter.
  const platform::GlyphInfo before = font.Glyph(U'ğ', 64, false);
  platform::sdl::GlyphAtlas atlas;
  ASSERT_TRUE(font.Atlas(64, false, atlas));
  // Adds up the alpha inside a glyph's box. The scales turn the glyph's coordinates into shares of
  // the current picture, and its width and height turn those into pixels: u0 = 0.25 with a scale
  // of 1 and a width of 512 would start at column 128. The right and bottom edges are left out.
  auto ink = [&](const platform::sdl::GlyphAtlas& a, const platform::GlyphInfo& g) {
    int sum = 0;
    const int x0 = static_cast<int>(g.u0 * a.scaleU * a.width), x1 = static_cast<int>(g.u1 * a.scaleU * a.width);
    const int y0 = static_cast<int>(g.v0 * a.scaleV * a.height), y1 = static_cast<int>(g.v1 * a.scaleV * a.height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += a.alpha[static_cast<size_t>(y) * a.width + x];
    return sum;
  };
  const int inked = ink(atlas, before);
  // Without real ink here, the equality at the end could hold between two blank boxes.
  EXPECT_GT(inked, 1000);
  const uint64_t version = atlas.version;
  // Frames in which no glyph is asked for make the atlas idle; after these 700 its pixels must be
  // gone.
  for (int i = 0; i < 700; ++i) font.EndFrame();
  EXPECT_EQ(font.PixelBytes(), 0u);
  // Asking again must give the very same coordinates, as text laid out earlier may still refer to
  // them.
  const platform::GlyphInfo after = font.Glyph(U'ğ', 64, false);
  EXPECT_EQ(after.u0, before.u0);
  EXPECT_EQ(after.v0, before.v0);
  ASSERT_TRUE(font.Atlas(64, false, atlas));
  EXPECT_NE(atlas.version, version) << "the renderers must upload it again";
  EXPECT_EQ(ink(atlas, after), inked);
}

// ---------- audio ----------

std::shared_ptr<platform::AudioClip> Tone(const char* name, float seconds) {
  // A constant level instead of a wave: the tests look at what is playing, not at how it sounds,
  // so only the length matters.
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 0.1f);
  return clip;
}

// The world is given a plain pointer to `output`, so `output` must outlive it. Make() is not part
// of SetUp() because the tests differ in whether the device opens before the world exists, after
// the music was started, or not at all.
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
  // The world and its sources go first, while `output` is still there; `music` and `sound` point
  // into the world and are dead after this.
  void TearDown() override { world.reset(); }
};

// Open() is never called here. Looping music keeps its state, so the game sees it as playing until
// Stop(), while a one-shot leaves nothing behind.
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
  // SDL reads the driver's name when audio starts, so this has to come before Open(). Open()
  // returns an empty string on success and otherwise the reason, which becomes the message of the
  // skipped test.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why = output.Open();
  if (!why.empty()) GTEST_SKIP() << why;
  Make();
  music->clip = Tone("theme", 30.0f);
  music->loop = true;
  // Muted before it starts: the source must count as playing all the same, and unmuting must not
  // stop it.
  music->SetMute(true);
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  music->SetMute(false);
  EXPECT_TRUE(music->IsPlaying());
  // Eight cues at once: each gets a channel, the music is not cut.
  auto pop = Tone("pop", 5.0f);
  // Each cue lasts five seconds, so all eight are still sounding when the voices are counted, and
  // they share one clip.
  for (int i = 0; i < 8; ++i) sound->PlayOneShot(pop);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(output.Voices(*sound), 8);
  EXPECT_EQ(output.Voices(*music), 1);
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
}

// The reverse order of the test above: Play() comes while there is no device, and Open() has to
// pick up the waiting music without a second Play().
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
