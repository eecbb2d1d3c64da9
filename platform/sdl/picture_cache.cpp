#include "platform/sdl/picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/read_file.h"
#include "platform/sdl/picture_file.h"
#include "platform/sdl/svg_sizing.h"
#include "platform/sprite.h"

namespace platform::sdl {

namespace {

// Bands of about this many pixels keep every worker busy for a similar time.
constexpr long long kBandPixels = 128 << 10;
constexpr int kMaxBands = 16;

// The pixel size a picture drawn at width × height is rasterised at: beyond what any renderer
// takes, smaller (and stretched). False when nothing shows.
bool RasterSize(int& width, int& height) {
  if (width <= 0 || height <= 0) return false;
  width = std::min(width, kMaxPictureSide);
  height = std::min(height, kMaxPictureSide);
  return true;
}

// 64-bit FNV-1a: names a picture by the exact text the rasteriser is given (its pixel size too).
uint64_t Fingerprint(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// What a picture takes kept whole: its file's header and its pixels.
size_t StoredBytes(const Picture& p) {
  return kPictureHeaderBytes + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4;
}

uint32_t Premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto times = [a](uint32_t c) { return (c * a + 127u) / 255u; };
  return (static_cast<uint32_t>(a) << 24) | (times(r) << 16) | (times(g) << 8) | times(b);
}

}  // namespace

std::string RasteriseSvg(const std::string& svg, int width, int rows, uint32_t* out) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, width, rows) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!raw) return std::string("the SVG does not rasterise (") + SDL_GetError() + ")";
  SDL_Surface* rgba = raw->format->format == SDL_PIXELFORMAT_RGBA32 ? raw : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  std::string why;
  if (!rgba || rgba->w != width || rgba->h != rows || SDL_MUSTLOCK(rgba)) {
    why = "the rasteriser gave no pixels of the asked size";
  } else {
    // The rasteriser gives straight alpha, bytes R, G, B, A.
    for (int y = 0; y < rows; ++y) {
      const uint8_t* in = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
      uint32_t* row = out + static_cast<size_t>(y) * static_cast<size_t>(width);
      for (int x = 0; x < width; ++x, in += 4) row[x] = Premultiplied(in[0], in[1], in[2], in[3]);
    }
  }
  if (rgba && rgba != raw) SDL_FreeSurface(rgba);
  SDL_FreeSurface(raw);
  return why;
}

struct PictureCache::Wanted {
  Key key;
  std::string sized;           // the SVG text of the whole picture
  std::string file;            // its name in the folder
  PixelWords storage;
  bool opaque = false;  // every pixel at full alpha, when read back (found while checking the file)
  struct Band {
    int top = 0, bottom = 0;
    std::string text;
    std::string failure;
  };
  std::vector<Band> bands;
  int Width() const { return std::get<1>(key); }
  int Height() const { return std::get<2>(key); }
};

PictureCache::PictureCache(Log* log, size_t memoryBudgetBytes) : _log(log), _budget(memoryBudgetBytes) {}

PictureCache::~PictureCache() {
  if (onDrop)
    for (auto& [key, entry] : _entries)
      if (!entry.failed) onDrop(entry.picture);
}

const std::string* PictureCache::SvgText(const Sprite& sprite) {
  auto it = _svgText.find(&sprite);
  if (it != _svgText.end()) return &it->second;
  std::string text;
  if (ReadWholeFile(sprite.path, text) != ReadResult::Ok) return nullptr;
  return &_svgText.emplace(&sprite, std::move(text)).first->second;
}

void PictureCache::Warn(const Sprite& sprite, const std::string& why) {
  if (_warned.insert(&sprite).second && _log) _log->Warning("Picture '" + sprite.name + "' cannot be drawn: " + why);
}

PictureCache::Entry* PictureCache::Touch(const Key& key) {
  auto it = _entries.find(key);
  if (it == _entries.end()) return nullptr;
  if (it->second.lru != _lru.begin()) _lru.splice(_lru.begin(), _lru, it->second.lru);
  it->second.lastFrame = _frame;
  return &it->second;
}

