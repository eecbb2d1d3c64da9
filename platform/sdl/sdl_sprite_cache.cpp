#include "platform/sdl/sdl_sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/log.h"
#include "platform/sprite.h"

namespace platform::sdl {

namespace {

constexpr int kMaxRasterSide = 4096;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

namespace {

struct Attribute {
  std::string name;
  std::string value;  // without its quotes
  char quote = '"';
};

// Reads the attributes of the tag whose name ends at `pos`; leaves `pos` on its closing '>' or
// '/'. False when the tag is cut short or malformed.
bool ReadAttributes(const std::string& svg, size_t& pos, std::vector<Attribute>& out) {
  out.clear();
  while (pos < svg.size()) {
    while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
    if (pos >= svg.size()) return false;
    if (svg[pos] == '>' || svg[pos] == '/') return true;
    size_t nameStart = pos;
    while (pos < svg.size() && svg[pos] != '=' && !IsSpace(svg[pos]) && svg[pos] != '>' && svg[pos] != '/') ++pos;
    Attribute attribute;
    attribute.name = svg.substr(nameStart, pos - nameStart);
    if (attribute.name.empty()) return false;
    while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
    if (pos < svg.size() && svg[pos] == '=') {
      ++pos;
      while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
      if (pos >= svg.size()) return false;
      attribute.quote = svg[pos];
      if (attribute.quote != '"' && attribute.quote != '\'') return false;
      size_t close = svg.find(attribute.quote, pos + 1);
      if (close == std::string::npos) return false;
      attribute.value = svg.substr(pos + 1, close - pos - 1);
      pos = close + 1;
    }
    out.push_back(std::move(attribute));
  }
  return false;
}

std::string WriteAttributes(const std::vector<Attribute>& attributes) {
  std::string out;
  for (const Attribute& a : attributes) out += " " + a.name + "=" + a.quote + a.value + a.quote;
  return out;
}

// Finds the next start tag `<name` (followed by a space, '>' or '/') from `from`.
size_t FindTag(const std::string& svg, const std::string& name, size_t from) {
  const std::string open = "<" + name;
  for (size_t at = svg.find(open, from); at != std::string::npos; at = svg.find(open, at + 1)) {
    size_t end = at + open.size();
    if (end < svg.size() && (IsSpace(svg[end]) || svg[end] == '>' || svg[end] == '/')) return at;
  }
  return std::string::npos;
}

// A plain number ("0", "0.5", "1") as a percentage ("0%", "50%", "100%"); "" when it is not one.
std::string AsPercent(const std::string& value) {
  if (value.empty()) return {};
  for (char c : value)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+')) return {};
  char* end = nullptr;
  double v = std::strtod(value.c_str(), &end);
  if (!end || *end != '\0') return {};
  char text[32];
  std::snprintf(text, sizeof text, "%g%%", v * 100.0);
  return text;
}

// The rasteriser reads plain gradient coordinates as user units even where they are fractions
// of the shape's box (the default), so a top-to-bottom gradient would end after one pixel. Written
// as percentages they mean the same and come out right.
bool FixGradientFractions(std::string& svg) {
  static const char* const kGradients[] = {"linearGradient", "radialGradient"};
  static const char* const kCoordinates[] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
  for (const char* gradient : kGradients) {
    for (size_t at = FindTag(svg, gradient, 0); at != std::string::npos; at = FindTag(svg, gradient, at + 1)) {
      size_t pos = at + 1 + std::strlen(gradient);
      std::vector<Attribute> attributes;
      if (!ReadAttributes(svg, pos, attributes)) return false;
      bool userSpace = false;
      for (const Attribute& a : attributes) userSpace = userSpace || (a.name == "gradientUnits" && a.value == "userSpaceOnUse");
      if (userSpace) continue;
      bool changed = false;
      for (Attribute& a : attributes)
        for (const char* coordinate : kCoordinates)
          if (a.name == coordinate) {
            std::string percent = AsPercent(a.value);
            if (!percent.empty()) a.value = percent, changed = true;
          }
      if (!changed) continue;
      const size_t nameEnd = at + 1 + std::strlen(gradient);
      svg = svg.substr(0, nameEnd) + WriteAttributes(attributes) + svg.substr(pos);
    }
  }
  return true;
}

}  // namespace

std::string SizedSvgText(const std::string& svg, int width, int height) {
  size_t open = FindTag(svg, "svg", 0);
  if (open == std::string::npos) return {};
  size_t pos = open + 4;
  std::vector<Attribute> attributes;
  if (!ReadAttributes(svg, pos, attributes)) return {};
  // Keep all but what fixes the root's size or aspect, then ask for the pixel size, stretched.
  std::vector<Attribute> kept;
  for (Attribute& a : attributes)
    if (a.name != "width" && a.name != "height" && a.name != "preserveAspectRatio") kept.push_back(std::move(a));
  kept.push_back({"width", std::to_string(width), '"'});
  kept.push_back({"height", std::to_string(height), '"'});
  kept.push_back({"preserveAspectRatio", "none", '"'});
  std::string out = svg.substr(0, open + 4) + WriteAttributes(kept) + svg.substr(pos);
  if (!FixGradientFractions(out)) return {};
  return out;
}

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, Log* log, size_t budgetBytes)
    : _renderer(renderer), _log(log), _budget(budgetBytes) {}

SdlSpriteCache::~SdlSpriteCache() {
  for (auto& [key, entry] : _entries)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

const std::string* SdlSpriteCache::SvgText(const Sprite& sprite) {
  auto it = _svgText.find(&sprite);
  if (it != _svgText.end()) return &it->second;
  std::ifstream in(sprite.path, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream text;
  text << in.rdbuf();
  return &_svgText.emplace(&sprite, text.str()).first->second;
}

SDL_Texture* SdlSpriteCache::Rasterise(const Sprite& sprite, int width, int height) {
  auto warn = [&](const std::string& why) {
    if (_warned.insert(&sprite).second && _log) _log->Warning("Picture '" + sprite.name + "' cannot be drawn: " + why);
  };
  const std::string* svg = SvgText(sprite);
  if (!svg) {
    warn("cannot read " + sprite.path);
    return nullptr;
  }
  std::string sized = SizedSvgText(*svg, width, height);
  if (sized.empty()) {
    warn("no <svg> root element in " + sprite.path);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    warn(std::string("the SVG does not rasterise (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
  SDL_FreeSurface(surface);
  if (!texture) {
    warn(std::string("no texture (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_Texture* SdlSpriteCache::Texture(const Sprite& sprite, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Beyond what any renderer takes, the picture is rasterised smaller and stretched.
  if (width > kMaxRasterSide) width = kMaxRasterSide;
  if (height > kMaxRasterSide) height = kMaxRasterSide;
  Key key{&sprite, width, height};
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    Entry entry;
    entry.texture = Rasterise(sprite, width, height);
    entry.bytes = entry.texture ? static_cast<size_t>(width) * height * 4 : 0;
    _bytes += entry.bytes;
    _lru.push_front(key);
    entry.lru = _lru.begin();
    it = _entries.emplace(key, entry).first;
  } else if (it->second.lru != _lru.begin()) {
    _lru.splice(_lru.begin(), _lru, it->second.lru);
  }
  it->second.lastFrame = _frame;
  return it->second.texture;
}

void SdlSpriteCache::EndFrame() {
  while (_bytes > _budget && !_lru.empty()) {
    auto it = _entries.find(_lru.back());
    if (it->second.lastFrame == _frame) break;  // everything left was drawn this frame
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    _bytes -= it->second.bytes;
    _lru.pop_back();
    _entries.erase(it);
  }
  ++_frame;
}

}  // namespace platform::sdl
