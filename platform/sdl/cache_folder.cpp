/*
 * Bounds a folder of files by name pattern and total size, using POSIX calls. UserCacheFolder
 * yields a base path, and Open walks down from it one folder at a time to the descriptor that the
 * other methods share. WriteFile adds to the running total in _bytes and calls KeepToBudget once
 * that passes the budget; KeepToBudget recounts from List and deletes the oldest files. The small
 * Take parsers decide which names count as the folder's own, and so which files a sweep may
 * delete.
 */
#include "platform/sdl/cache_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/read_file.h"

namespace platform::sdl {

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads `count` characters of a kind from `name` at `at`; false when they are not all there.
template <class Kind>
bool Take(const std::string& name, size_t& at, size_t count, Kind kind) {
  // On a mismatch `at` stays where matching stopped, so a caller that tries another form must set
  // it back to 0.
  for (size_t i = 0; i < count; ++i, ++at)
    if (at >= name.size() || !kind(name[at])) return false;
  return true;
}
// One to five digits.
bool TakeNumber(const std::string& name, size_t& at) {
  // A sixth digit is left unread rather than refused here: in "123456x7" the "6" remains, and the
  // caller's match of "x" then fails.
  const size_t start = at;
  while (at < name.size() && IsDigit(name[at]) && at - start < 5) ++at;
  return at > start;
}
bool TakeText(const std::string& name, size_t& at, const char* text) {
  const size_t n = std::strlen(text);
  // compare throws when `at` is past the end; it cannot be, since `at` only moves over characters
  // already matched. A remainder shorter than `text` simply compares unequal.
  if (name.compare(at, n, text) != 0) return false;
  at += n;
  return true;
}

// "<16 hex>-<W>x<H>" at the start of the name; `at` is left after it.
bool TakeKeyAndSize(const std::string& name, size_t& at) {
  at = 0;
  return Take(name, at, 16, IsHex) && TakeText(name, at, "-") && TakeNumber(name, at) && TakeText(name, at, "x") &&
         TakeNumber(name, at);
}

// The files older versions of the game kept beside the settings: pictures as bands, runs and
// spans, curved labels, glyphs, and their temporaries ("<file>.tmp<number>").
bool IsOldPictureFile(const std::string& name) {
  size_t at = 0;
  bool known = false;
  if (TakeKeyAndSize(name, at)) {
    for (const char* ext : {".band", ".runs", ".spans", ".text"}) {
      size_t after = at;
      if (TakeText(name, after, ext)) {
        at = after;
        known = true;
        break;
      }
    }
  } else {
    // The failed attempt has moved `at`: "0123456789abcdef-24r.glyphs" stops it at 19, where "x"
    // was expected. The second form is read from the start again.
    at = 0;
    known = Take(name, at, 16, IsHex) && TakeText(name, at, "-") && TakeNumber(name, at) && at < name.size() &&
            (name[at] == 'r' || name[at] == 'b') && (++at, TakeText(name, at, ".glyphs"));
  }
  if (!known) return false;
  if (at == name.size()) return true;
  if (!TakeText(name, at, ".tmp")) return false;
  const size_t digits = at;
  while (at < name.size() && IsDigit(name[at])) ++at;
  // The digits must run to the end of the name, so a bare ".tmp" or anything after the number
  // makes the file a stranger, which is left alone.
  return at == name.size() && at > digits && at - digits <= 20;
}

// Opens (making it when missing) the folder `name` inside the folder `parent`, never through a link.
int OpenFolderIn(int parent, const std::string& name) {
  int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && mkdirat(parent, name.c_str(), 0700) == 0)
    fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  return fd;
}

