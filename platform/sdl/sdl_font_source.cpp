/*
 * Measures glyphs with SDL_ttf and packs them into one alpha atlas per pixel size and weight.
 * Glyph reserves a rectangle and returns metrics with texture coordinates, while the pixels are
 * painted later, when Atlas asks for them. An atlas can therefore grow or lose its pixels without
 * its glyphs being placed again. Open must find the regular font first; without it the metrics are
 * estimates from the pixel size. EndFrame advances the frame count by which idle atlases are
 * judged.
 */
#include "platform/sdl/sdl_font_source.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace platform::sdl {

namespace {

constexpr int kMaxAtlasSide = 4096;
constexpr int kMaxPixelSize = 512;   // larger text would not fit a glyph in the atlas
constexpr uint64_t kIdleFramesBeforeRelease = 600;  // about ten seconds at 60 frames a second
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours into a glyph
constexpr int kSlack = 1;    // a pixel around the metrics' box for antialiasing

// Rounds up to a power of two but stops at kMaxAtlasSide: 100 gives 128, and 5000 gives 4096.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v && p < kMaxAtlasSide) p <<= 1;
  return p;
}

// Blank characters keep their advance but take no room in an atlas.
bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0 || c == 0x2009 || c == 0x202F;
}

}  // namespace

// Only a missing regular font makes this fail; bold can be imitated from it. The error_code
// overloads keep a failed folder check from throwing, so it counts as not found.
bool SdlFontSource::Open(const std::string& fontFolder, Log* log) {
  _log = log;
  std::error_code ec;
  const std::filesystem::path folder(fontFolder);
  if (std::filesystem::exists(folder / "Andika-Regular.ttf", ec)) _regularPath = (folder / "Andika-Regular.ttf").string();
  if (std::filesystem::exists(folder / "Andika-Bold.ttf", ec)) _boldPath = (folder / "Andika-Bold.ttf").string();
  if (_regularPath.empty()) {
    if (_log) _log->Warning("Font Andika-Regular.ttf not found in '" + fontFolder + "': text keeps its place but is not drawn");
    return false;
  }
  return true;
}

// Faces are closed before TTF_Quit, since SDL_ttf's fonts must not outlive the library.
SdlFontSource::~SdlFontSource() {
  for (Face& face : _faces)
    if (face.font) TTF_CloseFont(face.font);
  if (_ttfReady) TTF_Quit();
}

// Opens a weight on first use and then resizes that same face. The returned font keeps its size
// only until the next call for that weight with another size. A failed start or open clears the
// regular path, which turns both weights to estimated metrics.
TTF_Font* SdlFontSource::FontFor(int pixelSize, bool bold) {
  Face& face = _faces[bold ? 1 : 0];
  if (!face.font) {
    if (_regularPath.empty()) return nullptr;
    if (!_ttfReady && TTF_Init() != 0) {
      if (_log) _log->Warning(std::string("Text cannot be drawn: SDL_ttf did not start (") + SDL_GetError() + ")");
      _regularPath.clear();  // no text at all rather than retrying every glyph
      return nullptr;
    }
    _ttfReady = true;
    const bool synthetic = bold && _boldPath.empty();
    face.font = TTF_OpenFont(bold && !synthetic ? _boldPath.c_str() : _regularPath.c_str(), pixelSize);
    if (!face.font) {
      if (_log) _log->Warning(std::string("The font cannot be opened (") + SDL_GetError() + "): text is not drawn");
      _regularPath.clear();
      return nullptr;
    }
    if (synthetic) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    face.size = pixelSize;
  }
  // One face per weight, switched between sizes: text that shrinks to fit passes through many.
  if (face.size != pixelSize) {
    // On failure the recorded size stays the old one, so the next request tries again.
    if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
    face.size = pixelSize;
  }
  return face.font;
}

