#include "platform/sdl/sdl_font_source.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/log.h"
#include "platform/read_file.h"
#include "platform/sdl/sdl_renderer_kind.h"
#include <SDL_ttf.h>
#include "platform/sdl/whole_file.h"

namespace platform::sdl {

namespace {

constexpr int kMaxAtlasSide = 4096;
constexpr int kMaxPixelSize = 512;   // larger text would not fit a glyph in the atlas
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
  // The font library itself is opened when a glyph is first measured or rendered.
  return true;
}

SdlFontSource::~SdlFontSource() {
  ReleaseTextures();
  for (Face& face : _faces)
    if (face.font) TTF_CloseFont(face.font);
  if (_ttfReady) TTF_Quit();
}

TTF_Font* SdlFontSource::FontFor(int pixelSize, bool bold) {
  Face& face = _faces[bold ? 1 : 0];
  if (!face.font) {
    if (_regularPath.empty()) return nullptr;
    if (!_ttfReady) {
      if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        if (_log) _log->Warning(std::string("Text cannot be drawn: SDL_ttf did not start (") + SDL_GetError() + ")");
        // Without it the game draws no text rather than retrying every glyph.
        _regularPath.clear();
        return nullptr;
      }
      _ttfReady = true;
    }
    bool synthetic = bold && _boldPath.empty();
    face.font = TTF_OpenFont(bold && !synthetic ? _boldPath.c_str() : _regularPath.c_str(), pixelSize);
    if (!face.font) {
      if (_log) _log->Warning(std::string("The font cannot be opened (") + SDL_GetError() + "): text is not drawn");
      // Without its file the game draws no text rather than retrying every glyph.
      _regularPath.clear();
      return nullptr;
    }
    if (synthetic) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    face.size = pixelSize;
  }
  // One face per weight, switched between sizes: text that shrinks to fit passes through many.
  if (face.size != pixelSize) {
    if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
    face.size = pixelSize;
  }
  return face.font;
}

SdlFontSource::Atlas& SdlFontSource::AtlasFor(int pixelSize, bool bold) {
  FontKey key{pixelSize, bold};
  auto it = _atlases.find(key);
  if (it != _atlases.end()) return *it->second;
  auto atlas = std::make_unique<Atlas>();
  atlas->pixelSize = pixelSize;
  atlas->bold = bold;
  // Room for a short label's letters on one shelf; the atlas grows when more come.
  int cell = pixelSize * 3 / 2 + 2 * kPadding;
  atlas->width = NextPowerOfTwo(std::max(64, cell * 4));
  atlas->height = NextPowerOfTwo(std::max(64, cell));
  const std::string stored = StoredPath(pixelSize, bold);
  std::FILE* file = stored.empty() ? nullptr : OpenStreamSafely(stored, kCacheFileLimit);
  const bool read = file && ReadGlyphs(file, pixelSize, bold, atlas->stored);
  if (file) std::fclose(file);
  if (read) {
    atlas->ascent = static_cast<float>(atlas->stored.ascent);
    atlas->descent = static_cast<float>(atlas->stored.descent);
  } else if (TTF_Font* font = FontFor(pixelSize, bold)) {
    atlas->ascent = static_cast<float>(TTF_FontAscent(font));
    atlas->descent = static_cast<float>(-TTF_FontDescent(font));
    atlas->stored = StoredGlyphs{};
    atlas->stored.pixelSize = pixelSize;
    atlas->stored.bold = bold;
    atlas->stored.ascent = TTF_FontAscent(font);
    atlas->stored.descent = -TTF_FontDescent(font);
    atlas->storedChanged = !stored.empty();
  } else {
    atlas->ascent = 0.8f * pixelSize;
    atlas->descent = 0.2f * pixelSize;
  }
  return *_atlases.emplace(key, std::move(atlas)).first->second;
}

bool SdlFontSource::EnsureTexture(Atlas& atlas, SDL_Renderer* renderer) {
  if (atlas.texture && atlas.textureWidth == atlas.width && atlas.textureHeight == atlas.height) return true;
  DropTexture(atlas);
  atlas.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, atlas.width, atlas.height);
  if (!atlas.texture) return false;
  atlas.textureWidth = atlas.width;
  atlas.textureHeight = atlas.height;
  SDL_SetTextureBlendMode(atlas.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(atlas.texture, SDL_ScaleModeLinear);
  // A new texture's pixels are undefined on some renderers: cleared a few rows at a time. The
  // software renderer's textures are surfaces, made cleared.
  const bool software = IsSoftwareRenderer(renderer);
  constexpr int kRows = 32;
  std::vector<Uint32> clear(software ? 0 : static_cast<size_t>(atlas.width) * kRows, 0u);
  for (int y = 0; !software && y < atlas.height; y += kRows) {
    SDL_Rect rows{0, y, atlas.width, std::min(kRows, atlas.height - y)};
    SDL_UpdateTexture(atlas.texture, &rows, clear.data(), atlas.width * 4);
  }
  for (auto& [codePoint, slot] : atlas.glyphs) slot.painted &= static_cast<uint8_t>(~kInTexture);
  atlas.unpainted = true;
  return true;
}

