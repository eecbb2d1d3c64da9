#pragma once
// Pictures for the SDL renderer: each SVG rasterised at the pixel size a draw command asks for,
// kept as a texture per (picture, size), within a byte budget (least recently drawn go first).

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/sdl/flat_lines.h"
#include "platform/sdl/run_picture.h"
#include "platform/sdl/span_picture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {
struct DrawList;
struct Sprite;
class Log;
}  // namespace platform

namespace platform::sdl {

// The SVG text as the rasteriser needs it: the root element gets the exact pixel size and
// stretches to it (its width, height and preserveAspectRatio replaced), and gradient coordinates
// given as fractions of the shape's box are written as percentages. "" when there is no root
// element or a tag is malformed.
std::string SizedSvgText(const std::string& svg, int width, int height);
// The same for the rows [top, bottom) of the picture rasterised at width × height: the root's
// view box is cut to those rows. "" when the root has no usable view box.
std::string BandSvgText(const std::string& svg, int width, int height, int top, int bottom);

class SdlSpriteCache {
 public:
  SdlSpriteCache(SDL_Renderer* renderer, Log* log, size_t budgetBytes = 96u << 20);
  ~SdlSpriteCache();
  SdlSpriteCache(const SdlSpriteCache&) = delete;
  SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

  // The texture of the picture at that pixel size, or nullptr (one warning per picture) when it
  // cannot be read or rasterised. Valid until the next call of EndFrame.
  SDL_Texture* Texture(const Sprite& sprite, int width, int height);
  // The picture as runs of pixels when it is kept so (a large opaque picture on the software
  // renderer, read back from the disk), or null. Valid until the next call of EndFrame.
  RunPicture* Runs(const Sprite& sprite, int width, int height);
  // The picture as spans of the pixels that show, when pictures are kept so (KeepSpans), or null.
  // Valid until the next call of EndFrame.
  SpanPicture* Spans(const Sprite& sprite, int width, int height);
  // Keeps the pictures that are not runs as spans rather than textures: for a renderer that
  // draws them itself into the software renderer's pixels. A texture is still made from the
  // spans when a picture is drawn in a way they cannot draw it.
  void KeepSpans(bool on) { _keepSpans = on; }
  // Rasterises, before drawing, every picture of the list that is not cached yet: on worker
  // threads, large pictures cut into bands, so that a screen full of new pictures (the first
  // frame) appears without a long pause.
  void Prepare(const DrawList& list);
  // Drops the least recently drawn textures while over budget, never one drawn this frame.
  void EndFrame();
  // Keeps rasterised pictures in this folder too (made if missing; "" turns it off), so that the
  // next start shows them without rasterising again. Bounded to `budgetBytes` on disk.
  void SetDiskCache(std::string folder, size_t budgetBytes = 64u << 20);
  // Whether every pixel of the texture is fully opaque (it may then be copied without blending).
  bool IsOpaque(SDL_Texture* texture) const { return _opaque.count(texture) != 0; }
  // The flat lines of a sliced picture (its texture or its spans), or null (not sliced, or too
  // big to keep them).
  const FlatLines* Flat(const void* picture) const {
    auto it = _flat.find(picture);
    return it == _flat.end() ? nullptr : &it->second;
  }
  size_t BytesInUse() const { return _bytes; }
  size_t TextureCount() const { return _entries.size(); }

 private:
  using Key = std::tuple<const Sprite*, int, int>;
  struct Entry {
    SDL_Texture* texture = nullptr;  // nullptr without runs: failed, do not retry at this size
    std::unique_ptr<RunPicture> runs;
    std::unique_ptr<SpanPicture> spans;
    size_t bytes = 0;
    uint64_t lastFrame = 0;
    std::list<Key>::iterator lru;
  };
  SDL_Texture* Rasterise(const Sprite& sprite, int width, int height);
  // The entry of the picture at that size, marked as drawn this frame; null when there is none.
  Entry* Drawn(const Sprite& sprite, int width, int height);
  Entry& Insert(const Key& key, SDL_Texture* texture, std::unique_ptr<RunPicture> runs = nullptr,
               std::unique_ptr<SpanPicture> spans = nullptr);
  // A texture made from the rows that have come as runs (`withoutAlpha`: in the window's format).
  SDL_Texture* TextureFromRuns(const RunPicture& runs, bool withoutAlpha);
  // Gives up keeping a picture as runs: the rows that have come go to new spans (KeepSpans) or a
  // new texture.
  void LeaveRuns(std::unique_ptr<RunPicture>& runs, std::unique_ptr<SpanPicture>& spans, SDL_Texture*& texture,
                 bool withoutAlpha);
  // A texture made from the spans; exact, as they keep every pixel that is not 0.
  SDL_Texture* TextureFromSpans(const SpanPicture& spans);
  const std::string* SvgText(const Sprite& sprite);
  // Finds the flat lines of a sliced picture from its pixels (ARGB, `pitch` pixels per row), for
  // its texture or its spans.
  void NoteFlatLines(const void* picture, const Sprite& sprite, const uint32_t* pixels, int width, int height, int pitch);
  void NoteFlatLines(const Sprite& sprite, const SpanPicture& spans);
  void Forget(const void* picture);

  SDL_Renderer* _renderer;
  Log* _log;
  size_t _budget;
  size_t _bytes = 0;
  uint64_t _frame = 1;
  std::map<Key, Entry> _entries;
  std::list<Key> _lru;  // front: most recently drawn
  std::map<const Sprite*, std::string> _svgText;  // file contents, read once per picture
  std::set<const Sprite*> _warned;
  std::set<const void*> _opaque;  // textures whose every texel is opaque
  std::map<const void*, FlatLines> _flat;
  bool _keepSpans = false;
  std::string _diskFolder;
  uint32_t _opaqueFormat;  // the format of opaque pictures' textures
};

}  // namespace platform::sdl
