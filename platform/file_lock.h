#pragma once
// An advisory lock on a lock file, so that copies of the game running at the same time take
// turns at a file they share (each one's open of the lock file counts as a holder of its own).

#include <string>

namespace platform {

class FileLock {
 public:
  enum class Outcome { Held, Busy, Unavailable };

  // `path` is the lock file (made when missing, never through a link).
  explicit FileLock(std::string path) : _path(std::move(path)) {}
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock, waiting at most `patienceMs` for another holder to let go: Held, Busy when it
  // did not, or Unavailable when there is no lock file to be had (a read-only folder, a folder in
  // its place).
  Outcome Acquire(int patienceMs);
  // Lets go of a lock that Acquire took.
  void Release();
  const std::string& Path() const { return _path; }

 private:
  bool Open();
  std::string _path;
  int _fd = -1;
  bool _held = false;
};

}  // namespace platform
