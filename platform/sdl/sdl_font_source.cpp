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
constexpr size_t kMaxOpenFonts = 12;
constexpr uint64_t kIdleFramesBeforeRelease = 600;  // about ten seconds at 60 frames a second
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours into a glyph

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v && p < kMaxAtlasSide) p <<= 1;
  return p;
}

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0 || c == 0x2009 || c == 0x202F;
}

SDL_Surface* NewAtlasSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) {
    SDL_FillRect(s, nullptr, 0);  // transparent white-free background
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  }
  return s;
}

}  // namespace

bool SdlFontSource::Open(const std::string& fontFolder, Log* log) {
  _log = log;
  std::error_code ec;
  std::filesystem::path folder(fontFolder);
  if (std::filesystem::exists(folder / "Andika-Regular.ttf", ec)) _regularPath = (folder / "Andika-Regular.ttf").string();
  if (std::filesystem::exists(folder / "Andika-Bold.ttf", ec)) _boldPath = (folder / "Andika-Bold.ttf").string();
  if (_regularPath.empty()) {
    if (_log) _log->Warning("Font Andika-Regular.ttf not found in '" + fontFolder + "': text keeps its place but is not drawn");
    return false;
  }
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (_log) _log->Warning(std::string("Text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
    _regularPath.clear();
    return false;
  }
  _ttfReady = true;
  return true;
}

SdlFontSource::~SdlFontSource() {
  ReleaseTextures();
  for (auto& [key, atlas] : _atlases) FreePixels(*atlas);
  for (auto& [key, font] : _fonts) TTF_CloseFont(font);
  _fonts.clear();
  if (_ttfReady) TTF_Quit();
}

TTF_Font* SdlFontSource::FontFor(int pixelSize, bool bold) {
  FontKey key{pixelSize, bold};
  auto it = _fonts.find(key);
  if (it != _fonts.end()) return it->second;
  if (_regularPath.empty()) return nullptr;
  bool synthetic = bold && _boldPath.empty();
  TTF_Font* font = TTF_OpenFont(bold && !synthetic ? _boldPath.c_str() : _regularPath.c_str(), pixelSize);
  if (!font) {
    if (_log) _log->Warning(std::string("Font cannot be opened at size ") + std::to_string(pixelSize) + " (" + TTF_GetError() + ")");
    // Without its file the game draws no text rather than retrying every glyph.
    _regularPath.clear();
    return nullptr;
  }
  if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // Bounded: text that shrinks to fit may pass through many sizes.
  if (_fontOrder.size() >= kMaxOpenFonts) {
    FontKey oldest = _fontOrder.front();
    _fontOrder.erase(_fontOrder.begin());
    TTF_CloseFont(_fonts[oldest]);
    _fonts.erase(oldest);
  }
  _fonts[key] = font;
  _fontOrder.push_back(key);
  return font;
}

SdlFontSource::Atlas& SdlFontSource::AtlasFor(int pixelSize, bool bold) {
  FontKey key{pixelSize, bold};
  auto it = _atlases.find(key);
  if (it != _atlases.end()) return *it->second;
  auto atlas = std::make_unique<Atlas>();
  atlas->pixelSize = pixelSize;
  atlas->bold = bold;
  int cell = pixelSize * 3 / 2 + 2 * kPadding;
  atlas->width = NextPowerOfTwo(std::max(64, cell * 8));
  atlas->height = NextPowerOfTwo(std::max(64, cell * 2));
  if (TTF_Font* font = FontFor(pixelSize, bold)) {
    atlas->ascent = static_cast<float>(TTF_FontAscent(font));
    atlas->descent = static_cast<float>(-TTF_FontDescent(font));
  } else {
    atlas->ascent = 0.8f * pixelSize;
    atlas->descent = 0.2f * pixelSize;
  }
  return *_atlases.emplace(key, std::move(atlas)).first->second;
}

bool SdlFontSource::EnsurePixels(Atlas& atlas) {
  if (atlas.pixels) return true;
  atlas.pixels = NewAtlasSurface(atlas.width, atlas.height);
  if (!atlas.pixels) return false;
  for (auto& [codePoint, slot] : atlas.glyphs)
    if (slot.w > 0) Paint(atlas, codePoint, slot);
  atlas.dirty = true;
  return true;
}

bool SdlFontSource::Grow(Atlas& atlas) {
  int w = atlas.width, h = atlas.height;
  if (h < w && h < kMaxAtlasSide) h *= 2;
  else if (w < kMaxAtlasSide) w *= 2;
  else if (h < kMaxAtlasSide) h *= 2;
  else return false;
  SDL_Surface* grown = NewAtlasSurface(w, h);
  if (!grown) return false;
  if (atlas.pixels) {
    SDL_Rect src{0, 0, atlas.width, atlas.height};
    SDL_BlitSurface(atlas.pixels, &src, grown, &src);
    SDL_FreeSurface(atlas.pixels);
  }
  atlas.pixels = grown;
  atlas.width = w;
  atlas.height = h;
  atlas.dirty = true;
  return true;
}

bool SdlFontSource::Pack(Atlas& atlas, int w, int h, int& x, int& y) {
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

bool SdlFontSource::Paint(Atlas& atlas, char32_t codePoint, const GlyphSlot& slot, SDL_Surface* rendered) {
  SDL_Surface* glyph = rendered;
  if (!glyph) {
    TTF_Font* font = FontFor(atlas.pixelSize, atlas.bold);
    if (!font) return false;
    glyph = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255});
    if (!glyph) return false;
  }
  SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
  SDL_Rect src{slot.offsetX, slot.offsetY, slot.w, slot.h};
  SDL_Rect dst{slot.x, slot.y, slot.w, slot.h};
  SDL_BlitSurface(glyph, &src, atlas.pixels, &dst);
  if (!rendered) SDL_FreeSurface(glyph);
  atlas.dirty = true;
  return true;
}

