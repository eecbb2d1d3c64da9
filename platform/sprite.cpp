/*
 * Keeps one process-wide catalogue of pictures, filled from SVG files on demand. FindSprite asks
 * the catalogue first, then the set of names that failed, and goes to the file only when neither
 * knows the name. ReadSvg finds the size and borders by plain text search in the root tag, without
 * an XML parser. RegisterSprite writes to the same catalogue, so a picture registered by hand is
 * found without a file.
 */
#include "platform/sprite.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/read_file.h"

namespace platform {

namespace {

#ifdef NUMBERPATH_ASSETS_DIR
constexpr const char* kDefaultAssets = NUMBERPATH_ASSETS_DIR;
#else
constexpr const char* kDefaultAssets = "assets";
#endif

// Sprites are held by pointer and entries are not erased, which keeps the addresses handed out
// stable. The std::less<> comparison lets a string_view be looked up without building a string.
struct Catalogue {
  std::string directory = kDefaultAssets;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  std::set<std::string, std::less<>> missing;
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

// The value of attribute `name` inside the root <svg ...> tag, or "" when it is not there.
std::string Attribute(const std::string& tag, const std::string& name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    // The name must start a word: looking for "width" in `stroke-width="2" width="64"` passes over
    // the first match, which follows a '-', and returns "64".
    const bool boundary = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' ||
                          tag[at - 1] == '\r';
    size_t p = at + name.size();
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
    if (boundary && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char quote = tag[p];
        const size_t close = tag.find(quote, p + 1);
        if (close != std::string::npos) return tag.substr(p + 1, close - p - 1);
      }
    }
    at += name.size();
  }
  return {};
}

// Whitespace- or comma-separated numbers.
std::vector<float> Numbers(const std::string& text) {
  std::vector<float> out;
  const char* p = text.c_str();
  while (*p) {
    while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (!*p) break;
    char* end = nullptr;
    const float v = std::strtof(p, &end);
    // Text that is not a number ends the list but keeps what was read, so "64px" gives {64}.
    // Without this stop the loop would never advance.
    if (end == p) break;
    out.push_back(v);
    p = end;
  }
  return out;
}

bool ReadSvg(const std::string& path, Sprite& sprite) {
  std::string text;
  if (ReadWholeFile(path, text) != ReadResult::Ok) return false;
  const size_t open = text.find("<svg");
  if (open == std::string::npos) return false;
  const size_t close = text.find('>', open);
  if (close == std::string::npos) return false;
  const std::string tag = text.substr(open, close - open);
  const std::vector<float> box = Numbers(Attribute(tag, "viewBox"));
  // A view box of "0 0 120 80" gives a size of 120 by 80; its origin is not used. Without a usable
  // box the width and height serve, and without those the Sprite keeps its default size and still
  // counts as read.
  if (box.size() == 4 && box[2] > 0 && box[3] > 0) {
    sprite.size = {box[2], box[3]};
  } else {
    const std::vector<float> w = Numbers(Attribute(tag, "width"));
    const std::vector<float> h = Numbers(Attribute(tag, "height"));
    if (!w.empty() && !h.empty() && w[0] > 0 && h[0] > 0) sprite.size = {w[0], h[0]};
  }
  const std::vector<float> slice = Numbers(Attribute(tag, "data-slice"));
  // The order is that of the fields of SpriteBorder. Any other count of numbers leaves the borders
  // at zero.
  if (slice.size() == 4) sprite.border = {slice[0], slice[1], slice[2], slice[3]};
  return true;
}

}  // namespace

// Affects later reads only: pictures already loaded and names already marked missing stay as they
// are.
void SetAssetDirectory(std::string directory) { TheCatalogue().directory = std::move(directory); }

const std::string& AssetDirectory() { return TheCatalogue().directory; }

const Sprite* FindSprite(std::string_view name) {
  Catalogue& cat = TheCatalogue();
  if (auto it = cat.sprites.find(name); it != cat.sprites.end()) return it->second.get();
  if (name.empty() || cat.missing.count(name)) return nullptr;
  auto sprite = std::make_unique<Sprite>();
  sprite->name = std::string(name);
  sprite->path = cat.directory + "/" + sprite->name + ".svg";
  if (!ReadSvg(sprite->path, *sprite)) {
    std::fprintf(stderr, "Picture '%s' not found or unreadable at %s\n", sprite->name.c_str(), sprite->path.c_str());
    // Remembering the failure spares later calls the file access and a repeated warning.
    cat.missing.insert(std::string(name));
    return nullptr;
  }
  // Taken before the move below, which leaves `sprite` null but does not move the Sprite itself.
  const Sprite* result = sprite.get();
  cat.sprites.emplace(sprite->name, std::move(sprite));
  return result;
}

// A picture loaded from a file before keeps its path and takes the new size and border; a new
// entry has an empty path.
const Sprite* RegisterSprite(std::string_view name, Vec2 size, SpriteBorder border) {
  Catalogue& cat = TheCatalogue();
  cat.missing.erase(std::string(name));
  auto it = cat.sprites.find(name);
  if (it == cat.sprites.end()) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = std::string(name);
    it = cat.sprites.emplace(sprite->name, std::move(sprite)).first;
  }
  // The entry is updated in place so that pointers handed out before stay valid.
  it->second->size = size;
  it->second->border = border;
  return it->second.get();
}

}  // namespace platform
