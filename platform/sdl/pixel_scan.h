#pragma once
// Scanning a row of 32-bit pixels for the end of a run, four pixels at a time where SSE2 is
// there: a backdrop's runs are hundreds of pixels long, a drawing's clear stretches too.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {

// The first x from `x` on whose pixel, masked, is not `value`; `width` when there is none.
inline int MaskedRunEnd(const uint32_t* row, int x, int width, uint32_t mask, uint32_t value) {
#if defined(__SSE2__)
  const __m128i masked = _mm_set1_epi32(static_cast<int>(mask)), wanted = _mm_set1_epi32(static_cast<int>(value));
  for (; x + 4 <= width; x += 4) {
    const __m128i four = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), masked);
    const int same = _mm_movemask_epi8(_mm_cmpeq_epi32(four, wanted));
    if (same != 0xFFFF) return x + __builtin_ctz(static_cast<unsigned>(~same)) / 4;
  }
#endif
  while (x < width && (row[x] & mask) == value) ++x;
  return x;
}

// The first x from `x` on whose pixel is not `colour`.
inline int RunEnd(const uint32_t* row, int x, int width, uint32_t colour) { return MaskedRunEnd(row, x, width, 0xFFFFFFFFu, colour); }

}  // namespace platform::sdl
