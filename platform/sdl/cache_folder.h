#pragma once
// The folder where the game keeps files it can make again (rasterised pictures), and the only
// place that touches it. Everything is reached through the folder's own descriptor, without
// following links: a file that is a link, or is not a regular file, is never read or written
// through; a folder on the way that is a link is not used at all. Files are written to a
// temporary of a unique name (mkstemp) beside them and renamed into place, so that a reader never
// sees half a file. The folder holds to a size budget by removing its least recently used files,
// and only its own files, named exactly as `IsOwnFile` says.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/pixel_words.h"

namespace platform::sdl {

// The user's cache folder: $XDG_CACHE_HOME, else $HOME/.cache; "" when neither variable names an
// absolute folder. The game keeps its pictures below it, in numberpath/pictures.
std::string UserCacheFolder();

class CacheFolder {
 public:
  // Opens the folder (making it, and the game's folders above it, when missing); null with `why`
  // set when it cannot be made or opened, or some folder below `base` on the way is a link.
  // `base` itself (the user's cache folder) may be a link. `budgetBytes` bounds its files.
  static std::unique_ptr<CacheFolder> Open(const std::string& base, const std::vector<std::string>& below,
                                           size_t budgetBytes, std::string& why);
  ~CacheFolder();
  CacheFolder(const CacheFolder&) = delete;
  CacheFolder& operator=(const CacheFolder&) = delete;

  enum class Read { Ok, Missing, Refused };
  // Reads the file `name` whole into `out` (words; the last one padded with zeros), when it is a
  // regular file of at most `limitBytes`; `bytes` is its size. Refused: a link, not a regular
  // file, too large, or a read error (then what `out` holds is undefined). A file read counts as
  // used now.
  Read ReadFile(const std::string& name, size_t limitBytes, PixelWords& out, size_t& bytes);
  // Writes `first` then `second` as the file `name`, replacing it whole; false (nothing left
  // behind) when the disk refuses. Then keeps to the budget, sparing `name`.
  bool WriteFile(const std::string& name, const void* first, size_t firstBytes, const void* second, size_t secondBytes);
  // Removes the file `name` (a link of that name is removed, never followed); false when
  // something stays under that name (a folder).
  bool RemoveFile(const std::string& name);
  // Removes the least recently used of the folder's own files until they fit the budget.
  void KeepToBudget(const std::string& spare = {});
  size_t BytesInUse() const { return _bytes; }
  const std::string& Path() const { return _path; }
  // Called after each file written (and the budget kept): the browser copies the folder into its
  // database then, where the next visit finds the pictures. Empty where files stay as written.
  std::function<void()> afterWrite;

  // Whether `name` is one of the cache's own: a picture ("<16 hex digits>-<W>x<H>.pic") or a
  // temporary of one (".pic-" and six letters or digits).
  static bool IsOwnFile(const std::string& name);

 private:
  CacheFolder(int fd, std::string path, size_t budget) : _fd(fd), _path(std::move(path)), _budget(budget) {}
  struct OwnFile {
    std::string name;
    size_t bytes;
    int64_t used;  // last modification, nanoseconds
  };
  std::vector<OwnFile> List() const;

  int _fd;
  std::string _path;
  size_t _budget;
  size_t _bytes = 0;  // of the folder's own files, as last counted
};

// Removes the folder `folder` (the pictures an older version of the game kept beside its
// settings) with the files in it that the game made, by their exact names, never following a
// link; a folder that is a link, or holds anything else, is left. True when nothing is left.
bool RemoveOldPictureFolder(const std::string& folder);

}  // namespace platform::sdl