bool PictureCache::ReadBack(Wanted& w) {
  if (!_folder) return false;
  const size_t expected = kPictureHeaderBytes + static_cast<size_t>(w.Width()) * static_cast<size_t>(w.Height()) * 4;
  size_t bytes = 0;
  const CacheFolder::Read read = _folder->ReadFile(w.file, expected, w.storage, bytes);
  if (read == CacheFolder::Read::Missing) return false;
  if (read == CacheFolder::Read::Ok &&
      CheckPictureFile(reinterpret_cast<const uint8_t*>(w.storage.data()), bytes, w.Width(), w.Height(), &w.opaque))
    return true;
  // Cut short, damaged, of another size, a link or not a file at all: made again, and the
  // name taken back for the new file (unless a folder holds it: then the picture stays in memory).
  if (!_folder->RemoveFile(w.file)) w.file.clear();
  if (!_warnedDamaged && _log)
    _log->Warning("A kept picture was damaged and is made again: " + _folder->Path() + "/" + w.file);
  _warnedDamaged = true;
  return false;
}

void PictureCache::Prepare(const DrawList& list) {
  std::vector<Wanted> wanted;
  for (const DrawCommand& command : list.commands) {
    if (command.kind != DrawCommand::Kind::Picture || !command.sprite) continue;
    int w = command.rasterWidth, h = command.rasterHeight;
    if (!RasterSize(w, h)) continue;
    const Key key{command.sprite, w, h};
    if (_entries.count(key)) continue;
    if (std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& x) { return x.key == key; })) continue;
    wanted.push_back(Wanted{key, {}, {}, {}, false, {}});
  }
  if (!wanted.empty()) Make(wanted);
}

const Picture* PictureCache::Find(const Sprite& sprite, int width, int height, PixelUse use) {
  if (!RasterSize(width, height)) return nullptr;
  const Key key{&sprite, width, height};
  Entry* entry = Touch(key);
  if (!entry || (use != PixelUse::None && !entry->failed && entry->storage.empty())) {
    // Not made yet, or its pixels let go: made (or read back) now.
    std::vector<Wanted> one{Wanted{key, {}, {}, {}, false, {}}};
    Make(one);
    entry = Touch(key);
  }
  if (!entry || entry->failed) return nullptr;
  if (use == PixelUse::ReadInPlace) entry->readInPlace = true;
  return &entry->picture;
}

void PictureCache::Copied(const Sprite& sprite, int width, int height) {
  if (!RasterSize(width, height)) return;
  auto it = _entries.find(Key{&sprite, width, height});
  if (it == _entries.end()) return;
  Entry& entry = it->second;
  // The one rule of what stays in memory: pixels something reads in place (the compositor's
  // images of them) stay; pixels only copied (into a texture) go, and come back from the folder,
  // or are made again, when they are next asked for.
  if (!entry.readInPlace) LetGoOfPixels(entry);
}

void PictureCache::LetGoOfPixels(Entry& entry) {
  if (entry.storage.empty()) return;
  _pixelBytes -= entry.storage.size() * 4;
  PixelWords().swap(entry.storage);
  entry.picture.pixels = nullptr;
}

void PictureCache::Make(std::vector<Wanted>& wanted) {
  std::vector<std::pair<Wanted*, Wanted::Band*>> work;
  for (Wanted& w : wanted) {
    const Sprite& sprite = *std::get<0>(w.key);
    const std::string* svg = SvgText(sprite);
    w.sized = svg ? SizedSvgText(*svg, w.Width(), w.Height()) : std::string();
    if (w.sized.empty()) {
      Warn(sprite, svg ? "no <svg> root element in " + sprite.path : "cannot read " + sprite.path);
      continue;
    }
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.pic", static_cast<unsigned long long>(Fingerprint(w.sized)), w.Width(),
                  w.Height());
    w.file = name;
    if (ReadBack(w)) {
      ++_readBack;
      continue;
    }
    const long long pixels = static_cast<long long>(w.Width()) * w.Height();
    w.storage.resize(kPictureHeaderWords + static_cast<size_t>(pixels));  // every row is rasterised into
    const int count = static_cast<int>(std::clamp<long long>((pixels + kBandPixels - 1) / kBandPixels, 1, std::min(kMaxBands, w.Height())));
    for (int i = 0; i < count; ++i) {
      Wanted::Band band{w.Height() * i / count, w.Height() * (i + 1) / count, {}, {}};
      band.text = count == 1 ? w.sized : BandSvgText(*svg, w.Width(), w.Height(), band.top, band.bottom);
      w.bands.push_back(std::move(band));
    }
  }
  for (Wanted& w : wanted)
    for (Wanted::Band& b : w.bands) work.emplace_back(&w, &b);
  std::atomic<size_t> next{0};
  auto rasterise = [&] {
    for (size_t i = next++; i < work.size(); i = next++) {
      auto [w, band] = work[i];
      uint32_t* rows = w->storage.data() + kPictureHeaderWords + static_cast<size_t>(band->top) * static_cast<size_t>(w->Width());
      band->failure = band->text.empty() ? "its view box cannot be cut into bands"
                                         : RasteriseSvg(band->text, w->Width(), band->bottom - band->top, rows);
    }
  };
  const unsigned threads = std::min<unsigned>({std::max(1u, std::thread::hardware_concurrency()), 8u, static_cast<unsigned>(work.size())});
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(rasterise);
  rasterise();
  for (std::thread& t : workers) t.join();
  for (Wanted& w : wanted) Keep(w);
}

