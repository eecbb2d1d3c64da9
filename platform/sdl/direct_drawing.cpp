/*
 * Cuts pictures, glyphs and plain rectangles to a target and blends them into its 32-bit pixels a
 * row at a time. DrawSolid and DrawCoverage ask Land for the span of target pixels, stop if it is
 * empty, then hand each row to a blend that does no bounds checks of its own. PickPixelBlend just
 * returns such a row function, so its caller does the cutting and the looping. Where SSE2 is
 * present it takes pixels in twos or fours and the plain loops finish the rest; both round alike,
 * so a pixel's result doesn't depend on its place in the row.
 */
#include "platform/sdl/direct_drawing.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {

namespace {

// A colour (r, g, b) at alpha a over the target pixel d: the colour weighted by its alpha, the
// rest of d's kept; the target's alpha blended too, or full (a window's pixels have none).
template <bool kTargetAlpha>
inline uint32_t Over(uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t d) {
  // The two weights add up to 255, so the rounded-down shares can't sum past 255 and spill into
  // the next channel. For r = 200 at a = 128 over 100: 25600 / 255 gives 100, 12700 / 255 gives
  // 49, so 149.
  const uint32_t keep = 0xFFu - a;
  r = Div255(r * a) + Div255(((d >> 16) & 0xFFu) * keep);
  g = Div255(g * a) + Div255(((d >> 8) & 0xFFu) * keep);
  b = Div255(b * a) + Div255((d & 0xFFu) * keep);
  const uint32_t outA = kTargetAlpha ? a + Div255((d >> 24) * keep) : 0xFFu;
  return (outA << 24) | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Div255 of eight 16-bit lanes.
inline __m128i Div255x8(__m128i v) {
  // A product of two bytes stays within unsigned 16 bits here: 65025 + 1 + 254 = 65280, which
  // shifts down to 255.
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
}
#endif

// Pixels over the target's: the source tinted (kColour, kAlpha), its colour weighted by its
// alpha and the rest of the target's kept (kTargetAlpha: the target's alpha is blended too).
template <bool kColour, bool kAlpha, bool kTargetAlpha>
void Blend(const uint32_t* src, uint32_t* dst, int count, Tint t) {
  int i = 0;
#if defined(__SSE2__)
  // Two pixels at a time, each channel in 16 bits (B, G, R, A of each pixel in turn).
  const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi16(255);
  // Lanes are listed from the highest down, so blue lands in lane 0, as in the unpacked pixels.
  // All four are multiplied when either flag is set, which works because a tint of 255 gives a
  // value back unchanged.
  const __m128i tint = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  for (; i + 2 <= count; i += 2) {
    __m128i s = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i)), zero);
    if constexpr (kColour || kAlpha) s = Div255x8(_mm_mullo_epi16(s, tint));
    // Copies each pixel's alpha, after the tint, across its four lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
    // Colour times alpha; the alpha lanes keep the alpha itself.
    __m128i out = Div255x8(_mm_mullo_epi16(s, a));
    // The multiplication turned the alpha lanes into a × a / 255, so a itself is put back.
    out = _mm_or_si128(_mm_andnot_si128(alphaLanes, out), _mm_and_si128(alphaLanes, a));
    out = _mm_add_epi16(out, Div255x8(_mm_mullo_epi16(d, _mm_sub_epi16(all, a))));
    if constexpr (!kTargetAlpha) out = _mm_or_si128(out, _mm_and_si128(alphaLanes, all));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(out, zero));
  }
#endif
  for (; i < count; ++i) {
    const uint32_t s = src[i];
    uint32_t a = s >> 24, r = (s >> 16) & 0xFFu, g = (s >> 8) & 0xFFu, b = s & 0xFFu;
    if constexpr (kColour) {
      r = Div255(r * t.r);
      g = Div255(g * t.g);
      b = Div255(b * t.b);
    }
    if constexpr (kAlpha) a = Div255(a * t.a);
    dst[i] = Over<kTargetAlpha>(r, g, b, a, dst[i]);
  }
}

// A glyph's alpha (times the tint's) in the tint's colour over the target's pixels.
template <bool kTargetAlpha>
void BlendCoverage(const uint8_t* alpha, uint32_t* dst, int count, Tint t) {
  const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(t.r) << 16) | (static_cast<uint32_t>(t.g) << 8) | t.b;
  for (int i = 0; i < count; ++i) {
    uint32_t a = alpha[i];
    // Uncovered pixels are left wholly untouched, their top byte included.
    if (a == 0) continue;
    if (t.a != 255) a = Div255(a * t.a);
    dst[i] = a == 255 ? colour : Over<kTargetAlpha>(t.r, t.g, t.b, a, dst[i]);
  }
}

