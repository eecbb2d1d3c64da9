/*
 * Finds the picture and font folders by probing the disk. FindAssetFolder joins each relative
 * folder to SDL's base path and stops at the first that passes HoldsGameFiles; FindFontFolder
 * tries the asset folder it is given before it reads the XDG folders. The probes report errors
 * through an error_code, so a folder that cannot be read counts as one without the files and does
 * not throw.
 */
#include "platform/sdl/sdl_install_layout.h"

#include <SDL.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform::sdl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFontFile = "Andika-Regular.ttf";

bool HoldsFont(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / kFontFile, ec);
}

bool HoldsGameFiles(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  if (HoldsFont(folder)) return true;
  // A plain ++ would throw when a step fails; increment(ec) ends the scan instead, and the folder
  // counts as holding nothing. The extension match is case-sensitive.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".svg") return true;
  return false;
}

std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string folder = base;
  SDL_free(base);
  return folder;
}

// The system's data folders, most important first, as the XDG base directory rules list them.
std::vector<fs::path> SystemDataFolders() {
  const char* listed = SDL_getenv("XDG_DATA_DIRS");
  std::string_view list = listed && *listed ? listed : "/usr/local/share:/usr/share";
  std::vector<fs::path> folders;
  // With "/a::b:/c" this gives /a and /c: the empty entry and the relative b are passed over.
  while (!list.empty()) {
    const size_t colon = list.find(':');
    std::string_view one = list.substr(0, colon);
    // Only absolute entries count; a relative one would depend on where the game was started.
    if (!one.empty() && one.front() == '/') folders.emplace_back(one);
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace

std::string AssetSearch::Failure() const {
  if (looked.empty()) return "the game's pictures were not found: the folder of its binary is unknown";
  std::string text = "the game's pictures were not found (looked in ";
  for (size_t i = 0; i < looked.size(); ++i) {
    // Two folders read 'a' and 'b'; three read 'a', 'b' and 'c'.
    if (i > 0) text += i + 1 == looked.size() ? " and " : ", ";
    text += "'" + looked[i] + "'";
  }
  return text + ")";
}

AssetSearch FindAssetFolder(const std::vector<std::string>& relativeFolders) {
  AssetSearch search;
  const std::string base = ExecutableFolder();
  // Folders taken from wherever the game happened to be started would be a guess.
  if (base.empty()) return search;
  for (const std::string& relative : relativeFolders) {
    std::error_code ec;
    // This folds any ".." even when the end of the path does not exist, so Failure names plain
    // paths. On an error the joined path is tried as it is.
    fs::path candidate = fs::weakly_canonical(fs::path(base) / relative, ec);
    if (ec) candidate = fs::path(base) / relative;
    search.looked.push_back(candidate.string());
    if (HoldsGameFiles(candidate)) {
      search.folder = candidate.string();
      break;
    }
  }
  return search;
}

std::string FindFontFolder(const std::string& assetFolder) {
  if (HoldsFont(assetFolder)) return assetFolder;
  for (const fs::path& data : SystemDataFolders()) {
    fs::path folder = data / "fonts" / "truetype" / "andika";
    if (HoldsFont(folder)) return folder.string();
  }
  return assetFolder;
}

}  // namespace platform::sdl
