#pragma once
// The one file format of the picture cache: a 32-byte header, then the picture's pixels as
// premultiplied 0xAARRGGBB words in the machine's byte order (a cache never leaves its machine), row
// by row, nothing between rows. The header's numbers are little-endian.
//
//   bytes 0..3   "NPPX"            bytes 4..7   format version (1)
//   bytes 8..11  width             bytes 12..15 height
//   bytes 16..23 length of the pixels in bytes (width × height × 4)
//   bytes 24..31 checksum of the pixels (PixelChecksum)
//
// No SDL in here: the fuzzer and the tests use it alone.

#include <cstddef>
#include <cstdint>

namespace platform::sdl {

inline constexpr size_t kPictureHeaderBytes = 32;
inline constexpr size_t kPictureHeaderWords = kPictureHeaderBytes / 4;
// A picture kept on disk is at most this many pixels a side (larger ones are never rasterised).
inline constexpr int kMaxPictureSide = 4096;

// A 64-bit checksum of `count` words; any one changed word changes it. `opaque`, when given, is
// set to whether every word's top byte (a pixel's alpha) is 0xFF, found in the same pass.
uint64_t PixelChecksum(const uint32_t* pixels, size_t count, bool* opaque = nullptr);

// Writes the header of a width × height picture with these pixels into `header`.
void WritePictureHeader(uint8_t header[kPictureHeaderBytes], int width, int height, const uint32_t* pixels);

// Whether `file` (`size` bytes: header then pixels) is a whole, undamaged width × height
// picture: the magic, the version, both sides, the length, the file's size and the checksum all
// agree. Nothing is trusted before all of them have been checked. `file` must be 4-byte aligned.
// `opaque`, when given, is set to whether every pixel has full alpha (meaningful when true is
// returned).
bool CheckPictureFile(const uint8_t* file, size_t size, int width, int height, bool* opaque = nullptr);

}  // namespace platform::sdl