// The atlases are held by pointer, so a returned reference stays valid when others are added to
// the map. No pixels are allocated here.
SdlFontSource::AtlasState& SdlFontSource::AtlasFor(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  auto it = _atlases.find(key);
  if (it != _atlases.end()) return *it->second;
  auto atlas = std::make_unique<AtlasState>();
  atlas->pixelSize = pixelSize;
  atlas->bold = bold;
  // Room for a short label's letters on one shelf; the atlas grows when more come.
  const int cell = pixelSize * 3 / 2 + 2 * kPadding;
  // At size 20 a cell is 30 + 2 = 32, so the atlas starts 128 wide and 64 high.
  atlas->width = NextPowerOfTwo(std::max(64, cell * 4));
  atlas->height = NextPowerOfTwo(std::max(64, cell));
  if (TTF_Font* font = FontFor(pixelSize, bold)) {
    atlas->ascent = static_cast<float>(TTF_FontAscent(font));
    // SDL_ttf gives the descent as negative below the baseline; it is stored as a positive
    // distance.
    atlas->descent = static_cast<float>(-TTF_FontDescent(font));
  } else {
    atlas->ascent = 0.8f * static_cast<float>(pixelSize);
    atlas->descent = 0.2f * static_cast<float>(pixelSize);
  }
  return *_atlases.emplace(key, std::move(atlas)).first->second;
}

// Doubles the height while it is below the width, otherwise the width: 128x64 becomes 128x128,
// then 256x128. False once both sides are at the limit.
bool SdlFontSource::Grow(AtlasState& atlas) {
  int w = atlas.width, h = atlas.height;
  if (h < w && h < kMaxAtlasSide) h *= 2;
  else if (w < kMaxAtlasSide) w *= 2;
  else if (h < kMaxAtlasSide) h *= 2;
  else return false;
  // The pixels are made again at the new size when next asked for (glyph coordinates stay).
  atlas.width = w;
  atlas.height = h;
  return true;
}

// Fills shelves from left to right, each as high as its tallest rectangle. In a 128x64 atlas with
// the shelf at x 110 and 30 high, a 20x30 rectangle passes the edge (130) and starts a shelf at y
// 30. The next shelf, at y 60, would end at 90, so the atlas grows first. Earlier rectangles never
// move.
bool SdlFontSource::Pack(AtlasState& atlas, int w, int h, int& x, int& y) {
  if (w > kMaxAtlasSide || h > kMaxAtlasSide) return false;
  for (;;) {
    if (atlas.shelfX + w > atlas.width && w <= atlas.width) {
      atlas.shelfY += atlas.shelfHeight;
      atlas.shelfX = 0;
      atlas.shelfHeight = 0;
    }
    if (atlas.shelfX + w <= atlas.width && atlas.shelfY + h <= atlas.height) break;
    if (!Grow(atlas)) return false;
  }
  x = atlas.shelfX;
  y = atlas.shelfY;
  atlas.shelfX += w;
  atlas.shelfHeight = std::max(atlas.shelfHeight, h);
  return true;
}

void SdlFontSource::Paint(AtlasState& atlas, char32_t codePoint, GlyphSlot& slot) {
  // Set before rendering, so a glyph that fails is not tried again until the atlas's pixels are
  // remade.
  slot.painted = true;
  TTF_Font* font = FontFor(atlas.pixelSize, atlas.bold);
  SDL_Surface* glyph = font ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255}) : nullptr;
  if (!glyph) return;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyph);
  if (!argb) return;
  // The part of the rendered glyph under the slot; the rest of the slot stays clear.
  for (int y = 0; y < slot.h; ++y) {
    // The slack can put the slot's edge outside the rendered surface, so source rows and columns
    // are both checked.
    const int sy = slot.offsetY + y;
    if (sy < 0 || sy >= argb->h) continue;
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + sy * argb->pitch);
    uint8_t* out = atlas.alpha.data() + static_cast<size_t>(slot.y + y) * static_cast<size_t>(atlas.alphaWidth) + slot.x;
    for (int x = 0; x < slot.w; ++x) {
      const int sx = slot.offsetX + x;
      if (sx >= 0 && sx < argb->w) out[x] = static_cast<uint8_t>(row[sx] >> 24);
    }
  }
  SDL_FreeSurface(argb);
}

