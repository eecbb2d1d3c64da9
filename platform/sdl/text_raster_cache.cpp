#include "platform/sdl/text_raster_cache.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "platform/sdl/span_picture.h"
#include "platform/sdl/whole_file.h"

namespace platform::sdl {

namespace {

constexpr uint32_t kTextMagic = 0x4E505431;  // "NPT1"
// Frames are drawn only when something changed: a look drawn in two frames in a row has stayed.
constexpr int kStableFrames = 2;
constexpr uint64_t kIdleFrames = 600;        // drawn frames
constexpr size_t kMaxLooks = 256;            // looks followed at once (labels that keep changing)
constexpr int kMaxSide = 4096;

}  // namespace

TextRasterCache::~TextRasterCache() {
  for (auto& [key, picture] : _pictures)
    if (picture.texture) SDL_DestroyTexture(picture.texture);
}

std::string TextRasterCache::PathOf(uint64_t key, int w, int h) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.text", static_cast<unsigned long long>(key), w, h);
  return (std::filesystem::path(_folder) / name).string();
}

bool TextRasterCache::Upload(int w, int h, const std::vector<uint8_t>& alpha, uint32_t rgb, Picture& out) {
  out = Picture{};
  out.w = w, out.h = h, out.lastFrame = _frame;
  if (_keepSpans) {
    // Only the pixels that show: a row at a time, the clear ones 0.
    auto spans = std::make_unique<SpanPicture>(w, h);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
      const uint8_t* a = alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
      for (int x = 0; x < w; ++x) row[static_cast<size_t>(x)] = a[x] ? (static_cast<uint32_t>(a[x]) << 24) | rgb : 0u;
      if (!spans->AddRows(y, 1, row.data(), w)) return false;
    }
    out.spans = std::move(spans);
    return true;
  }
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return false;
  std::vector<uint32_t> pixels(alpha.size());
  // The colour under every texel, the clear ones too: a blend gives them no weight.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (static_cast<uint32_t>(alpha[i]) << 24) | rgb;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  out.texture = texture;
  return true;
}

TextRaster TextRasterCache::Find(uint64_t key, int w, int h, bool& worthMaking) {
  worthMaking = false;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return {};
  if (auto it = _pictures.find(key); it != _pictures.end() && it->second.w == w && it->second.h == h) {
    it->second.lastFrame = _frame;
    return it->second.Raster();
  }
  if (!_folder.empty() && !_notOnDisk.count(key)) {
    // A header (magic, width, height, colour) and the alpha, row by row.
    const std::string path = PathOf(key, w, h);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> alpha;
    uint32_t header[4] = {};
    bool read = false;
    if (f) {
      alpha.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      read = std::fread(header, sizeof header, 1, f) == 1 && header[0] == kTextMagic &&
             header[1] == static_cast<uint32_t>(w) && header[2] == static_cast<uint32_t>(h) &&
             std::fread(alpha.data(), 1, alpha.size(), f) == alpha.size();
      std::fclose(f);
    }
    Picture picture;
    if (read && Upload(w, h, alpha, header[3] & 0xFFFFFFu, picture)) {
      Drop(key);
      return (_pictures[key] = std::move(picture)).Raster();
    }
    if (_notOnDisk.size() >= kMaxLooks) _notOnDisk.clear();
    _notOnDisk.insert(key);
  }
  auto& [frames, last] = _seen[key];
  if (last == _frame) return {};  // asked twice in one frame: counted once
  frames = last + 1 == _frame ? frames + 1 : 1;
  last = _frame;
  // The first frame drawn (a screen as it opens) is kept as well: a still screen draws no second.
  worthMaking = frames >= kStableFrames || _frame == 1;
  return {};
}

void TextRasterCache::Drop(uint64_t key) {
  auto it = _pictures.find(key);
  if (it == _pictures.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  _pictures.erase(it);
}

TextRaster TextRasterCache::Make(uint64_t key, int w, int h, const std::vector<uint32_t>& drawn, uint32_t rgb) {
  if (w <= 0 || h <= 0 || drawn.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return {};
  std::vector<uint8_t> alpha(drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) alpha[i] = static_cast<uint8_t>(drawn[i] >> 24);
  Picture picture;
  if (!Upload(w, h, alpha, rgb & 0xFFFFFFu, picture)) return {};
  Drop(key);
  const TextRaster raster = (_pictures[key] = std::move(picture)).Raster();
  _seen.erase(key);
  if (!_folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    WriteWhole(PathOf(key, w, h), key, [&](std::FILE* f) {
      const uint32_t header[4] = {kTextMagic, static_cast<uint32_t>(w), static_cast<uint32_t>(h), rgb & 0xFFFFFFu};
      return std::fwrite(header, sizeof header, 1, f) == 1 && std::fwrite(alpha.data(), 1, alpha.size(), f) == alpha.size();
    });
  }
  return raster;
}

void TextRasterCache::EndFrame() {
  for (auto it = _seen.begin(); it != _seen.end();) it = it->second.second == _frame ? std::next(it) : _seen.erase(it);
  if (_seen.size() > kMaxLooks) _seen.clear();
  for (auto it = _pictures.begin(); it != _pictures.end();) {
    if (it->second.lastFrame + kIdleFrames < _frame) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = _pictures.erase(it);
    } else {
      ++it;
    }
  }
  ++_frame;
}

}  // namespace platform::sdl
