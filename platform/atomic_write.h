#pragma once
// Replacing a file whole, so that a crash or a power cut at any moment leaves the old file or the
// new one and never half of either, and so that nothing planted in the folder (a link, a folder
// or a file at a temporary's name) is written through or stops the write.
//
// The temporary beside the file has a unique name, `<file>.tmp.XXXXXX`, and its writer holds an
// advisory lock on it until it is renamed into place: a temporary that nobody holds is what a
// writer killed half-way left behind.

#include <string>
#include <string_view>

namespace platform {

// Replaces `path` with `bytes`: a new temporary in the same folder (never opened through a
// link), written, synced, renamed over `path`, and the folder synced. False, with `why` in words
// for a log line, when it could not; then `path` is as it was and no temporary is left.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* why = nullptr);

// Whether `name` (a file name, no folder) is one of WriteFileAtomically's temporaries of `file`.
bool IsTemporaryOf(std::string_view name, std::string_view file);

// Removes the temporaries of `path` that no writer holds any more (regular files only, never
// through a link); returns how many went.
int RemoveAbandonedTemporaries(const std::string& path);

}  // namespace platform
