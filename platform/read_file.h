#pragma once
// Reading files whole or as a stream, so that nothing lying where the game looks can hang it or
// exhaust its memory: a FIFO, a device or a folder is refused at once, and so is a file over a
// size limit. Files in the game's data and cache folders are not read through a link either: a
// link planted there must not make the game read whatever it points at.

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

enum class ReadResult { Missing, Ok, Unreadable };

// The largest settings file the game reads; it writes a few hundred bytes.
inline constexpr size_t kSettingsFileLimit = 64 * 1024;
// The largest file the game reads back from its picture cache (a full-screen backdrop at 4K is
// about 33 MB).
inline constexpr size_t kCacheFileLimit = 128 * 1024 * 1024;
// The largest asset the game reads (its pictures are a few kilobytes each).
inline constexpr size_t kAssetFileLimit = 64 * 1024 * 1024;

// Opens a file of the data or cache folders: Ok with a descriptor (close-on-exec) only for a
// regular file of at most `maxBytes`, never through a link and never blocking; otherwise -1, with
// Missing when nothing is there, else Unreadable and `why` in words for a log line.
int OpenFileSafely(const std::string& path, size_t maxBytes, ReadResult& result, std::string& why);

// The same as a binary stdio stream; nullptr when refused or missing (`why` says which).
std::FILE* OpenStreamSafely(const std::string& path, size_t maxBytes, std::string* why = nullptr);

// The whole of such a file into `text` (replaced), opened as OpenFileSafely does; a file that
// grows past `maxBytes` while it is read is refused too.
ReadResult ReadFileSafely(const std::string& path, size_t maxBytes, std::string& text, std::string* why = nullptr);

// An asset's bytes into `text` (replaced): links are followed (an installed game may link its
// assets), but only a regular file of at most kAssetFileLimit is read.
ReadResult ReadWholeFile(const std::string& path, std::string& text);

}  // namespace platform
