#pragma once
// The look shared by every screen: a warm light background, one strong colour per tile number
// (the same everywhere), white cells with dark numerals.

#include "platform/math.h"

namespace game::theme {

using platform::Color;

inline constexpr Color kBackground = Color::Hex(0xFFF6E5);
inline constexpr Color kPanel = Color::Hex(0xFFFFFF);
inline constexpr Color kInk = Color::Hex(0x2B2D42);        // dark numerals and labels
inline constexpr Color kInkSoft = Color::Hex(0x5C5F7A);
inline constexpr Color kAccent = Color::Hex(0x3A86FF);     // buttons and highlights
inline constexpr Color kCell = Color::Hex(0xFFFFFF);
inline constexpr Color kField = Color::Hex(0xE8F1FF);      // drop fields

// Tile colours by number 0..10, after the number rods teachers know: the colour of a tile's face at
// its foot, and the lighter colour its picture fades from at its top (assets/tile_<n>.svg).
inline constexpr Color kTileColors[11] = {
    Color::Hex(0xD9D9D9),  // 0 light grey (dashed outline in its picture)
    Color::Hex(0xFFF8E7),  // 1 ivory (dark outline in its picture)
    Color::Hex(0xC62833),  // 2 red
    Color::Hex(0x8BD346),  // 3 light green
    Color::Hex(0x7B3FCB),  // 4 purple
    Color::Hex(0xFFD23F),  // 5 yellow
    Color::Hex(0x1E7A46),  // 6 dark green
    Color::Hex(0x3D405B),  // 7 charcoal
    Color::Hex(0x774A30),  // 8 brown
    Color::Hex(0x1B66BA),  // 9 blue
    Color::Hex(0xF77F00),  // 10 orange
};
inline constexpr Color kTileTopColors[11] = {
    Color::Hex(0xDFDFDF), Color::Hex(0xFFF9EB), Color::Hex(0xD6333F), Color::Hex(0x97D957),
    Color::Hex(0x8A4FD6), Color::Hex(0xFFDA61), Color::Hex(0x24874F), Color::Hex(0x474A66),
    Color::Hex(0x85553A), Color::Hex(0x2473C9), Color::Hex(0xFA9024),
};

// The contrast ratio of two colours as screens show them (sRGB), from 1 to 21.
float ContrastRatio(Color a, Color b);
// White or near-black, whichever contrasts more with the tile colour.
Color NumeralColorOn(Color background);
// The numeral colour of tile n (0..10): white or near-black, whichever keeps more contrast over the
// whole of its face, from its foot to its lighter top.
Color NumeralColorOfTile(int n);

inline constexpr float kTouchTarget = 120.0f;  // smallest touch target, reference units
inline constexpr float kNumberFontSize = 72.0f;
inline constexpr float kLabelFontSize = 44.0f;

}  // namespace game::theme
