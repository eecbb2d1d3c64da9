// Any bytes as a file of the picture cache, read the way the game reads one: through the cache
// folder (no links, regular files only, a size limit) and the one check of its header and
// pixels. The picture asked for is the size the file's header names (small ones), so that the
// fuzzer reaches the pixels and their checksum. What must hold: a file that is accepted is
// exactly what the game would have written for its pixels; one that is refused is never read
// past its end, and the folder is left as it was found.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/cache_folder.h"
#include "platform/sdl/picture_file.h"

namespace {

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "picture_file_fuzzer: %s\n", what);
    std::abort();
  }
}

// A folder of the fuzzer's own, in memory when the machine has one.
const std::string& Base() {
  static const std::string base = [] {
    std::string t = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/picture-fuzz-XXXXXX");
    Check(mkdtemp(t.data()) != nullptr, "no temporary folder");
    return t;
  }();
  return base;
}

uint32_t Le32(const uint8_t* at) { return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  auto folder = platform::sdl::CacheFolder::Open(Base(), {"numberpath", "pictures"}, 1u << 20, why);
  Check(folder != nullptr, "the folder does not open");
  const std::string name = "0123456789abcdef-1x1.pic";
  const std::string path = folder->Path() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  Check(f && (size == 0 || std::fwrite(data, size, 1, f) == 1) && std::fclose(f) == 0, "the input is not written");
  // The size the header names, kept small.
  int w = size >= 16 ? static_cast<int>(Le32(data + 8) % 64) : 1, h = size >= 16 ? static_cast<int>(Le32(data + 12) % 64) : 1;
  if (w == 0) w = 1;
  if (h == 0) h = 1;
  const size_t expected = platform::sdl::kPictureHeaderBytes + static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  platform::sdl::PixelWords words;
  size_t bytes = 0;
  const auto read = folder->ReadFile(name, expected, words, bytes);
  Check(read != platform::sdl::CacheFolder::Read::Missing, "the written file is missing");
  if (read == platform::sdl::CacheFolder::Read::Ok) {
    Check(bytes == size && words.size() * 4 >= bytes, "the read is not the file");
    bool opaque = false;
    if (platform::sdl::CheckPictureFile(reinterpret_cast<const uint8_t*>(words.data()), bytes, w, h, &opaque)) {
      uint8_t header[platform::sdl::kPictureHeaderBytes];
      const uint32_t* pixels = words.data() + platform::sdl::kPictureHeaderWords;
      platform::sdl::WritePictureHeader(header, w, h, pixels);
      Check(bytes == expected && std::memcmp(header, data, sizeof header) == 0, "an accepted file is not what the game writes");
      const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
      Check(opaque == std::all_of(pixels, pixels + count, [](uint32_t p) { return (p >> 24) == 0xFFu; }),
            "an accepted file's pixels are said to be opaque when they are not, or the other way round");
    }
  } else {
    Check(size > expected, "a file within the limit is refused");
  }
  std::remove(path.c_str());
  return 0;
}
