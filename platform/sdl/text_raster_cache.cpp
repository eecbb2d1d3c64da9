#include "platform/sdl/text_raster_cache.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "platform/sdl/span_picture.h"
#include "platform/sdl/whole_file.h"

namespace platform::sdl {

namespace {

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

bool TextRasterCache::Keep(std::unique_ptr<SpanPicture> spans, Picture& out) {
  out = Picture{};
  out.w = spans->Width(), out.h = spans->Height(), out.lastFrame = _frame;
  if (_keepSpans) {
    out.spans = std::move(spans);
    return true;
  }
  // Copied at its own size only, so the clear texels' colour does not matter.
  std::vector<uint32_t> pixels(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
  spans->Decode(0, out.h, pixels.data(), out.w);
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, out.w, out.h);
  if (!texture) return false;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), out.w * 4);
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
    auto spans = std::make_unique<SpanPicture>(w, h);
    bool read = false;
    if (std::FILE* f = std::fopen(PathOf(key, w, h).c_str(), "rb")) {
      read = spans->ReadFrom(f);
      std::fclose(f);
    }
    Picture picture;
    if (read && Keep(std::move(spans), picture)) {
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
  // The label's alpha in its one colour; the clear pixels 0, which spans leave out.
  std::vector<uint32_t> pixels(drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    const uint32_t alpha = drawn[i] >> 24;
    pixels[i] = alpha ? (alpha << 24) | (rgb & 0xFFFFFFu) : 0u;
  }
  auto spans = std::make_unique<SpanPicture>(w, h);
  if (!spans->AddRows(0, h, pixels.data(), w)) return {};
  std::vector<uint32_t>().swap(pixels);
  if (!_folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    WriteWhole(PathOf(key, w, h), key, [&](std::FILE* f) { return spans->WriteTo(f); });
  }
  Picture picture;
  if (!Keep(std::move(spans), picture)) return {};
  Drop(key);
  const TextRaster raster = (_pictures[key] = std::move(picture)).Raster();
  _seen.erase(key);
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