int64_t ModifiedNanoseconds(const struct stat& st) {
  // Widened before multiplying, since the product needs 64 bits: 1,700,000,000 s becomes 1.7e18,
  // within the signed limit of about 9.2e18.
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

std::string UserCacheFolder() {
  std::string base;
  // A relative or empty XDG_CACHE_HOME counts as unset, and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') base = xdg;
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/') base = std::string(home) + "/.cache";
  return base;
}

bool CacheFolder::IsOwnFile(const std::string& name) {
  size_t at = 0;
  if (TakeKeyAndSize(name, at)) return TakeText(name, at, ".pic") && at == name.size();
  at = 0;
  // Matches the names mkstemp makes in WriteFile, so a temporary left by an interrupted write is
  // counted and can be swept.
  return TakeText(name, at, ".pic-") && Take(name, at, 6, IsAlnum) && at == name.size();
}

std::unique_ptr<CacheFolder> CacheFolder::Open(const std::string& base, const std::vector<std::string>& below,
                                               size_t budgetBytes, std::string& why) {
  if (base.empty()) {
    why = "no cache folder (neither XDG_CACHE_HOME nor HOME is set)";
    return nullptr;
  }
  mkdir(base.c_str(), 0700);  // the user's cache folder may not exist yet; it may be a link
  int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string path = base;
  for (const std::string& name : below) {
    if (fd < 0) break;
    const int next = OpenFolderIn(fd, name);
    close(fd);
    fd = next;
    // Appended even when opening failed, so that the message ends at the folder at fault: base
    // "/a" with "b" failing reports "/a/b".
    path += "/" + name;
  }
  if (fd < 0) {
    why = "the cache folder '" + path + "' cannot be used (" + std::strerror(errno) + ")";
    return nullptr;
  }
  std::unique_ptr<CacheFolder> folder(new CacheFolder(fd, path, budgetBytes));
  // Counts the files already there, so that _bytes starts from the real total.
  folder->KeepToBudget();
  return folder;
}

CacheFolder::~CacheFolder() { close(_fd); }

CacheFolder::Read CacheFolder::ReadFile(const std::string& name, size_t limitBytes, PixelWords& out,
                                        size_t& bytes) {
  // Never through a link, never blocking on a fifo, only a regular file within the limit.
  ReadResult opened = ReadResult::Missing;
  std::string why;
  const int fd = OpenFileSafely(_path + "/" + name, limitBytes, opened, why);
  if (fd < 0) return opened == ReadResult::Missing ? Read::Missing : Read::Refused;
  struct stat st {};
  Read result = Read::Refused;
  // Checked on the open descriptor, so the size belongs to the very file being read. The sign is
  // tested before the cast, which would turn a negative size into a huge one.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && static_cast<uint64_t>(st.st_size) <= limitBytes) {
    bytes = static_cast<size_t>(st.st_size);
    // Rounded up to whole words: 10 bytes take 3 words, and clearing the last one beforehand
    // leaves its 2 spare bytes zero.
    out.resize((bytes + 3) / 4);
    if (!out.empty()) out.back() = 0;
    auto* at = reinterpret_cast<char*>(out.data());
    size_t done = 0;
    while (done < bytes) {
      const ssize_t n = read(fd, at + done, bytes - done);
      if (n < 0 && errno == EINTR) continue;
      // End of file before `bytes` means the file shrank meanwhile; the short count then gives
      // Refused.
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (done == bytes) {
      result = Read::Ok;
      // Sets the modification time, which List reports as `used` and KeepToBudget sorts by.
      futimens(fd, nullptr);  // used now: the budget removes what has gone unused longest
    }
  }
  close(fd);
  return result;
}

bool CacheFolder::WriteFile(const std::string& name, const void* first, size_t firstBytes, const void* second,
                            size_t secondBytes) {
  std::string temporary = _path + "/.pic-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  const std::string temporaryName = temporary.substr(_path.size() + 1);
  bool ok = true;
  for (auto [data, size] : {std::pair{static_cast<const char*>(first), firstBytes}, std::pair{static_cast<const char*>(second), secondBytes}}) {
    for (size_t done = 0; ok && done < size;) {
      const ssize_t n = write(fd, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      // Zero bytes written counts as failure, otherwise the loop could spin forever. A short write
      // just continues from `done`.
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
  }
  // close comes first in the expression so that the descriptor is released even after a failed
  // write; its own error also prevents the rename.
  ok = close(fd) == 0 && ok;
  // Renamed within the folder's own descriptor: the name is replaced, a link there is not followed.
  if (ok) ok = renameat(_fd, temporaryName.c_str(), _fd, name.c_str()) == 0;
  if (!ok) {
    unlinkat(_fd, temporaryName.c_str(), 0);
    return false;
  }
  // The size of a replaced file is not subtracted; the next sweep recounts.
  _bytes += firstBytes + secondBytes;
  if (_bytes > _budget) KeepToBudget(name);
  if (afterWrite) afterWrite();
  return true;
}

bool CacheFolder::RemoveFile(const std::string& name) { return unlinkat(_fd, name.c_str(), 0) == 0 || errno == ENOENT; }

std::vector<CacheFolder::OwnFile> CacheFolder::List() const {
  std::vector<OwnFile> files;
  // A fresh descriptor, because closedir closes the one it was given and _fd must stay open. It
  // also has its own read position, so each listing starts at the beginning.
  const int fd = openat(_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) close(fd);
    return files;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st {};
    if (!IsOwnFile(name) || fstatat(_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    files.push_back({name, static_cast<size_t>(st.st_size), ModifiedNanoseconds(st)});
  }
  closedir(dir);
  return files;
}

void CacheFolder::KeepToBudget(const std::string& spare) {
  std::vector<OwnFile> files = List();
  _bytes = 0;
  for (const OwnFile& f : files) _bytes += f.bytes;
  if (_bytes <= _budget) return;
  std::sort(files.begin(), files.end(), [](const OwnFile& a, const OwnFile& b) { return a.used < b.used; });
  // Down to three quarters, so that the next few pictures do not each start a sweep.
  for (const OwnFile& f : files) {
    // With a budget of 100 and files of 30, 30, 30 and 20, the total of 110 falls to 80, then 50,
    // and the sweep stops.
    if (_bytes <= _budget / 4 * 3) break;
    // The spared file still counts, so one larger than the budget stays while the others go.
    if (f.name == spare) continue;
    if (unlinkat(_fd, f.name.c_str(), 0) == 0) _bytes -= f.bytes;
  }
}

bool RemoveOldPictureFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  // closedir will close this copy; `fd` is still needed for the removals.
  const int listing = dup(fd);
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!dir && listing >= 0) close(listing);
  // Names are gathered first, since deleting during readdir may affect what it returns.
  std::vector<std::string> ours;
  while (dir) {
    const dirent* entry = readdir(dir);
    if (!entry) break;
    if (IsOldPictureFile(entry->d_name)) ours.emplace_back(entry->d_name);
  }
  if (dir) closedir(dir);
  for (const std::string& name : ours) unlinkat(fd, name.c_str(), 0);
  close(fd);
  return rmdir(folder.c_str()) == 0;
}

}  // namespace platform::sdl