GlyphInfo SdlFontSource::Glyph(char32_t codePoint, int pixelSize, bool bold) {
  GlyphInfo fallback;
  fallback.advance = 0.5f * static_cast<float>(pixelSize);
  if (pixelSize <= 0) return GlyphInfo{};
  if (_regularPath.empty() || pixelSize > kMaxPixelSize) return fallback;
  Atlas& atlas = AtlasFor(pixelSize, bold);
  atlas.lastFrame = _frame;
  if (auto it = atlas.glyphs.find(codePoint); it != atlas.glyphs.end()) return it->second.info;

  TTF_Font* font = FontFor(pixelSize, bold);
  if (!font) return fallback;
  GlyphSlot slot;
  if (codePoint > 0x10FFFF || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint))) {
    // A letter the font lacks shows as a question mark rather than a hole.
    if (codePoint != U'?') slot.info = Glyph(U'?', pixelSize, bold);
    atlas.glyphs[codePoint] = slot;
    return slot.info;
  }
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &advance);
  slot.info.advance = static_cast<float>(advance);
  if (IsBlank(codePoint) || maxX <= minX || maxY <= minY) {
    atlas.glyphs[codePoint] = slot;
    return slot.info;
  }
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255});
  if (!rendered) {
    atlas.glyphs[codePoint] = slot;
    return slot.info;
  }
  // The ink's tight box: SDL_ttf draws the pen at x = max(0, -minX), the baseline at the ascent.
  int left = rendered->w, right = -1, top = rendered->h, bottom = -1;
  SDL_LockSurface(rendered);
  for (int y = 0; y < rendered->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rendered->pixels) + y * rendered->pitch);
    for (int x = 0; x < rendered->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  SDL_UnlockSurface(rendered);
  int x = 0, y = 0;
  bool placed = right >= left && EnsurePixels(atlas) &&
                Pack(atlas, right - left + 1 + 2 * kPadding, bottom - top + 1 + 2 * kPadding, x, y);
  if (right >= left && !placed && !atlas.full) {
    atlas.full = true;
    if (_log) _log->Warning("The glyph atlas of size " + std::to_string(pixelSize) + " is full: some letters are not drawn");
  }
  if (placed) {
    slot.x = x + kPadding;
    slot.y = y + kPadding;
    slot.w = right - left + 1;
    slot.h = bottom - top + 1;
    slot.offsetX = left;
    slot.offsetY = top;
    const float penX = static_cast<float>(std::max(0, -minX));
    const float baseline = static_cast<float>(TTF_FontAscent(font));
    slot.info.minX = static_cast<float>(left) - penX;
    slot.info.maxX = static_cast<float>(right + 1) - penX;
    slot.info.maxY = baseline - static_cast<float>(top);
    slot.info.minY = baseline - static_cast<float>(bottom + 1);
    const float v = static_cast<float>(kVirtualAtlasSide);
    slot.info.u0 = static_cast<float>(slot.x) / v;
    slot.info.v0 = static_cast<float>(slot.y) / v;
    slot.info.u1 = static_cast<float>(slot.x + slot.w) / v;
    slot.info.v1 = static_cast<float>(slot.y + slot.h) / v;
    slot.info.visible = true;
    Paint(atlas, codePoint, slot, rendered);
  }
  SDL_FreeSurface(rendered);
  atlas.glyphs[codePoint] = slot;
  return slot.info;
}

