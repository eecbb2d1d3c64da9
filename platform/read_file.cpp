#include "platform/read_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

ReadResult ReadWholeFile(const std::string& path, std::string& text) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return fs::exists(st) ? ReadResult::Unreadable : ReadResult::Missing;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return ReadResult::Unreadable;
  text.clear();
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return failed ? ReadResult::Unreadable : ReadResult::Ok;
}

}  // namespace platform