void PictureCache::Keep(Wanted& w) {
  const Sprite& sprite = *std::get<0>(w.key);
  bool ok = !w.storage.empty();
  for (const Wanted::Band& band : w.bands)
    if (!band.failure.empty()) {
      Warn(sprite, band.failure);
      ok = false;
    }
  auto found = _entries.find(w.key);
  if (found != _entries.end()) {
    // Its pixels brought back: the same picture as before, under the same serial.
    Entry& entry = found->second;
    if (!entry.storage.empty()) return;  // in memory already: the pixels readers hold stay as they are
    if (ok) KeepPixels(w, entry);
    else LetGoOfPicture(entry);
    return;
  }
  Entry entry;
  entry.failed = !ok;
  if (ok) {
    Picture& p = entry.picture;
    p.width = w.Width();
    p.height = w.Height();
    p.serial = ++_serial;
    KeepPixels(w, entry);
    const size_t count = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    p.opaque = w.bands.empty() ? w.opaque : std::all_of(p.pixels, p.pixels + count, [](uint32_t px) { return (px >> 24) == 0xFF; });
    _bytes += StoredBytes(p);
  }
  _lru.push_front(w.key);
  entry.lru = _lru.begin();
  entry.lastFrame = _frame;
  _entries.emplace(w.key, std::move(entry));
}

void PictureCache::KeepPixels(Wanted& w, Entry& entry) {
  entry.storage = std::move(w.storage);
  Picture& p = entry.picture;
  p.pixels = entry.storage.data() + kPictureHeaderWords;
  _pixelBytes += entry.storage.size() * 4;
  if (w.bands.empty()) return;  // read back from the folder
  ++_made;
  if (!w.file.empty() && _folder && !_writeFailed) {
    WritePictureHeader(reinterpret_cast<uint8_t*>(entry.storage.data()), p.width, p.height, p.pixels);
    if (!_folder->WriteFile(w.file, entry.storage.data(), entry.storage.size() * 4, nullptr, 0)) {
      _writeFailed = true;
      if (_log) _log->Warning("Pictures cannot be kept in " + _folder->Path() + ": they are made again at every start");
    }
  }
}

void PictureCache::LetGoOfPicture(Entry& entry) {
  // Kept without its pixels, which cannot be made again now: not drawn from now on.
  if (entry.failed) return;
  if (onDrop) onDrop(entry.picture);
  _bytes -= StoredBytes(entry.picture);
  LetGoOfPixels(entry);
  entry.failed = true;
}

void PictureCache::EndFrame() {
  while (_bytes > _budget && !_lru.empty()) {
    auto it = _entries.find(_lru.back());
    if (it->second.lastFrame == _frame) break;  // everything left was drawn this frame
    if (!it->second.failed) {
      if (onDrop) onDrop(it->second.picture);
      _bytes -= StoredBytes(it->second.picture);
    }
    LetGoOfPixels(it->second);
    _lru.pop_back();
    _entries.erase(it);
  }
  ++_frame;
}

}  // namespace platform::sdl
