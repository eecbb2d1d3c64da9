#include "platform/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp.";
constexpr size_t kUniqueLength = 6;  // mkstemp's XXXXXX

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool Fail(std::string* why, const std::string& what) {
  if (why) *why = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* why) {
  std::string temporary = path + std::string(kTemporaryMark) + std::string(kUniqueLength, 'X');
  // O_EXCL under mkstemp: a link or anything else at the chosen name makes it pick another name.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Fail(why, "cannot make a temporary file beside it");
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // Held until the rename: whoever sweeps leftovers sees that this one is still being written.
  ::flock(fd, LOCK_EX);
  bool ok = WriteAll(fd, bytes) || Fail(why, "cannot write");
  ok = ok && (::fsync(fd) == 0 || Fail(why, "cannot sync"));
  ok = ok && (::rename(temporary.c_str(), path.c_str()) == 0 || Fail(why, "cannot rename the temporary over it"));
  if (!ok) ::unlink(temporary.c_str());
  ::close(fd);
  if (!ok) return false;
  // The rename itself is durable only once the folder is synced.
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool IsTemporaryOf(std::string_view name, std::string_view file) {
  if (name.size() != file.size() + kTemporaryMark.size() + kUniqueLength) return false;
  if (name.substr(0, file.size()) != file || name.substr(file.size(), kTemporaryMark.size()) != kTemporaryMark)
    return false;
  for (char c : name.substr(file.size() + kTemporaryMark.size())) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

int RemoveAbandonedTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string file = NameOf(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, file)) continue;
    const std::string leftover = folder + "/" + entry->d_name;
    const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat st {};
    // A writer still at work holds its lock; a folder or anything else at such a name is stepped around.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(leftover.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

}  // namespace platform
