#pragma once
// Where the game's files lie beside its executable: the pictures in an installed tree
// (<prefix>/bin next to <prefix>/share/numberpath) or in the build folder (<build>/app next to
// <build>/assets), and the font, which an installed game takes from the system's fonts.

#include <string>
#include <vector>

namespace platform::sdl {

struct AssetSearch {
  std::string folder;               // the folder found, "" when none was
  std::vector<std::string> looked;  // every folder tried, in order

  // One line naming every folder tried, for when none was found.
  std::string Failure() const;
};

// The first of `relativeFolders`, each taken from the executable's folder, that holds the game's
// pictures (an .svg) or its font.
AssetSearch FindAssetFolder(const std::vector<std::string>& relativeFolders);

// The folder that holds Andika-Regular.ttf: `assetFolder` when the font lies there, else the first
// `fonts/truetype/andika` of the system's data folders (XDG_DATA_DIRS, by default /usr/local/share
// and /usr/share), where the font package puts it; `assetFolder` when none holds it.
std::string FindFontFolder(const std::string& assetFolder);

}  // namespace platform::sdl
