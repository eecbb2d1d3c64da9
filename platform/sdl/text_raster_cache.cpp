#include "platform/sdl/text_raster_cache.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "platform/sdl/decoded_texture.h"
#include "platform/sdl/span_picture.h"
#include "platform/read_file.h"
#include "platform/sdl/whole_file.h"

namespace platform::sdl {

namespace {

// Frames are drawn only when something changed: a look drawn in two frames in a row has stayed.
constexpr int kStableFrames = 2;
constexpr uint64_t kIdleFrames = 600;        // drawn frames
constexpr size_t kMaxLooks = 256;            // looks followed at once (labels that keep changing)
constexpr int kMaxSide = 4096;

}  // namespace

void TextRasterCache::DestroyTexture::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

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
  out.texture.reset(DecodedTexture(_renderer, *spans, SDL_PIXELFORMAT_ARGB8888, 0u));
  return out.texture != nullptr;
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
    if (std::FILE* f = OpenStreamSafely(PathOf(key, w, h), kCacheFileLimit)) {
      read = spans->ReadFrom(f);
      std::fclose(f);
    }
    Picture picture;
    if (read && Keep(std::move(spans), picture)) return (_pictures[key] = std::move(picture)).Raster();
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
  const TextRaster raster = (_pictures[key] = std::move(picture)).Raster();
  _seen.erase(key);
  return raster;
}

void TextRasterCache::EndFrame() {
  for (auto it = _seen.begin(); it != _seen.end();) it = it->second.second == _frame ? std::next(it) : _seen.erase(it);
  if (_seen.size() > kMaxLooks) _seen.clear();
  for (auto it = _pictures.begin(); it != _pictures.end();) {
    it = it->second.lastFrame + kIdleFrames < _frame ? _pictures.erase(it) : std::next(it);
  }
  ++_frame;
}

}  // namespace platform::sdl