bool SdlFontSource::Grow(Atlas& atlas) {
  int w = atlas.width, h = atlas.height;
  if (h < w && h < kMaxAtlasSide) h *= 2;
  else if (w < kMaxAtlasSide) w *= 2;
  else if (h < kMaxAtlasSide) h *= 2;
  else return false;
  // The texture is made again at the new size when next drawn (glyph coordinates do not move).
  atlas.width = w;
  atlas.height = h;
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

void SdlFontSource::PaintAll(Atlas& atlas, uint8_t where) {
  if (!atlas.unpainted) return;
  bool left = false;
  for (auto& [codePoint, slot] : atlas.glyphs) {
    if (slot.w <= 0) continue;
    const uint8_t missing = static_cast<uint8_t>(where & ~slot.painted);
    if (missing) Paint(atlas, codePoint, slot, missing);
    // The other pixels, when kept, may still lack it.
    left = left || ((atlas.texture ? kInTexture : 0) | (atlas.coverageWidth ? kInCoverage : 0)) & ~slot.painted;
  }
  atlas.unpainted = left;
}

bool SdlFontSource::Paint(Atlas& atlas, char32_t codePoint, GlyphSlot& slot, uint8_t where) {
  slot.painted |= where;
  if (!atlas.texture) where &= static_cast<uint8_t>(~kInTexture);
  if (!atlas.coverageWidth) where &= static_cast<uint8_t>(~kInCoverage);
  if (!where) return false;
  StoredGlyph* stored = nullptr;
  if (auto it = atlas.stored.glyphs.find(codePoint); it != atlas.stored.glyphs.end() && it->second.w == slot.w &&
                                                      it->second.h == slot.h)
    stored = &it->second;
  // The glyph's alpha, kept from an earlier run or rendered now.
  std::vector<uint8_t> rendered;
  const std::vector<uint8_t>* alpha = stored && !stored->alpha.empty() ? &stored->alpha : nullptr;
  if (!alpha) {
    TTF_Font* font = FontFor(atlas.pixelSize, atlas.bold);
    if (!font) return false;
    SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255});
    if (!glyph) return false;
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, slot.w, slot.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (cut && !SDL_MUSTLOCK(cut)) {
      SDL_FillRect(cut, nullptr, 0);
      SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
      // Parts of the slot outside the rendered glyph stay transparent (SDL clips the source).
      SDL_Rect src{slot.offsetX, slot.offsetY, slot.w, slot.h};
      SDL_BlitSurface(glyph, &src, cut, nullptr);
      rendered.resize(static_cast<size_t>(slot.w) * static_cast<size_t>(slot.h));
      for (int y = 0; y < slot.h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(cut->pixels) + y * cut->pitch);
        for (int x = 0; x < slot.w; ++x) rendered[static_cast<size_t>(y) * slot.w + x] = static_cast<uint8_t>(row[x] >> 24);
      }
      alpha = &rendered;
    }
    if (cut) SDL_FreeSurface(cut);
    SDL_FreeSurface(glyph);
    if (!alpha) return false;
    if (stored && !_cacheFolder.empty()) {
      stored->alpha = rendered;
      atlas.storedChanged = true;
    }
  }
  if (where & kInTexture) {
    // White all over, as the glyph itself is, so that a filtered edge does not darken.
    std::vector<Uint32> pixels(alpha->size());
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (static_cast<Uint32>((*alpha)[i]) << 24) | 0x00FFFFFFu;
    SDL_Rect dst{slot.x, slot.y, slot.w, slot.h};
    SDL_UpdateTexture(atlas.texture, &dst, pixels.data(), slot.w * 4);
  }
  if ((where & kInCoverage) && slot.x + slot.w <= atlas.coverageWidth && slot.y + slot.h <= atlas.coverageHeight)
    for (int y = 0; y < slot.h; ++y)
      std::copy_n(alpha->data() + static_cast<size_t>(y) * slot.w, slot.w,
                  atlas.coverage.data() + static_cast<size_t>(slot.y + y) * atlas.coverageWidth + slot.x);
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

  // Its metrics as an earlier run kept them, or else from the font (and kept for the next run).
  const StoredGlyph* known = nullptr;
  if (auto it = atlas.stored.glyphs.find(codePoint); it != atlas.stored.glyphs.end()) known = &it->second;
  TTF_Font* font = known ? nullptr : FontFor(pixelSize, bold);
  if (!known && !font) return fallback;
  GlyphSlot slot;
  const bool provided = known ? known->provided
                              : codePoint <= 0x10FFFF && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint));
  if (!known) {
    StoredGlyph fresh;
    fresh.provided = provided;
    if (provided) TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), &fresh.minX, &fresh.maxX, &fresh.minY, &fresh.maxY, &fresh.advance);
    known = &(atlas.stored.glyphs[codePoint] = std::move(fresh));
    atlas.storedChanged = !_cacheFolder.empty();
  }
  if (!provided) {
    // A letter the font lacks shows as a question mark rather than a hole.
    if (codePoint != U'?') slot.info = Glyph(U'?', pixelSize, bold);
    atlas.glyphs[codePoint] = slot;
    return slot.info;
  }
  const int minX = known->minX, maxX = known->maxX, minY = known->minY, maxY = known->maxY, advance = known->advance;
  slot.info.advance = static_cast<float>(advance);
  if (IsBlank(codePoint) || maxX <= minX || maxY <= minY) {
    atlas.glyphs[codePoint] = slot;
    return slot.info;
  }
  // The slot is reserved from the metrics (with a pixel of slack for antialiasing) and painted
  // only when the atlas is drawn: text that shrinks to fit measures many sizes it never shows.
  constexpr int kSlack = 1;
  const int w = maxX - minX + 2 * kSlack;
  const int h = maxY - minY + 2 * kSlack;
  int x = 0, y = 0;
  if (!Pack(atlas, w + 2 * kPadding, h + 2 * kPadding, x, y)) {
    if (!atlas.full && _log)
      _log->Warning("The glyph atlas of size " + std::to_string(pixelSize) + " is full: some letters are not drawn");
    atlas.full = true;
    atlas.glyphs[codePoint] = slot;
    return slot.info;
  }
  // SDL_ttf draws a glyph with its pen at x = max(0, -minX) and its baseline at the ascent.
  const int penX = minX < 0 ? -minX : 0;
  const int baseline = static_cast<int>(atlas.ascent);
  slot.x = x + kPadding;
  slot.y = y + kPadding;
  slot.w = w;
  slot.h = h;
  slot.offsetX = penX + minX - kSlack;
  slot.offsetY = baseline - maxY - kSlack;
  slot.info.minX = static_cast<float>(minX - kSlack);
  slot.info.maxX = static_cast<float>(maxX + kSlack);
  slot.info.minY = static_cast<float>(minY - kSlack);
  slot.info.maxY = static_cast<float>(maxY + kSlack);
  const float v = static_cast<float>(kVirtualAtlasSide);
  slot.info.u0 = static_cast<float>(slot.x) / v;
  slot.info.v0 = static_cast<float>(slot.y) / v;
  slot.info.u1 = static_cast<float>(slot.x + slot.w) / v;
  slot.info.v1 = static_cast<float>(slot.y + slot.h) / v;
  slot.info.visible = true;
  atlas.unpainted = true;
  atlas.glyphs[codePoint] = slot;
  StoredGlyph& keep = atlas.stored.glyphs[codePoint];
  if (keep.w != w || keep.h != h) {
    keep.w = w;
    keep.h = h;
    keep.alpha.clear();
    atlas.storedChanged = !_cacheFolder.empty();
  }
  return slot.info;
}

