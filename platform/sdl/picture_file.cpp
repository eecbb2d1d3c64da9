#include "platform/sdl/picture_file.h"

#include <bit>
#include <cstring>

namespace platform::sdl {

namespace {

constexpr uint8_t kMagic[4] = {'N', 'P', 'P', 'X'};
constexpr uint32_t kVersion = 1;

void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(uint8_t* at, uint64_t v) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
  return v;
}
uint64_t Get64(const uint8_t* at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | at[i];
  return v;
}

// Words i and i + 1 as one 64-bit number, word i in its low half: one load where the machine
// is little-endian.
uint64_t TwoWords(const uint32_t* at) {
  uint64_t v;
  std::memcpy(&v, at, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = (v << 32) | (v >> 32);
  return v;
}

uint64_t PixelBytes(int width, int height) { return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u; }

}  // namespace

uint64_t PixelChecksum(const uint32_t* pixels, size_t count, bool* opaque) {
  // Four lanes of xor-then-multiply (each step a bijection, so one changed word always shows),
  // independent of each other so that the processor runs them side by side, each taking two
  // words at a time (the first in the low half). Whether every alpha is full comes with it: the
  // words and-ed together.
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
  uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull, c = 0xA4093822299F31D0ull, d = 0x082EFA98EC4E6C89ull;
  uint64_t all = ~0ull;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const uint64_t wa = TwoWords(pixels + i), wb = TwoWords(pixels + i + 2), wc = TwoWords(pixels + i + 4),
                   wd = TwoWords(pixels + i + 6);
    all &= wa & wb & wc & wd;
    a = (a ^ wa) * kOdd, b = (b ^ wb) * kOdd, c = (c ^ wc) * kOdd, d = (d ^ wd) * kOdd;
  }
  uint64_t lane[4] = {a, b, c, d};
  for (; i < count; ++i) {
    all &= pixels[i] | 0xFFFFFFFF00000000ull;
    lane[i & 3] = (lane[i & 3] ^ pixels[i]) * kOdd;
  }
  uint64_t h = static_cast<uint64_t>(count);
  for (uint64_t v : lane) h = (h ^ v ^ (v >> 29)) * kOdd;
  if (opaque) *opaque = (all & 0xFF000000FF000000ull) == 0xFF000000FF000000ull;
  return h ^ (h >> 32);
}

void WritePictureHeader(uint8_t header[kPictureHeaderBytes], int width, int height, const uint32_t* pixels) {
  std::memcpy(header, kMagic, 4);
  Put32(header + 4, kVersion);
  Put32(header + 8, static_cast<uint32_t>(width));
  Put32(header + 12, static_cast<uint32_t>(height));
  Put64(header + 16, PixelBytes(width, height));
  Put64(header + 24, PixelChecksum(pixels, static_cast<size_t>(width) * static_cast<size_t>(height)));
}

bool CheckPictureFile(const uint8_t* file, size_t size, int width, int height, bool* opaque) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  if (size < kPictureHeaderBytes || std::memcmp(file, kMagic, 4) != 0 || Get32(file + 4) != kVersion) return false;
  if (Get32(file + 8) != static_cast<uint32_t>(width) || Get32(file + 12) != static_cast<uint32_t>(height)) return false;
  const uint64_t bytes = PixelBytes(width, height);
  if (Get64(file + 16) != bytes || size - kPictureHeaderBytes != bytes) return false;
  const auto* pixels = reinterpret_cast<const uint32_t*>(file + kPictureHeaderBytes);
  return PixelChecksum(pixels, static_cast<size_t>(bytes / 4), opaque) == Get64(file + 24);
}

}  // namespace platform::sdl
