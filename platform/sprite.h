#pragma once
// Pictures. A Sprite names an SVG picture under the asset folder with its natural size (the SVG's
// view box, in reference units) and, for pictures drawn sliced, the borders that keep their size
// while the centre stretches. The SVG describes itself: its root element's `viewBox` gives the
// size and an optional `data-slice="left bottom right top"` attribute gives the borders.
// Sprites live for the whole process in one catalogue; a `const Sprite*` is stable.

#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
};

struct Sprite {
  std::string name;     // file stem under the asset folder, e.g. "tile_3"
  std::string path;     // the SVG file
  Vec2 size{100, 100};  // natural size in reference units
  SpriteBorder border;  // nine-slice borders in reference units
};

// Where FindSprite looks for `<name>.svg` (set once at start-up).
void SetAssetDirectory(std::string directory);
const std::string& AssetDirectory();
// The picture of that name, read from its SVG on first use; nullptr (with one warning on stderr
// per name) when the file is missing or unreadable.
const Sprite* FindSprite(std::string_view name);
// Registers a picture by hand (tests, or pictures made in code) and returns its stable entry.
const Sprite* RegisterSprite(std::string_view name, Vec2 size, SpriteBorder border = {});

}  // namespace platform
