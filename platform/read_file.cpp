/*
 * Opens regular files under a size limit and reads them whole or hands them on as a descriptor or
 * stream. Every public function goes through Open, which checks the path, opens it, then checks
 * the opened descriptor again. ReadAll adds the read loop and enforces the limit once more on the
 * bytes that arrive. Only ReadWholeFile follows links.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// What a file that is not a regular one is, for the log line that refuses it.
std::string KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string TooLarge(long long size, size_t maxBytes) {
  return "larger than the " + std::to_string(maxBytes) + " bytes allowed (" + std::to_string(size) + " bytes)";
}

int Open(const std::string& path, size_t maxBytes, bool followLinks, ReadResult& result, std::string& why) {
  result = ReadResult::Unreadable;
  why.clear();
  // A look before opening: opening a device or a FIFO can already do something (block, rewind).
  struct stat before {};
  // lstat sees a link itself, so KindOf can name it; stat sees its target, so a link to nothing
  // counts as Missing. ENOTDIR means a parent in the path is not a folder, so nothing can be there
  // either.
  if ((followLinks ? ::stat(path.c_str(), &before) : ::lstat(path.c_str(), &before)) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) result = ReadResult::Missing;
    why = std::strerror(errno);
    return -1;
  }
  if (!S_ISREG(before.st_mode)) {
    why = KindOf(before.st_mode);
    return -1;
  }
  // If a FIFO takes the name after the look, O_NONBLOCK keeps the open from waiting for a writer.
  // O_NOFOLLOW refuses a link only as the last part of the path.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    why = errno == ELOOP ? "a link" : std::strerror(errno);
    if (errno == ENOENT) result = ReadResult::Missing;
    return -1;
  }
  // The name may have been swapped between the look and the open: what counts is what was opened.
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) why = std::strerror(errno);
  else if (!S_ISREG(opened.st_mode)) why = KindOf(opened.st_mode);
  else if (opened.st_size < 0 || static_cast<unsigned long long>(opened.st_size) > maxBytes)
    why = TooLarge(opened.st_size, maxBytes);
  // A non-empty reason is the failure flag here; the result still holds the Unreadable set at the
  // top.
  if (!why.empty()) {
    ::close(fd);
    return -1;
  }
  result = ReadResult::Ok;
  return fd;
}

ReadResult ReadAll(const std::string& path, size_t maxBytes, bool followLinks, std::string& text, std::string& why) {
  ReadResult result = ReadResult::Unreadable;
  const int fd = Open(path, maxBytes, followLinks, result, why);
  if (fd < 0) return result;
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      result = ReadResult::Unreadable;
      break;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // Tested after each chunk, so a growing file holds at most 8192 bytes more than the limit;
    // exactly maxBytes still passes.
    if (bytes.size() > maxBytes) {
      why = "larger than the " + std::to_string(maxBytes) + " bytes allowed (it grew while read)";
      result = ReadResult::Unreadable;
      break;
    }
  }
  ::close(fd);
  // On failure the caller's text keeps its old contents.
  if (result == ReadResult::Ok) text = std::move(bytes);
  return result;
}

}  // namespace

int OpenFileSafely(const std::string& path, size_t maxBytes, ReadResult& result, std::string& why) {
  return Open(path, maxBytes, false, result, why);
}

std::FILE* OpenStreamSafely(const std::string& path, size_t maxBytes, std::string* why) {
  ReadResult result = ReadResult::Unreadable;
  std::string reason;
  const int fd = Open(path, maxBytes, false, result, reason);
  // A successful fdopen takes over the descriptor, so closing the stream closes it; after a
  // failure it is still ours to close. The error text is taken first because close may change
  // errno.
  std::FILE* stream = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
  if (fd >= 0 && !stream) {
    reason = std::strerror(errno);
    ::close(fd);
  }
  if (why) *why = reason;
  return stream;
}

ReadResult ReadFileSafely(const std::string& path, size_t maxBytes, std::string& text, std::string* why) {
  std::string reason;
  const ReadResult result = ReadAll(path, maxBytes, false, text, reason);
  if (why) *why = reason;
  return result;
}

ReadResult ReadWholeFile(const std::string& path, std::string& text) {
  std::string ignored;
  return ReadAll(path, kAssetFileLimit, true, text, ignored);
}

}  // namespace platform
