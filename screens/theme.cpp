#include "screens/theme.h"

#include <algorithm>
#include <cmath>

namespace game::theme {

namespace {

// Near-black numerals: dark enough that every tile colour reaches 4.5 : 1 with one of the two.
constexpr Color kNearBlack = Color::Hex(0x111111);

float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Relative luminance of a colour as screens show it (sRGB).
float Luminance(Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }

float Contrast(float a, float b) { return a > b ? (a + 0.05f) / (b + 0.05f) : (b + 0.05f) / (a + 0.05f); }

}  // namespace

float ContrastRatio(Color a, Color b) { return Contrast(Luminance(a), Luminance(b)); }

Color NumeralColorOn(Color background) {
  const float bg = Luminance(background);
  const float onWhite = Contrast(bg, Luminance(Color::White()));
  const float onBlack = Contrast(bg, Luminance(kNearBlack));
  return onWhite >= onBlack ? Color::White() : kNearBlack;
}

Color NumeralColorOfTile(int n) {
  const int i = n < 0 ? 0 : (n > 10 ? 10 : n);
  auto worst = [i](Color ink) {
    return std::min(ContrastRatio(ink, kTileColors[i]), ContrastRatio(ink, kTileTopColors[i]));
  };
  return worst(Color::White()) >= worst(kNearBlack) ? Color::White() : kNearBlack;
}

}  // namespace game::theme