void SdlFontSource::SetDiskCache(std::string folder) {
  _cacheFolder.clear();
  if (folder.empty() || _regularPath.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return;
  _cacheFolder = std::move(folder);
  // The font files as they are now: another version of the font makes other files.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  };
  for (const std::string& path : {_regularPath, _boldPath}) {
    if (path.empty()) continue;
    std::error_code e;
    const auto bytes = std::filesystem::file_size(path, e);
    const auto written = std::filesystem::last_write_time(path, e);
    mix(path + "|" + std::to_string(bytes) + "|" + std::to_string(written.time_since_epoch().count()));
  }
  _fontStamp = h;
}

uint64_t SdlFontSource::AtlasSignature(int pixelSize, bool bold) {
  uint64_t h = 1469598103934665603ull ^ _fontStamp;
  auto mix = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ static_cast<uint8_t>(v)) * 1099511628211ull;
  };
  mix(pixelSize);
  mix(bold ? 1 : 0);
  auto it = _atlases.find(FontKey{pixelSize, bold});
  if (it == _atlases.end()) return h;
  for (const auto& [codePoint, slot] : it->second->glyphs) {
    mix(static_cast<int64_t>(codePoint));
    mix(slot.x);
    mix(slot.y);
    mix(slot.w);
    mix(slot.h);
  }
  return h;
}

