/*
 * Takes an exclusive flock on a lock file by trying without blocking and sleeping a millisecond
 * between tries until the deadline. Acquire opens the file on first use; Release gives up the lock
 * but keeps the descriptor for the next Acquire, and the destructor closes it.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform {

FileLock::~FileLock() {
  Release();
  if (_fd >= 0) ::close(_fd);
}

bool FileLock::Open() {
  if (_fd >= 0) return true;
  // O_NONBLOCK keeps open from hanging on a FIFO at this path, so the regular-file check below
  // gets to turn it down.
  const int common = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(_path.c_str(), O_RDWR | O_CREAT | common, 0600);
  // A lock file that is there but cannot be written (a read-only folder) still takes a lock.
  if (fd < 0) fd = ::open(_path.c_str(), O_RDONLY | common);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  _fd = fd;
  return true;
}

FileLock::Outcome FileLock::Acquire(int patienceMs) {
  if (_held) return Outcome::Held;
  if (!Open()) return Outcome::Unavailable;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  for (;;) {
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
      _held = true;
      return Outcome::Held;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return Outcome::Unavailable;
    // Checked after the attempt, so a patience of 0 still tries once.
    if (std::chrono::steady_clock::now() >= deadline) return Outcome::Busy;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void FileLock::Release() {
  if (!_held) return;
  ::flock(_fd, LOCK_UN);
  _held = false;
}

}  // namespace platform
