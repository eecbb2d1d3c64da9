#pragma once
// Pictures for both renderers: each SVG rasterised at the pixel size a draw command asks for, as
// premultiplied 0xAARRGGBB pixels, kept within a budget (least recently drawn go first) and in
// the user's cache folder between runs, in the checked format of picture_file.h,
// named by the picture's content and pixel size. A file that is damaged, cut short or not a
// regular file is removed and the picture made again; a folder that cannot be written leaves
// the pictures in memory. Either way the game draws as before, after one warning.
//
// What stays in memory follows how the pixels are used (PixelUse): the compositor reads them in
// place every frame, so they stay; the texture renderer copies them into a texture once, so they
// go once copied, and come back (read from the folder, or made again) only if the texture is lost.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/cache_folder.h"

namespace platform {
struct DrawList;
struct Sprite;
class Log;
}  // namespace platform

namespace platform::sdl {

struct Picture {
  int width = 0, height = 0;
  bool opaque = false;               // every pixel has full alpha
  const uint32_t* pixels = nullptr;  // premultiplied 0xAARRGGBB, row by row; null while let go
  uint64_t serial = 0;               // unique in the run: renderers key what they make of it by it
};

// The SVG text rasterised at width × rows (stretched to it) as premultiplied pixels into `out`,
// row after row; "" or why not. Safe from any thread.
std::string RasteriseSvg(const std::string& svg, int width, int rows, uint32_t* out);

class PictureCache {
 public:
  explicit PictureCache(Log* log, size_t memoryBudgetBytes = 160u << 20);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // Where warnings go from now on (may be null).
  void SetLog(Log* log) { _log = log; }
  // Keeps pictures in this folder between runs too (null: in memory only).
  void UseFolder(std::unique_ptr<CacheFolder> folder) { _folder = std::move(folder); }
  CacheFolder* Folder() const { return _folder.get(); }
  // Makes, before drawing, every picture of the list that is not in memory: read back from the
  // folder, or else rasterised (a large one in bands) on worker threads, so that a screen full
  // of new pictures (the first frame) appears without a long pause.
  void Prepare(const DrawList& list);
  // What a caller does with the pixels of a picture it finds.
  enum class PixelUse {
    ReadInPlace,  // reads them where they lie for as long as the picture is kept: they stay
    Copy,         // copies them now (into a texture), then says Copied: they go
    None,         // only wants the picture's size and serial: `pixels` is null if they were let go
  };
  // The picture at that pixel size (made now if Prepare did not), marked as drawn this frame;
  // null when it cannot be made (one warning per picture). Valid until EndFrame (its pixels
  // until Copied). Unless `use` is None its pixels are in memory, brought back if they were let go.
  const Picture* Find(const Sprite& sprite, int width, int height, PixelUse use = PixelUse::ReadInPlace);
  // The pixels of the picture found with PixelUse::Copy were copied: the cache lets go of them
  // unless something reads them in place.
  void Copied(const Sprite& sprite, int width, int height);
  // Gives back the least recently drawn pictures while over budget, never one drawn this frame.
  void EndFrame();
  // Called with each picture just before it is given back, so a renderer can drop what it made of it.
  std::function<void(const Picture&)> onDrop;
  // The bytes of the pictures kept (in memory or as a renderer's copy), which the budget bounds,
  // and of the pixels in memory alone.
  size_t BytesInUse() const { return _bytes; }
  size_t PixelBytesInMemory() const { return _pixelBytes; }
  size_t Count() const { return _entries.size(); }
  // Pictures read back from the folder, and rasterised, since the start.
  size_t ReadBackCount() const { return _readBack; }
  size_t MadeCount() const { return _made; }

 private:
  using Key = std::tuple<const Sprite*, int, int>;
  struct Entry {
    Picture picture;
    PixelWords storage;  // the file's header words, then the pixels; empty while let go
    bool failed = false;            // could not be made at this size: not tried again
    bool readInPlace = false;       // found with PixelUse::ReadInPlace: its pixels stay
    uint64_t lastFrame = 0;
    std::list<Key>::iterator lru;
  };
  struct Wanted;
  Entry* Touch(const Key& key);
  // Reads back or rasterises the pictures, then keeps them.
  void Make(std::vector<Wanted>& wanted);
  bool ReadBack(Wanted& w);
  // Keeps a picture just made, or its pixels brought back.
  void Keep(Wanted& w);
  // The pixels made or read back into the entry (a file written for those just made).
  void KeepPixels(Wanted& w, Entry& entry);
  void LetGoOfPixels(Entry& entry);
  // A picture whose pixels cannot be brought back is drawn no more.
  void LetGoOfPicture(Entry& entry);
  const std::string* SvgText(const Sprite& sprite);
  void Warn(const Sprite& sprite, const std::string& why);

  Log* _log;
  size_t _budget;
  size_t _bytes = 0;
  size_t _pixelBytes = 0;
  uint64_t _frame = 1;
  uint64_t _serial = 0;
  std::map<Key, Entry> _entries;
  std::list<Key> _lru;  // front: most recently drawn
  std::map<const Sprite*, std::string> _svgText;
  std::set<const Sprite*> _warned;
  std::unique_ptr<CacheFolder> _folder;
  size_t _readBack = 0, _made = 0;
  bool _warnedDamaged = false;
  bool _writeFailed = false;
};

}  // namespace platform::sdl