std::string SdlFontSource::StoredPath(int pixelSize, bool bold) const {
  if (_cacheFolder.empty()) return {};
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%d%s.glyphs", static_cast<unsigned long long>(_fontStamp), pixelSize,
                bold ? "b" : "r");
  return (std::filesystem::path(_cacheFolder) / name).string();
}

void SdlFontSource::WriteStored(const Atlas& atlas) const {
  const std::string path = StoredPath(atlas.pixelSize, atlas.bold);
  if (!path.empty()) WriteWhole(path, 0, [&](std::FILE* f) { return WriteGlyphs(f, atlas.stored); });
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
  if (atlas.glyphs.empty() || !EnsureTexture(atlas, renderer)) return nullptr;
  PaintAll(atlas, kInTexture);
  scaleU = static_cast<float>(kVirtualAtlasSide) / static_cast<float>(atlas.width);
  scaleV = static_cast<float>(kVirtualAtlasSide) / static_cast<float>(atlas.height);
  return atlas.texture;
}

bool SdlFontSource::AtlasCoverage(int pixelSize, bool bold, Coverage& out) {
  auto it = _atlases.find(FontKey{pixelSize, bold});
  if (it == _atlases.end()) return false;
  Atlas& atlas = *it->second;
  atlas.lastFrame = _frame;
  if (atlas.glyphs.empty()) return false;
  if (atlas.coverageWidth != atlas.width || atlas.coverageHeight != atlas.height) {
    // Made clear at the atlas's size (again when it has grown), every glyph to paint again.
    atlas.coverage.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height), 0);
    atlas.coverageWidth = atlas.width;
    atlas.coverageHeight = atlas.height;
    for (auto& [codePoint, slot] : atlas.glyphs) slot.painted &= static_cast<uint8_t>(~kInCoverage);
    atlas.unpainted = true;
  }
  PaintAll(atlas, kInCoverage);
  out.alpha = atlas.coverage.data();
  out.width = atlas.coverageWidth;
  out.height = atlas.coverageHeight;
  out.scaleU = static_cast<float>(kVirtualAtlasSide) / static_cast<float>(atlas.width);
  out.scaleV = static_cast<float>(kVirtualAtlasSide) / static_cast<float>(atlas.height);
  return true;
}

void SdlFontSource::DropTexture(Atlas& atlas) {
  if (atlas.texture) SDL_DestroyTexture(atlas.texture);
  atlas.texture = nullptr;
  atlas.textureWidth = atlas.textureHeight = 0;
}

void SdlFontSource::DropCoverage(Atlas& atlas) {
  std::vector<uint8_t>().swap(atlas.coverage);
  atlas.coverageWidth = atlas.coverageHeight = 0;
}

size_t SdlFontSource::PixelBytes() const {
  size_t bytes = 0;
  for (auto& [key, atlas] : _atlases)
    bytes += static_cast<size_t>(atlas->textureWidth) * atlas->textureHeight * 4 + atlas->coverage.size();
  return bytes;
}

void SdlFontSource::EndFrame() {
  for (auto& [key, atlas] : _atlases) {
    if (!atlas->storedChanged) continue;
    atlas->storedChanged = false;
    WriteStored(*atlas);
  }
  if (PixelBytes() > _budget) {
    std::vector<Atlas*> idle;
    for (auto& [key, atlas] : _atlases)
      if ((atlas->texture || atlas->coverageWidth) && atlas->lastFrame + kIdleFramesBeforeRelease < _frame)
        idle.push_back(atlas.get());
    std::sort(idle.begin(), idle.end(), [](const Atlas* a, const Atlas* b) { return a->lastFrame < b->lastFrame; });
    for (Atlas* atlas : idle) {
      if (PixelBytes() <= _budget) break;
      DropTexture(*atlas);
      DropCoverage(*atlas);
    }
  }
  ++_frame;
}

void SdlFontSource::ReleaseTextures() {
  for (auto& [key, atlas] : _atlases) DropTexture(*atlas);
}

}  // namespace platform::sdl
