#pragma once
// Pictures for both renderers: each SVG rasterised at the pixel size a draw command asks for, as
// premultiplied 0xAARRGGBB pixels, kept in memory within a budget (least recently drawn go
// first) and in the user's cache folder between runs, in the checked format of picture_file.h,
// named by the picture's content and pixel size. A file that is damaged, cut short or not a
// regular file is removed and the picture made again; a folder that cannot be written leaves
// the pictures in memory. Either way the game draws as before, after one warning.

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
  const uint32_t* pixels = nullptr;  // premultiplied 0xAARRGGBB, row by row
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
  // The picture at that pixel size (made now if Prepare did not), marked as drawn this frame;
  // null when it cannot be made (one warning per picture). Valid until EndFrame.
  const Picture* Find(const Sprite& sprite, int width, int height);
  // Gives back the least recently drawn pictures while over budget, never one drawn this frame.
  void EndFrame();
  // Called with each picture just before it is given back, so a renderer can drop what it made of it.
  std::function<void(const Picture&)> onDrop;
  size_t BytesInUse() const { return _bytes; }
  size_t Count() const { return _entries.size(); }
  // Pictures read back from the folder, and rasterised, since the start.
  size_t ReadBackCount() const { return _readBack; }
  size_t MadeCount() const { return _made; }

 private:
  using Key = std::tuple<const Sprite*, int, int>;
  struct Entry {
    Picture picture;
    std::vector<uint32_t> storage;  // the file's header words, then the pixels
    bool failed = false;            // could not be made at this size: not tried again
    uint64_t lastFrame = 0;
    std::list<Key>::iterator lru;
  };
  struct Wanted;
  Entry* Touch(const Key& key);
  // Reads back or rasterises the pictures, then keeps them.
  void Make(std::vector<Wanted>& wanted);
  bool ReadBack(Wanted& w);
  void Keep(Wanted& w);
  const std::string* SvgText(const Sprite& sprite);
  void Warn(const Sprite& sprite, const std::string& why);

  Log* _log;
  size_t _budget;
  size_t _bytes = 0;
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
