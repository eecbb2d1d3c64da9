#pragma once
// Files of the caches on disk are written beside and renamed over, so that a reader never meets
// half a file, and a failed write leaves nothing behind.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace platform::sdl {

// Writes `path` with `write(FILE*)` (true when all went out); `tag` tells apart the temporary
// files of writers working side by side.
template <class Write>
void WriteWhole(const std::string& path, uintptr_t tag, Write write) {
  const std::string temporary = path + ".tmp" + std::to_string(tag);
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return;
  bool ok = write(f);
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary, path, ec);
  if (!ok || ec) std::filesystem::remove(temporary, ec);
}

}  // namespace platform::sdl
