#pragma once
// Curved text on the software renderer. Its glyphs are sheared triangles, which that renderer
// tints and blends at some seventy instructions a pixel (an upright glyph is a copy). A label of
// one colour that looks the same in two drawn frames in a row (or in the first frame drawn) is
// drawn once into a picture of its own and copied from then on; the picture is kept on disk too
// (as spans of the pixels that show), so the next start shows the menu's title from it at once. A label
// that keeps changing is drawn as it is.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class SpanPicture;

// A label's picture: a texture, or spans that the renderer draws itself (KeepSpans).
struct TextRaster {
  SDL_Texture* texture = nullptr;
  const SpanPicture* spans = nullptr;
  explicit operator bool() const { return texture || spans; }
};

class TextRasterCache {
 public:
  explicit TextRasterCache(SDL_Renderer* renderer) : _renderer(renderer) {}
  TextRasterCache(const TextRasterCache&) = delete;
  TextRasterCache& operator=(const TextRasterCache&) = delete;

  // Keeps the pictures in this folder too ("" keeps them in memory only).
  void SetDiskFolder(std::string folder) { _folder = std::move(folder); }
  // Keeps the pictures as spans of the pixels that show rather than as textures.
  void KeepSpans(bool on) { _keepSpans = on; }
  // The picture of the label that looks as `key` says, w × h pixels, from memory or the disk; or
  // null, and then whether that look has lasted long enough to be made into one (Make).
  TextRaster Find(uint64_t key, int w, int h, bool& worthMaking);
  // Makes the picture from the label drawn alone onto transparent pixels (ARGB, w × h): its alpha,
  // in `rgb` (0xRRGGBB). Empty if no picture could be made.
  TextRaster Make(uint64_t key, int w, int h, const std::vector<uint32_t>& drawn, uint32_t rgb);
  // Forgets the looks not seen this frame and gives back the pictures not drawn for a while.
  void EndFrame();
  size_t Count() const { return _pictures.size(); }

 private:
  struct DestroyTexture {
    void operator()(SDL_Texture* texture) const;
  };
  struct Picture {
    std::unique_ptr<SDL_Texture, DestroyTexture> texture;
    std::unique_ptr<SpanPicture> spans;
    int w = 0, h = 0;
    uint64_t lastFrame = 0;
    TextRaster Raster() const { return TextRaster{texture.get(), spans.get()}; }
  };
  std::string PathOf(uint64_t key, int w, int h) const;
  // The picture from its spans: kept so, or as a texture; false if none could be made.
  bool Keep(std::unique_ptr<SpanPicture> spans, Picture& out);

  SDL_Renderer* _renderer;
  std::string _folder;
  bool _keepSpans = false;
  uint64_t _frame = 1;
  std::map<uint64_t, Picture> _pictures;
  // How many frames in a row each look not yet made has been seen (the last frame it was seen).
  std::map<uint64_t, std::pair<int, uint64_t>> _seen;
  std::set<uint64_t> _notOnDisk;
};

}  // namespace platform::sdl