float SdlFontSource::Ascent(int pixelSize, bool bold) {
  if (pixelSize <= 0) return 0;
  if (_regularPath.empty() || pixelSize > kMaxPixelSize) return 0.8f * pixelSize;
  return AtlasFor(pixelSize, bold).ascent;
}

float SdlFontSource::Descent(int pixelSize, bool bold) {
  if (pixelSize <= 0) return 0;
  if (_regularPath.empty() || pixelSize > kMaxPixelSize) return 0.2f * pixelSize;
  return AtlasFor(pixelSize, bold).descent;
}

SDL_Texture* SdlFontSource::AtlasTexture(SDL_Renderer* renderer, int pixelSize, bool bold, float& scaleU, float& scaleV) {
  auto it = _atlases.find(FontKey{pixelSize, bold});
  if (it == _atlases.end()) return nullptr;
  Atlas& atlas = *it->second;
  atlas.lastFrame = _frame;
  if (atlas.glyphs.empty() || !EnsurePixels(atlas)) return nullptr;
  if (!atlas.texture || atlas.textureWidth != atlas.width || atlas.textureHeight != atlas.height) {
    if (atlas.texture) SDL_DestroyTexture(atlas.texture);
    atlas.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, atlas.width, atlas.height);
    if (!atlas.texture) return nullptr;
    atlas.textureWidth = atlas.width;
    atlas.textureHeight = atlas.height;
    SDL_SetTextureBlendMode(atlas.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas.texture, SDL_ScaleModeLinear);
    atlas.dirty = true;
  }
  if (atlas.dirty) {
    SDL_UpdateTexture(atlas.texture, nullptr, atlas.pixels->pixels, atlas.pixels->pitch);
    atlas.dirty = false;
  }
  scaleU = static_cast<float>(kVirtualAtlasSide) / static_cast<float>(atlas.width);
  scaleV = static_cast<float>(kVirtualAtlasSide) / static_cast<float>(atlas.height);
  return atlas.texture;
}

void SdlFontSource::FreePixels(Atlas& atlas) {
  if (atlas.pixels) SDL_FreeSurface(atlas.pixels);
  atlas.pixels = nullptr;
}

size_t SdlFontSource::PixelBytes() const {
  size_t bytes = 0;
  for (auto& [key, atlas] : _atlases) {
    if (atlas->pixels) bytes += static_cast<size_t>(atlas->width) * atlas->height * 4;
    if (atlas->texture) bytes += static_cast<size_t>(atlas->textureWidth) * atlas->textureHeight * 4;
  }
  return bytes;
}

void SdlFontSource::EndFrame() {
  if (PixelBytes() > _budget) {
    std::vector<Atlas*> idle;
    for (auto& [key, atlas] : _atlases)
      if ((atlas->pixels || atlas->texture) && atlas->lastFrame + kIdleFramesBeforeRelease < _frame) idle.push_back(atlas.get());
    std::sort(idle.begin(), idle.end(), [](const Atlas* a, const Atlas* b) { return a->lastFrame < b->lastFrame; });
    for (Atlas* atlas : idle) {
      if (PixelBytes() <= _budget) break;
      FreePixels(*atlas);
      if (atlas->texture) SDL_DestroyTexture(atlas->texture);
      atlas->texture = nullptr;
    }
  }
  ++_frame;
}

void SdlFontSource::ReleaseTextures() {
  for (auto& [key, atlas] : _atlases) {
    if (atlas->texture) SDL_DestroyTexture(atlas->texture);
    atlas->texture = nullptr;
  }
}

}  // namespace platform::sdl