// Reserves the glyph's box with slack and padding, and records where that box lies in SDL_ttf's
// surface. With minX -2 and maxX 8 the slot is 12 wide and takes 14 in the atlas; the pen is at 2,
// so offsetX is 2 - 2 - 1 = -1.
SdlFontSource::GlyphSlot SdlFontSource::Place(AtlasState& atlas, char32_t codePoint, int minX, int maxX, int minY,
                                              int maxY, int advance) {
  GlyphSlot slot;
  slot.info.advance = static_cast<float>(advance);
  if (IsBlank(codePoint) || maxX <= minX || maxY <= minY) return slot;
  const int w = maxX - minX + 2 * kSlack, h = maxY - minY + 2 * kSlack;
  int x = 0, y = 0;
  if (!Pack(atlas, w + 2 * kPadding, h + 2 * kPadding, x, y)) {
    if (!atlas.full && _log)
      _log->Warning("The glyph atlas of size " + std::to_string(atlas.pixelSize) + " is full: some letters are not drawn");
    // Limits the warning to one per atlas. The glyph still returns its advance, so the spacing of
    // the text holds.
    atlas.full = true;
    return slot;
  }
  // SDL_ttf draws a glyph with its pen at x = max(0, -minX) and its baseline at the ascent.
  const int penX = minX < 0 ? -minX : 0;
  slot.x = x + kPadding;
  slot.y = y + kPadding;
  slot.w = w;
  slot.h = h;
  slot.offsetX = penX + minX - kSlack;
  // Metrics count up from the baseline and surface rows count down from the top: ascent 19 and
  // maxY 14 give row 4.
  slot.offsetY = static_cast<int>(atlas.ascent) - maxY - kSlack;
  slot.info.minX = static_cast<float>(minX - kSlack);
  slot.info.maxX = static_cast<float>(maxX + kSlack);
  slot.info.minY = static_cast<float>(minY - kSlack);
  slot.info.maxY = static_cast<float>(maxY + kSlack);
  // Dividing by a fixed side keeps coordinates already handed out valid when the atlas grows;
  // Atlas supplies the scale to its current size.
  const float v = static_cast<float>(kVirtualAtlasSide);
  slot.info.u0 = static_cast<float>(slot.x) / v;
  slot.info.v0 = static_cast<float>(slot.y) / v;
  slot.info.u1 = static_cast<float>(slot.x + slot.w) / v;
  slot.info.v1 = static_cast<float>(slot.y + slot.h) / v;
  slot.info.visible = true;
  atlas.unpainted = true;
  return slot;
}

GlyphInfo SdlFontSource::Glyph(char32_t codePoint, int pixelSize, bool bold) {
  GlyphInfo fallback;
  fallback.advance = 0.5f * static_cast<float>(pixelSize);
  if (pixelSize <= 0) return GlyphInfo{};
  if (_regularPath.empty() || pixelSize > kMaxPixelSize) return fallback;
  AtlasState& atlas = AtlasFor(pixelSize, bold);
  atlas.lastFrame = _frame;
  if (auto it = atlas.glyphs.find(codePoint); it != atlas.glyphs.end()) return it->second.info;
  TTF_Font* font = FontFor(pixelSize, bold);
  if (!font) return fallback;
  GlyphSlot slot;
  // Only the question mark's info is copied, so the missing letter shares its place in the atlas.
  // If the font lacks the question mark too, an empty slot is stored and the recursion ends.
  if (codePoint > 0x10FFFF || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint))) {
    // A letter the font lacks shows as a question mark rather than a hole.
    if (codePoint != U'?') slot.info = Glyph(U'?', pixelSize, bold);
  } else {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &advance);
    slot = Place(atlas, codePoint, minX, maxX, minY, maxY, advance);
  }
  atlas.glyphs[codePoint] = slot;
  return slot.info;
}