// One colour at alpha `a` over `count` target pixels: the colour's share is worked out once.
template <bool kTargetAlpha>
void BlendSolid(uint32_t* dst, int count, Tint c) {
  int i = 0;
#if defined(__SSE2__)
  const uint32_t a = c.a, keep = 255 - a;
  const uint32_t r = Div255(c.r * a), g = Div255(c.g * a), b = Div255(c.b * a);
  const __m128i zero = _mm_setzero_si128();
  // The alpha lanes hold a itself, not a × a / 255, to match Over.
  const __m128i share = _mm_set_epi16(static_cast<short>(a), static_cast<short>(r), static_cast<short>(g), static_cast<short>(b),
                                      static_cast<short>(a), static_cast<short>(r), static_cast<short>(g), static_cast<short>(b));
  const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  auto two = [&](__m128i d) {
    __m128i out = _mm_add_epi16(share, Div255x8(_mm_mullo_epi16(d, keepLanes)));
    if constexpr (!kTargetAlpha) out = _mm_or_si128(out, _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    return out;
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = two(_mm_unpacklo_epi8(d, zero)), hi = two(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) dst[i] = Over<kTargetAlpha>(c.r, c.g, c.b, c.a, dst[i]);
}

}  // namespace

// The rectangle is passed as a picture of its own size, so just the clip and the target can cut
// it; a negative width or height comes out empty.
void DrawSolid(const DirectTarget& target, const PixelRect& clip, const PixelRect& rect, Tint colour) {
  if (!target.pixels || colour.a == 0) return;
  const Landing land = Land(target, clip, rect.x, rect.y, PixelRect{0, 0, rect.w, rect.h}, rect.w, rect.h);
  if (land.Empty()) return;
  for (int y = land.y0; y < land.y1; ++y)
    BlendColour(target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.pitch) + land.x0, land.x1 - land.x0, colour,
                target.alpha);
}

void BlendColour(uint32_t* to, int count, Tint colour, bool targetAlpha) {
  if (colour.a == 255)
    FillPixels(to, count, 0xFF000000u | (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.g) << 8) | colour.b);
  else if (targetAlpha) BlendSolid<true>(to, count, colour);
  else BlendSolid<false>(to, count, colour);
}

// Works in target coordinates: the part and the picture's edges are shifted by dx and dy, and the
// tightest limit on each side wins. With from.x = 10, from.w = 20, x = 100, a 64-wide picture and
// a clip from 105 to 155, dx is 90 and the span in a wide enough target is 105 to 120, starting at
// picture column 15.
Landing Land(const DirectTarget& target, const PixelRect& clip, int x, int y, const PixelRect& from, int width, int height) {
  Landing l;
  l.dx = x - from.x;
  l.dy = y - from.y;
  l.x0 = std::max({std::max(from.x, 0) + l.dx, clip.x, 0});
  l.x1 = std::min({std::min(from.x + from.w, width) + l.dx, clip.x + clip.w, target.width});
  l.y0 = std::max({std::max(from.y, 0) + l.dy, clip.y, 0});
  l.y1 = std::min({std::min(from.y + from.h, height) + l.dy, clip.y + clip.h, target.height});
  return l;
}

PixelBlend PickPixelBlend(Tint tint, bool targetAlpha) {
  static constexpr PixelBlend kTable[8] = {
      Blend<false, false, false>, Blend<false, false, true>, Blend<false, true, false>, Blend<false, true, true>,
      Blend<true, false, false>,  Blend<true, false, true>,  Blend<true, true, false>,  Blend<true, true, true>,
  };
  const bool colour = tint.r != 255 || tint.g != 255 || tint.b != 255, alpha = tint.a != 255;
  // The weights must follow the table's order: a tint of (255, 200, 255, 128) on a window gives 4
  // + 2 + 0 = 6, which is Blend<true, true, false>.
  return kTable[(colour ? 4 : 0) + (alpha ? 2 : 0) + (targetAlpha ? 1 : 0)];
}

void FillPixels(uint32_t* to, int count, uint32_t colour) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
  // Unaligned stores, as a row may start at any pixel.
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), four);
#endif
  for (; i < count; ++i) to[i] = colour;
}

void DrawCoverage(const DirectTarget& target, const PixelRect& clip, int x, int y, const uint8_t* alpha, int width,
                  int height, int pitch, const PixelRect& from, Tint tint) {
  if (!target.pixels || !alpha || tint.a == 0) return;
  const Landing land = Land(target, clip, x, y, from, width, height);
  if (land.Empty()) return;
  auto blend = target.alpha ? BlendCoverage<true> : BlendCoverage<false>;
  for (int ty = land.y0; ty < land.y1; ++ty) {
    // Subtracting the offsets turns target pixels back into picture ones; this pitch counts bytes,
    // the target's counts pixels.
    const uint8_t* row = alpha + static_cast<size_t>(ty - land.dy) * static_cast<size_t>(pitch) + (land.x0 - land.dx);
    blend(row, target.pixels + static_cast<size_t>(ty) * static_cast<size_t>(target.pitch) + land.x0, land.x1 - land.x0, tint);
  }
}

}  // namespace platform::sdl
