#include "platform/sdl/sdl_sprite_cache.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/draw_list.h"
#include <SDL_image.h>
#include "platform/sdl/decoded_texture.h"
#include "platform/sdl/run_picture.h"
#include "platform/sdl/sdl_renderer_kind.h"
#include "platform/sdl/whole_file.h"
#include "platform/log.h"
#include "platform/read_file.h"
#include "platform/sprite.h"

namespace platform::sdl {

namespace {

constexpr int kMaxRasterSide = 4096;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

namespace {

struct Attribute {
  std::string name;
  std::string value;  // without its quotes
  char quote = '"';
};

// Reads the attributes of the tag whose name ends at `pos`; leaves `pos` on its closing '>' or
// '/'. False when the tag is cut short or malformed.
bool ReadAttributes(const std::string& svg, size_t& pos, std::vector<Attribute>& out) {
  out.clear();
  while (pos < svg.size()) {
    while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
    if (pos >= svg.size()) return false;
    if (svg[pos] == '>' || svg[pos] == '/') return true;
    size_t nameStart = pos;
    while (pos < svg.size() && svg[pos] != '=' && !IsSpace(svg[pos]) && svg[pos] != '>' && svg[pos] != '/') ++pos;
    Attribute attribute;
    attribute.name = svg.substr(nameStart, pos - nameStart);
    if (attribute.name.empty()) return false;
    while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
    if (pos < svg.size() && svg[pos] == '=') {
      ++pos;
      while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
      if (pos >= svg.size()) return false;
      attribute.quote = svg[pos];
      if (attribute.quote != '"' && attribute.quote != '\'') return false;
      size_t close = svg.find(attribute.quote, pos + 1);
      if (close == std::string::npos) return false;
      attribute.value = svg.substr(pos + 1, close - pos - 1);
      pos = close + 1;
    }
    out.push_back(std::move(attribute));
  }
  return false;
}

std::string WriteAttributes(const std::vector<Attribute>& attributes) {
  std::string out;
  for (const Attribute& a : attributes) out += " " + a.name + "=" + a.quote + a.value + a.quote;
  return out;
}

// Finds the next start tag `<name` (followed by a space, '>' or '/') from `from`.
size_t FindTag(const std::string& svg, const std::string& name, size_t from) {
  const std::string open = "<" + name;
  for (size_t at = svg.find(open, from); at != std::string::npos; at = svg.find(open, at + 1)) {
    size_t end = at + open.size();
    if (end < svg.size() && (IsSpace(svg[end]) || svg[end] == '>' || svg[end] == '/')) return at;
  }
  return std::string::npos;
}

// A plain number ("0", "0.5", "1") as a percentage ("0%", "50%", "100%"); "" when it is not one.
std::string AsPercent(const std::string& value) {
  if (value.empty()) return {};
  for (char c : value)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+')) return {};
  char* end = nullptr;
  double v = std::strtod(value.c_str(), &end);
  if (!end || *end != '\0') return {};
  char text[32];
  std::snprintf(text, sizeof text, "%g%%", v * 100.0);
  return text;
}

// The rasteriser reads plain gradient coordinates as user units even where they are fractions
// of the shape's box (the default), so a top-to-bottom gradient would end after one pixel. Written
// as percentages they mean the same and come out right.
bool FixGradientFractions(std::string& svg) {
  static const char* const kGradients[] = {"linearGradient", "radialGradient"};
  static const char* const kCoordinates[] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
  for (const char* gradient : kGradients) {
    for (size_t at = FindTag(svg, gradient, 0); at != std::string::npos; at = FindTag(svg, gradient, at + 1)) {
      size_t pos = at + 1 + std::strlen(gradient);
      std::vector<Attribute> attributes;
      if (!ReadAttributes(svg, pos, attributes)) return false;
      bool userSpace = false;
      for (const Attribute& a : attributes) userSpace = userSpace || (a.name == "gradientUnits" && a.value == "userSpaceOnUse");
      if (userSpace) continue;
      bool changed = false;
      for (Attribute& a : attributes)
        for (const char* coordinate : kCoordinates)
          if (a.name == coordinate) {
            std::string percent = AsPercent(a.value);
            if (!percent.empty()) a.value = percent, changed = true;
          }
      if (!changed) continue;
      const size_t nameEnd = at + 1 + std::strlen(gradient);
      svg = svg.substr(0, nameEnd) + WriteAttributes(attributes) + svg.substr(pos);
    }
  }
  return true;
}

}  // namespace

namespace {

// Rewrites the root element for the rasteriser; `viewBox` replaces the root's own when not empty.
std::string RootFor(const std::string& svg, int width, int height, const std::string& viewBox) {
  size_t open = FindTag(svg, "svg", 0);
  if (open == std::string::npos) return {};
  size_t pos = open + 4;
  std::vector<Attribute> attributes;
  if (!ReadAttributes(svg, pos, attributes)) return {};
  // Keep all but what fixes the root's size or aspect, then ask for the pixel size, stretched.
  std::vector<Attribute> kept;
  for (Attribute& a : attributes) {
    if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio") continue;
    if (a.name == "viewBox" && !viewBox.empty()) continue;
    kept.push_back(std::move(a));
  }
  if (!viewBox.empty()) kept.push_back({"viewBox", viewBox, '"'});
  kept.push_back({"width", std::to_string(width), '"'});
  kept.push_back({"height", std::to_string(height), '"'});
  kept.push_back({"preserveAspectRatio", "none", '"'});
  std::string out = svg.substr(0, open + 4) + WriteAttributes(kept) + svg.substr(pos);
  if (!FixGradientFractions(out)) return {};
  return out;
}

// The root's view box as four numbers; false when it has none that parses.
bool ReadViewBox(const std::string& svg, double box[4]) {
  size_t open = FindTag(svg, "svg", 0);
  if (open == std::string::npos) return false;
  size_t pos = open + 4;
  std::vector<Attribute> attributes;
  if (!ReadAttributes(svg, pos, attributes)) return false;
  for (const Attribute& a : attributes) {
    if (a.name != "viewBox") continue;
    std::string text = a.value;
    for (char& c : text)
      if (c == ',') c = ' ';
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
      char* end = nullptr;
      box[i] = std::strtod(p, &end);
      if (end == p) return false;
      p = end;
    }
    return box[2] > 0 && box[3] > 0;
  }
  return false;
}

// Whether every pixel of an ARGB8888 surface has full alpha.
bool AllOpaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// 64-bit FNV-1a: names a rasterised band by the exact text the rasteriser was given.
uint64_t Fingerprint(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The pixel size a picture drawn at width x height is rasterised at: beyond what any renderer
// takes, smaller (and stretched). False when nothing shows.
bool RasterSize(int& width, int& height) {
  if (width <= 0 || height <= 0) return false;
  if (width > kMaxRasterSide) width = kMaxRasterSide;
  if (height > kMaxRasterSide) height = kMaxRasterSide;
  return true;
}

constexpr uint32_t kBandMagic = 0x4E504231;  // "NPB1"
// Pictures from this size on (a backdrop, not a button) may be kept without alpha.
constexpr long long kOpaqueFormatPixels = 256 << 10;
// Kept as runs only while they average at least this many pixels: fills cost more than a copy
// per pixel drawn only when they are short.
constexpr size_t kPixelsPerRun = 48;

// A cached band: a small header (magic, width, height, opaque) and ARGB8888 rows, read into
// `pixels` (w * h, reused between bands). False when the file is missing or does not match.
bool ReadBand(const std::string& path, int w, int h, std::vector<uint32_t>& pixels, bool& opaque) {
  FILE* f = OpenStreamSafely(path, kCacheFileLimit);
  if (!f) return false;
  uint32_t header[4] = {};
  bool whole = false;
  if (std::fread(header, sizeof header, 1, f) == 1 && header[0] == kBandMagic && header[1] == static_cast<uint32_t>(w) &&
      header[2] == static_cast<uint32_t>(h)) {
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // One read for the whole band: row by row costs a system call per row.
    whole = std::fread(pixels.data(), pixels.size() * 4, 1, f) == 1;
    opaque = header[3] != 0;
  }
  std::fclose(f);
  return whole;
}

// Whether the cached band at `path` is there for a w × h band, and opaque; reads only its header.
bool PeekBand(const std::string& path, int w, int h, bool& opaque) {
  FILE* f = OpenStreamSafely(path, kCacheFileLimit);
  if (!f) return false;
  uint32_t header[4] = {};
  const bool ok = std::fread(header, sizeof header, 1, f) == 1 && header[0] == kBandMagic &&
                  header[1] == static_cast<uint32_t>(w) && header[2] == static_cast<uint32_t>(h);
  std::fclose(f);
  opaque = ok && header[3] != 0;
  return ok;
}

void WriteBand(const std::string& path, const SDL_Surface* s, bool opaque) {
  WriteWhole(path, reinterpret_cast<uintptr_t>(s), [&](FILE* f) {
    const uint32_t header[4] = {kBandMagic, static_cast<uint32_t>(s->w), static_cast<uint32_t>(s->h), opaque ? 1u : 0u};
    bool ok = std::fwrite(header, sizeof header, 1, f) == 1;
    const size_t row = static_cast<size_t>(s->w) * 4;
    if (static_cast<size_t>(s->pitch) == row) {
      ok = ok && std::fwrite(s->pixels, row * static_cast<size_t>(s->h), 1, f) == 1;
    } else {
      for (int y = 0; ok && y < s->h; ++y) ok = std::fwrite(static_cast<const Uint8*>(s->pixels) + y * s->pitch, row, 1, f) == 1;
    }
    return ok;
  });
}

// A picture kept as runs or spans, read back from its file; null when there is none or it does not hold.
template <typename Picture>
std::unique_ptr<Picture> ReadKept(const std::string& path, std::unique_ptr<Picture> picture) {
  FILE* f = OpenStreamSafely(path, kCacheFileLimit);
  if (!f) return nullptr;
  const bool ok = picture->ReadFrom(f);
  std::fclose(f);
  return ok ? std::move(picture) : nullptr;
}

std::unique_ptr<RunPicture> ReadRuns(const std::string& path, int w, int h, size_t maxRuns) {
  return ReadKept(path, std::make_unique<RunPicture>(w, h, maxRuns));
}

std::unique_ptr<SpanPicture> ReadSpans(const std::string& path, int w, int h) {
  return ReadKept(path, std::make_unique<SpanPicture>(w, h));
}

}  // namespace

std::string SizedSvgText(const std::string& svg, int width, int height) { return RootFor(svg, width, height, {}); }

std::string BandSvgText(const std::string& svg, int width, int height, int top, int bottom) {
  double box[4];
  if (height <= 0 || top < 0 || bottom <= top || bottom > height || !ReadViewBox(svg, box)) return {};
  const double unitsPerRow = box[3] / height;
  char viewBox[160];
  std::snprintf(viewBox, sizeof viewBox, "%.9g %.9g %.9g %.9g", box[0], box[1] + unitsPerRow * top, box[2],
                unitsPerRow * (bottom - top));
  return RootFor(svg, width, bottom - top, viewBox);
}

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, Log* log, size_t budgetBytes)
    : _renderer(renderer), _log(log), _budget(budgetBytes), _opaqueFormat(SDL_PIXELFORMAT_ARGB8888) {
  // The software renderer copies a picture in the window's own format with a plain memcpy, and
  // converts every other pixel on the way: an opaque picture (a backdrop) is kept in that format
  // when it is the one whose bytes are ARGB's with the alpha left unread.
  if (IsSoftwareRenderer(renderer))
    if (SDL_Window* window = SDL_RenderGetWindow(renderer))
      if (SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) _opaqueFormat = SDL_PIXELFORMAT_RGB888;
}

SdlSpriteCache::~SdlSpriteCache() {
  for (auto& [key, entry] : _entries)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

const std::string* SdlSpriteCache::SvgText(const Sprite& sprite) {
  auto it = _svgText.find(&sprite);
  if (it != _svgText.end()) return &it->second;
  std::string text;
  if (ReadWholeFile(sprite.path, text) != ReadResult::Ok) return nullptr;
  return &_svgText.emplace(&sprite, std::move(text)).first->second;
}

SDL_Texture* SdlSpriteCache::Rasterise(const Sprite& sprite, int width, int height) {
  auto warn = [&](const std::string& why) {
    if (_warned.insert(&sprite).second && _log) _log->Warning("Picture '" + sprite.name + "' cannot be drawn: " + why);
  };
  const std::string* svg = SvgText(sprite);
  if (!svg) {
    warn("cannot read " + sprite.path);
    return nullptr;
  }
  std::string sized = SizedSvgText(*svg, width, height);
  if (sized.empty()) {
    warn("no <svg> root element in " + sprite.path);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    warn(std::string("the SVG does not rasterise (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  const bool opaque = argb && AllOpaque(argb);
  if (texture && argb && !SDL_MUSTLOCK(argb))
    NoteFlatLines(texture, sprite, static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4);
  if (argb) SDL_FreeSurface(argb);
  SDL_FreeSurface(surface);
  if (texture && opaque) _opaque.insert(texture);
  if (!texture) {
    warn(std::string("no texture (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void SdlSpriteCache::SetDiskCache(std::string folder, size_t budgetBytes) {
  _diskFolder.clear();
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return;
  _diskFolder = std::move(folder);
  // Over budget, the bands written longest ago go (old window sizes, changed pictures).
  struct File {
    std::filesystem::file_time_type written;
    std::filesystem::path path;
    size_t bytes;
    bool operator<(const File& o) const { return written < o.written; }
  };
  std::vector<File> files;
  size_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(_diskFolder, ec)) {
    const std::string path = entry.path().string();
    // Bands, runs, the font's glyphs and curved labels share the folder and its budget.
    if (path.find(".band") == std::string::npos && path.find(".runs") == std::string::npos && path.find(".spans") == std::string::npos &&
        path.find(".glyphs") == std::string::npos && path.find(".text") == std::string::npos)
      continue;
    std::error_code e;
    const size_t bytes = static_cast<size_t>(entry.file_size(e));
    if (e) continue;
    const auto written = entry.last_write_time(e);
    if (e) continue;
    total += bytes;
    files.push_back({written, entry.path(), bytes});
  }
  if (total <= budgetBytes) return;
  std::sort(files.begin(), files.end());
  for (const File& file : files) {
    if (total <= budgetBytes / 2) break;
    std::error_code e;
    if (std::filesystem::remove(file.path, e)) total -= file.bytes;
  }
}

SdlSpriteCache::Entry& SdlSpriteCache::Insert(const Key& key, SDL_Texture* texture, std::unique_ptr<RunPicture> runs,
                                              std::unique_ptr<SpanPicture> spans) {
  Entry entry;
  entry.texture = texture;
  entry.bytes = texture ? static_cast<size_t>(std::get<1>(key)) * static_cast<size_t>(std::get<2>(key)) * 4 : 0;
  if (runs) entry.bytes += runs->Bytes();
  if (spans) entry.bytes += spans->Bytes();
  entry.runs = std::move(runs);
  entry.spans = std::move(spans);
  _bytes += entry.bytes;
  _lru.push_front(key);
  entry.lru = _lru.begin();
  entry.lastFrame = _frame;
  return _entries.emplace(key, std::move(entry)).first->second;
}

void SdlSpriteCache::Prepare(const DrawList& list) {
  struct Band {
    size_t picture = 0;
    int top = 0, bottom = 0;
    std::string text;
    SDL_Surface* pixels = nullptr;
    bool opaque = false;
    std::string file;  // where the band is kept on disk ("" without a disk cache)
    bool writeBack = true;  // written there once rasterised (not when its picture gets a file of spans)
  };
  struct Wanted {
    Key key;
    bool failed = false;
    bool opaque = true;
    bool opaqueFormat = false;  // its texture has no alpha: every band must be opaque
    std::unique_ptr<RunPicture> runs;  // kept as runs rather than a texture, while that holds
    std::unique_ptr<SpanPicture> spans;  // kept as spans rather than a texture (KeepSpans)
    std::string runsFile;  // where the runs are kept on disk once complete ("" for none)
    std::string spansFile;  // where the spans are, likewise
    std::vector<std::string> bandFiles;  // its bands on disk: the runs file takes their place
  };
  std::vector<Wanted> wanted;
  std::vector<Band> bands;
  for (const DrawCommand& command : list.commands) {
    if (command.kind != DrawCommand::Kind::Picture || !command.sprite) continue;
    int w = command.rasterWidth, h = command.rasterHeight;
    if (!RasterSize(w, h)) continue;
    Key key{command.sprite, w, h};
    if (_entries.count(key)) continue;
    bool known = false;
    for (const Wanted& x : wanted) known = known || x.key == key;
    if (known) continue;
    const std::string* svg = SvgText(*command.sprite);
    if (!svg) continue;  // Texture() warns about it
    const long long pixels = static_cast<long long>(w) * h;
    // A large picture on the window's software renderer may have been kept as runs, and any
    // other as spans (KeepSpans), in one small file in place of its bands.
    std::string runsFile, spansFile;
    if (!_diskFolder.empty() && (_opaqueFormat != SDL_PIXELFORMAT_ARGB8888 || _keepSpans)) {
      const unsigned long long print = Fingerprint(SizedSvgText(*svg, w, h));
      char name[64];
      if (_opaqueFormat != SDL_PIXELFORMAT_ARGB8888 && pixels >= kOpaqueFormatPixels) {
        std::snprintf(name, sizeof name, "%016llx-%dx%d.runs", print, w, h);
        runsFile = (std::filesystem::path(_diskFolder) / name).string();
        if (auto runs = ReadRuns(runsFile, w, h, static_cast<size_t>(pixels) / kPixelsPerRun)) {
          Insert(key, nullptr, std::move(runs));
          continue;
        }
      }
      if (_keepSpans) {
        std::snprintf(name, sizeof name, "%016llx-%dx%d.spans", print, w, h);
        spansFile = (std::filesystem::path(_diskFolder) / name).string();
        if (auto spans = ReadSpans(spansFile, w, h)) {
          NoteFlatLines(*command.sprite, *spans);
          Insert(key, nullptr, nullptr, std::move(spans));
          continue;
        }
      }
    }
    // Bands of about 128 K pixels keep every worker busy for a similar time.
    int count = static_cast<int>((pixels + (128 << 10) - 1) / (128 << 10));
    if (count > 16) count = 16;
    if (count > h) count = h;
    if (count < 1) count = 1;
    const size_t picture = wanted.size();
    std::vector<Band> cut;
    for (int i = 0; i < count; ++i) {
      Band band;
      band.picture = picture;
      band.top = h * i / count;
      band.bottom = h * (i + 1) / count;
      band.text = count == 1 ? SizedSvgText(*svg, w, h) : BandSvgText(*svg, w, h, band.top, band.bottom);
      if (band.text.empty()) {
        cut.clear();
        break;
      }
      cut.push_back(std::move(band));
    }
    if (cut.empty()) continue;  // Texture() rasterises it whole and says what went wrong
    if (!_diskFolder.empty()) {
      for (Band& b : cut) {
        char name[64];
        std::snprintf(name, sizeof name, "%016llx-%dx%d.band", static_cast<unsigned long long>(Fingerprint(b.text)), w,
                      b.bottom - b.top);
        b.file = (std::filesystem::path(_diskFolder) / name).string();
      }
    }
    Wanted entry;
    entry.key = key;
    entry.runsFile = std::move(runsFile);
    entry.spansFile = std::move(spansFile);
    if (!entry.runsFile.empty() || !entry.spansFile.empty())
      for (Band& b : cut) {
        entry.bandFiles.push_back(b.file);
        b.writeBack = entry.spansFile.empty();
      }
    wanted.push_back(std::move(entry));
    for (Band& b : cut) bands.push_back(std::move(b));
  }
  if (bands.empty()) return;

  // On the window's software renderer a large picture (a backdrop) is first tried as runs of
  // equal pixels, with no texture. One whose bands are all on disk and opaque gets a texture
  // without alpha if it comes to a texture after all.
  if (_opaqueFormat != SDL_PIXELFORMAT_ARGB8888) {
    for (size_t first = 0, last = 0; first < bands.size(); first = last) {
      Wanted& picture = wanted[bands[first].picture];
      const int w = std::get<1>(picture.key), h = std::get<2>(picture.key);
      const bool large = static_cast<long long>(w) * h >= kOpaqueFormatPixels;
      bool opaque = large, anyOnDisk = false;
      for (last = first; last < bands.size() && bands[last].picture == bands[first].picture; ++last) {
        const Band& band = bands[last];
        bool bandOpaque = false;
        const bool onDisk = large && !band.file.empty() && PeekBand(band.file, w, band.bottom - band.top, bandOpaque);
        anyOnDisk = anyOnDisk || onDisk;
        opaque = opaque && onDisk && bandOpaque;
      }
      picture.opaqueFormat = opaque;
      // Rasterised now (a first start): opaque or not is found band by band.
      if (opaque || (large && !anyOnDisk))
        picture.runs = std::make_unique<RunPicture>(w, h, static_cast<size_t>(w) * static_cast<size_t>(h) / kPixelsPerRun);
    }
  }
  if (_keepSpans)
    for (Wanted& picture : wanted)
      if (!picture.runs) picture.spans = std::make_unique<SpanPicture>(std::get<1>(picture.key), std::get<2>(picture.key));
  // The textures first, so that each band is copied in and given back as soon as it is done:
  // only the bands in flight take memory beside the textures.
  std::vector<SDL_Texture*> textures(wanted.size(), nullptr);
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i].runs || wanted[i].spans) continue;
    textures[i] = SDL_CreateTexture(_renderer, wanted[i].opaqueFormat ? _opaqueFormat : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888),
                                    SDL_TEXTUREACCESS_STATIC, std::get<1>(wanted[i].key), std::get<2>(wanted[i].key));
    if (textures[i]) {
      SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(textures[i], SDL_ScaleModeLinear);
    }
  }

  // Bands kept on disk are read here, one at a time into one buffer, and uploaded at once: that
  // is quicker than handing them to workers, and only one band is ever in memory beside the
  // textures. Only what is not on disk goes to the rasterising workers.
  std::vector<Band> toRasterise;
  std::vector<uint32_t> buffer;
  for (Band& band : bands) {
    const int w = std::get<1>(wanted[band.picture].key);
    const int h = band.bottom - band.top;
    bool opaque = false;
    if (band.file.empty() || !ReadBand(band.file, w, h, buffer, opaque)) {
      // Rasterised pixels may not be opaque: a texture without alpha cannot take them.
      if (wanted[band.picture].opaqueFormat) wanted[band.picture].failed = true;
      toRasterise.push_back(std::move(band));
      continue;
    }
    if (!opaque) wanted[band.picture].opaque = false;
    if (!opaque && wanted[band.picture].opaqueFormat) wanted[band.picture].failed = true;
    Wanted& picture = wanted[band.picture];
    if (picture.runs) {
      if (picture.runs->AddRows(band.top, h, buffer.data(), w)) continue;
      // Too many runs (or not opaque after all): spans or a texture, with the rows that came as runs.
      LeaveRuns(picture.runs, picture.spans, textures[band.picture], picture.opaqueFormat);
    }
    if (picture.spans) {
      if (!picture.spans->AddRows(band.top, h, buffer.data(), w)) picture.failed = true;
      else if (band.top == 0 && band.bottom == std::get<2>(picture.key))
        NoteFlatLines(picture.spans.get(), *std::get<0>(picture.key), buffer.data(), w, h, w);
      continue;
    }
    SDL_Texture* texture = textures[band.picture];
    SDL_Rect rows{0, band.top, w, h};
    if (texture) SDL_UpdateTexture(texture, &rows, buffer.data(), w * 4);
    if (texture && band.top == 0 && band.bottom == std::get<2>(wanted[band.picture].key))
      NoteFlatLines(texture, *std::get<0>(wanted[band.picture].key), buffer.data(), w, h, w);
  }
  std::vector<uint32_t>().swap(buffer);
  bands = std::move(toRasterise);

  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<size_t> done;
  auto work = [&]() {
    for (size_t i = next++; i < bands.size(); i = next++) {
      Band& band = bands[i];
      const int w = std::get<1>(wanted[band.picture].key);
      SDL_RWops* rw = SDL_RWFromConstMem(band.text.data(), static_cast<int>(band.text.size()));
      SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, w, band.bottom - band.top) : nullptr;
      if (rw) SDL_RWclose(rw);
      if (raw && raw->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(raw)) {
        // The rasteriser's byte order differs from the textures' only in red and blue.
        for (int y = 0; y < raw->h; ++y) {
          Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(raw->pixels) + y * raw->pitch);
          for (int x = 0; x < raw->w; ++x) {
            const Uint32 p = row[x];
            row[x] = (p & 0xFF00FF00u) | ((p & 0x00FF0000u) >> 16) | ((p & 0x000000FFu) << 16);
          }
        }
        band.pixels = raw;
      } else if (raw) {
        band.pixels = raw->format->format == SDL_PIXELFORMAT_ARGB8888 ? raw : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        if (band.pixels != raw) SDL_FreeSurface(raw);
      }
      if (band.pixels) band.opaque = AllOpaque(band.pixels);
      if (band.pixels && !band.file.empty() && band.writeBack) WriteBand(band.file, band.pixels, band.opaque);
      std::lock_guard<std::mutex> lock(mutex);
      done.push_back(i);
      finished.notify_one();
    }
  };
  unsigned threads = std::thread::hardware_concurrency();
  if (threads > 8) threads = 8;
  if (threads < 1) threads = 1;
  if (threads > bands.size()) threads = static_cast<unsigned>(bands.size());
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
  // The main thread uploads (textures belong to it) while the workers rasterise.
  for (size_t uploaded = 0; uploaded < bands.size(); ++uploaded) {
    size_t index = 0;
    {
      std::unique_lock<std::mutex> lock(mutex);
      finished.wait(lock, [&] { return !done.empty(); });
      index = done.back();
      done.pop_back();
    }
    Band& band = bands[index];
    Wanted& picture = wanted[band.picture];
    if (!band.pixels) picture.failed = true;
    if (!band.opaque) picture.opaque = false;
    if (picture.runs && band.pixels && !SDL_MUSTLOCK(band.pixels) &&
        picture.runs->AddRows(band.top, band.bottom - band.top, static_cast<const uint32_t*>(band.pixels->pixels),
                              band.pixels->pitch / 4)) {
      SDL_FreeSurface(band.pixels);
      band.pixels = nullptr;
      continue;
    }
    if (picture.runs && band.pixels) {
      // Too many runs, or see-through: spans or a texture after all, with the rows that came as runs.
      LeaveRuns(picture.runs, picture.spans, textures[band.picture], picture.opaqueFormat);
    }
    if (picture.spans && band.pixels && !SDL_MUSTLOCK(band.pixels)) {
      const uint32_t* pixels = static_cast<const uint32_t*>(band.pixels->pixels);
      const int pitch = band.pixels->pitch / 4;
      if (!picture.spans->AddRows(band.top, band.bottom - band.top, pixels, pitch)) picture.failed = true;
      else if (band.top == 0 && band.bottom == std::get<2>(picture.key))
        NoteFlatLines(picture.spans.get(), *std::get<0>(picture.key), pixels, band.pixels->w, band.bottom - band.top, pitch);
      SDL_FreeSurface(band.pixels);
      band.pixels = nullptr;
      continue;
    }
    SDL_Texture* texture = textures[band.picture];
    if (texture && band.pixels) {
      SDL_Rect rows{0, band.top, band.pixels->w, band.bottom - band.top};
      SDL_UpdateTexture(texture, &rows, band.pixels->pixels, band.pixels->pitch);
      if (band.top == 0 && band.bottom == std::get<2>(wanted[band.picture].key))
        NoteFlatLines(texture, *std::get<0>(wanted[band.picture].key), static_cast<const uint32_t*>(band.pixels->pixels),
                      band.pixels->w, band.bottom - band.top, band.pixels->pitch / 4);
    }
    if (band.pixels) SDL_FreeSurface(band.pixels);
    band.pixels = nullptr;
  }
  for (std::thread& t : workers) t.join();

  // A picture that failed is left out: Texture() tries it whole and warns once.
  for (size_t i = 0; i < wanted.size(); ++i) {
    // Runs or spans, complete, go to their own file, which takes the place of the bands.
    auto keep = [&](const std::string& file, const auto& picture) {
      if (file.empty()) return;
      WriteWhole(file, reinterpret_cast<uintptr_t>(&picture), [&](FILE* f) { return picture.WriteTo(f); });
      std::error_code ec;
      if (std::filesystem::exists(file, ec))
        for (const std::string& band : wanted[i].bandFiles) std::filesystem::remove(band, ec);
    };
    if (wanted[i].spans) {
      if (!wanted[i].failed && wanted[i].spans->Complete()) {
        keep(wanted[i].spansFile, *wanted[i].spans);
        Insert(wanted[i].key, nullptr, nullptr, std::move(wanted[i].spans));
      } else {
        Forget(wanted[i].spans.get());
      }
      continue;
    }
    if (wanted[i].runs) {
      if (!wanted[i].failed && wanted[i].runs->Complete()) {
        keep(wanted[i].runsFile, *wanted[i].runs);
        Insert(wanted[i].key, nullptr, std::move(wanted[i].runs));
      }
      continue;
    }
    if (textures[i] && !wanted[i].failed) {
      Insert(wanted[i].key, textures[i]);
      if (wanted[i].opaque) _opaque.insert(textures[i]);
    }
    else if (textures[i]) {
      Forget(textures[i]);
      SDL_DestroyTexture(textures[i]);
    }
  }
}

void SdlSpriteCache::NoteFlatLines(const void* picture, const Sprite& sprite, const uint32_t* pixels, int width,
                                   int height, int pitch) {
  const SpriteBorder& b = sprite.border;
  if (!(b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)) return;
  if (!(sprite.size.x > 0) || !(sprite.size.y > 0)) return;
  // Through the middle of the stretching part (rows count from the top, as the texture's do).
  const float sx = static_cast<float>(width) / sprite.size.x, sy = static_cast<float>(height) / sprite.size.y;
  int middleX = static_cast<int>((b.left * sx + (static_cast<float>(width) - b.right * sx)) * 0.5f);
  int middleY = static_cast<int>((b.top * sy + (static_cast<float>(height) - b.bottom * sy)) * 0.5f);
  if (middleX < 0) middleX = 0;
  if (middleX >= width) middleX = width - 1;
  if (middleY < 0) middleY = 0;
  if (middleY >= height) middleY = height - 1;
  FlatLines lines = FindFlatLines(pixels, width, height, pitch, middleX, middleY);
  if (!lines.rows.empty()) _flat[picture] = std::move(lines);
}

void SdlSpriteCache::NoteFlatLines(const Sprite& sprite, const SpanPicture& spans) {
  const SpriteBorder& b = sprite.border;
  if (!(b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(spans.Width()) * static_cast<size_t>(spans.Height()));
  spans.Decode(0, spans.Height(), pixels.data(), spans.Width());
  NoteFlatLines(&spans, sprite, pixels.data(), spans.Width(), spans.Height(), spans.Width());
}

void SdlSpriteCache::Forget(const void* picture) {
  _opaque.erase(picture);
  _flat.erase(picture);
}

SDL_Texture* SdlSpriteCache::Texture(const Sprite& sprite, int width, int height) {
  if (!RasterSize(width, height)) return nullptr;
  Key key{&sprite, width, height};
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    Insert(key, Rasterise(sprite, width, height));
    it = _entries.find(key);
  } else if (it->second.lru != _lru.begin()) {
    _lru.splice(_lru.begin(), _lru, it->second.lru);
  }
  Entry& entry = it->second;
  entry.lastFrame = _frame;
  if (!entry.texture && (entry.runs || entry.spans)) {
    // Drawn in a way fills or spans cannot draw it: made from them, and kept beside them.
    entry.texture = entry.runs ? TextureFromRuns(*entry.runs, true) : TextureFromSpans(*entry.spans);
    if (entry.texture) {
      const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
      entry.bytes += bytes;
      _bytes += bytes;
    }
  }
  return entry.texture;
}

SdlSpriteCache::Entry* SdlSpriteCache::Drawn(const Sprite& sprite, int width, int height) {
  if (!RasterSize(width, height)) return nullptr;
  auto it = _entries.find(Key{&sprite, width, height});
  if (it == _entries.end()) return nullptr;
  if (it->second.lru != _lru.begin()) _lru.splice(_lru.begin(), _lru, it->second.lru);
  it->second.lastFrame = _frame;
  return &it->second;
}

RunPicture* SdlSpriteCache::Runs(const Sprite& sprite, int width, int height) {
  Entry* entry = Drawn(sprite, width, height);
  return entry ? entry->runs.get() : nullptr;
}

SpanPicture* SdlSpriteCache::Spans(const Sprite& sprite, int width, int height) {
  Entry* entry = Drawn(sprite, width, height);
  return entry ? entry->spans.get() : nullptr;
}

void SdlSpriteCache::LeaveRuns(std::unique_ptr<RunPicture>& runs, std::unique_ptr<SpanPicture>& spans, SDL_Texture*& texture,
                               bool withoutAlpha) {
  if (_keepSpans) {
    spans = std::make_unique<SpanPicture>(runs->Width(), runs->Height());
    std::vector<uint32_t> row(static_cast<size_t>(runs->Width()));
    for (int y = 0; y < runs->Height(); ++y) {
      if (!runs->HasRow(y)) continue;
      runs->Decode(y, 1, row.data(), runs->Width());
      spans->AddRows(y, 1, row.data(), runs->Width());
    }
  } else {
    texture = TextureFromRuns(*runs, withoutAlpha);
  }
  runs.reset();
}

SDL_Texture* SdlSpriteCache::TextureFromSpans(const SpanPicture& spans) {
  SDL_Texture* texture = DecodedTexture(_renderer, spans, SDL_PIXELFORMAT_ARGB8888, 0u);
  if (texture && spans.Opaque()) _opaque.insert(texture);
  return texture;
}

SDL_Texture* SdlSpriteCache::TextureFromRuns(const RunPicture& runs, bool withoutAlpha) {
  SDL_Texture* texture =
      DecodedTexture(_renderer, runs, withoutAlpha ? _opaqueFormat : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888), 0xFF000000u);
  if (texture && (withoutAlpha || runs.Complete())) _opaque.insert(texture);
  return texture;
}

void SdlSpriteCache::EndFrame() {
  while (_bytes > _budget && !_lru.empty()) {
    auto it = _entries.find(_lru.back());
    if (it->second.lastFrame == _frame) break;  // everything left was drawn this frame
    if (it->second.texture) {
      Forget(it->second.texture);
      SDL_DestroyTexture(it->second.texture);
    }
    if (it->second.spans) Forget(it->second.spans.get());
    _bytes -= it->second.bytes;
    _lru.pop_back();
    _entries.erase(it);
  }
  ++_frame;
}

}  // namespace platform::sdl