float SdlFontSource::Ascent(int pixelSize, bool bold) {
  if (pixelSize <= 0) return 0;
  if (_regularPath.empty() || pixelSize > kMaxPixelSize) return 0.8f * static_cast<float>(pixelSize);
  return AtlasFor(pixelSize, bold).ascent;
}

float SdlFontSource::Descent(int pixelSize, bool bold) {
  if (pixelSize <= 0) return 0;
  if (_regularPath.empty() || pixelSize > kMaxPixelSize) return 0.2f * static_cast<float>(pixelSize);
  return AtlasFor(pixelSize, bold).descent;
}

// False until Glyph has stored something for this size and weight. The alpha pointer holds only
// until the atlas's pixels are remade or released, so it should be fetched again rather than kept
// across frames.
bool SdlFontSource::Atlas(int pixelSize, bool bold, GlyphAtlas& out) {
  auto it = _atlases.find(std::make_pair(pixelSize, bold));
  if (it == _atlases.end() || it->second->glyphs.empty()) return false;
  AtlasState& atlas = *it->second;
  atlas.lastFrame = _frame;
  if (atlas.alphaWidth != atlas.width || atlas.alphaHeight != atlas.height) {
    // Made clear at the atlas's size (again when it has grown), every glyph to paint again.
    atlas.alpha.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height), 0);
    atlas.alphaWidth = atlas.width;
    atlas.alphaHeight = atlas.height;
    for (auto& [codePoint, slot] : atlas.glyphs) slot.painted = false;
    atlas.unpainted = true;
    atlas.version = ++_versions;
  }
  if (atlas.unpainted) {
    for (auto& [codePoint, slot] : atlas.glyphs)
      if (slot.w > 0 && !slot.painted) Paint(atlas, codePoint, slot);
    atlas.unpainted = false;
    // The counter is shared by all atlases, so a changed version number marks new pixels and is
    // not repeated by another atlas.
    atlas.version = ++_versions;
  }
  out.alpha = atlas.alpha.data();
  out.width = atlas.alphaWidth;
  out.height = atlas.alphaHeight;
  out.version = atlas.version;
  // The fixed side cancels out: a slot at x 32 lands at 0.25 in an atlas 128 wide, and at 0.125
  // once it is 256 wide.
  out.scaleU = static_cast<float>(kVirtualAtlasSide) / static_cast<float>(atlas.width);
  out.scaleV = static_cast<float>(kVirtualAtlasSide) / static_cast<float>(atlas.height);
  return true;
}

size_t SdlFontSource::PixelBytes() const {
  size_t bytes = 0;
  for (const auto& [key, atlas] : _atlases) bytes += atlas->alpha.size();
  return bytes;
}

// Over budget, releases the pixels of idle atlases, longest unused first, until the total fits.
// One last used in frame 100 qualifies from frame 701. Atlases in recent use stay, even if the
// total remains over budget.
void SdlFontSource::EndFrame() {
  if (PixelBytes() > _budget) {
    std::vector<AtlasState*> idle;
    for (auto& [key, atlas] : _atlases)
      if (!atlas->alpha.empty() && atlas->lastFrame + kIdleFramesBeforeRelease < _frame) idle.push_back(atlas.get());
    std::sort(idle.begin(), idle.end(), [](const AtlasState* a, const AtlasState* b) { return a->lastFrame < b->lastFrame; });
    for (AtlasState* atlas : idle) {
      if (PixelBytes() <= _budget) break;
      // Swapping with an empty vector gives the memory back, where clear() would keep the
      // capacity.
      std::vector<uint8_t>().swap(atlas->alpha);
      // Zero sizes no longer match the atlas's own, so the next Atlas call allocates and repaints
      // every placed glyph.
      atlas->alphaWidth = atlas->alphaHeight = 0;
    }
  }
  ++_frame;
}

}  // namespace platform::sdl
