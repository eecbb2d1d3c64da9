#include "platform/sdl/text_raster_cache.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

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
  for (auto& [key, picture] : _pictures) SDL_DestroyTexture(picture.texture);
}

std::string TextRasterCache::PathOf(uint64_t key, int w, int h) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.text", static_cast<unsigned long long>(key), w, h);
  return (std::filesystem::path(_folder) / name).string();
}

SDL_Texture* TextRasterCache::Upload(int w, int h, const std::vector<uint8_t>& alpha, uint32_t rgb) {
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return nullptr;
  std::vector<uint32_t> pixels(alpha.size());
  // The colour under every texel, the clear ones too: a blend gives them no weight.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (static_cast<uint32_t>(alpha[i]) << 24) | rgb;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

SDL_Texture* TextRasterCache::Find(uint64_t key, int w, int h, bool& worthMaking) {
  worthMaking = false;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
  if (auto it = _pictures.find(key); it != _pictures.end() && it->second.w == w && it->second.h == h) {
    it->second.lastFrame = _frame;
    return it->second.texture;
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
    if (read) {
      if (SDL_Texture* texture = Upload(w, h, alpha, header[3] & 0xFFFFFFu)) {
        _pictures[key] = Picture{texture, w, h, _frame};
        return texture;
      }
    }
    if (_notOnDisk.size() >= kMaxLooks) _notOnDisk.clear();
    _notOnDisk.insert(key);
  }
  auto& [frames, last] = _seen[key];
  if (last == _frame) return nullptr;  // asked twice in one frame: counted once
  frames = last + 1 == _frame ? frames + 1 : 1;
  last = _frame;
  // The first frame drawn (a screen as it opens) is kept as well: a still screen draws no second.
  worthMaking = frames >= kStableFrames || _frame == 1;
  return nullptr;
}

SDL_Texture* TextRasterCache::Make(uint64_t key, int w, int h, const std::vector<uint32_t>& drawn, uint32_t rgb) {
  if (w <= 0 || h <= 0 || drawn.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return nullptr;
  std::vector<uint8_t> alpha(drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) alpha[i] = static_cast<uint8_t>(drawn[i] >> 24);
  SDL_Texture* texture = Upload(w, h, alpha, rgb & 0xFFFFFFu);
  if (!texture) return nullptr;
  if (auto it = _pictures.find(key); it != _pictures.end()) SDL_DestroyTexture(it->second.texture);
  _pictures[key] = Picture{texture, w, h, _frame};
  _seen.erase(key);
  if (!_folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    WriteWhole(PathOf(key, w, h), key, [&](std::FILE* f) {
      const uint32_t header[4] = {kTextMagic, static_cast<uint32_t>(w), static_cast<uint32_t>(h), rgb & 0xFFFFFFu};
      return std::fwrite(header, sizeof header, 1, f) == 1 && std::fwrite(alpha.data(), 1, alpha.size(), f) == alpha.size();
    });
  }
  return texture;
}

void TextRasterCache::EndFrame() {
  for (auto it = _seen.begin(); it != _seen.end();) it = it->second.second == _frame ? std::next(it) : _seen.erase(it);
  if (_seen.size() > kMaxLooks) _seen.clear();
  for (auto it = _pictures.begin(); it != _pictures.end();) {
    if (it->second.lastFrame + kIdleFrames < _frame) {
      SDL_DestroyTexture(it->second.texture);
      it = _pictures.erase(it);
    } else {
      ++it;
    }
  }
  ++_frame;
}

}  // namespace platform::sdl
