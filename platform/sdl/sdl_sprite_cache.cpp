#include "platform/sdl/sdl_sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/sprite.h"

namespace platform::sdl {

namespace {

constexpr int kMaxRasterSide = 4096;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string SizedSvgText(const std::string& svg, int width, int height) {
  size_t open = svg.find("<svg");
  while (open != std::string::npos && open + 4 < svg.size() && !IsSpace(svg[open + 4]) && svg[open + 4] != '>')
    open = svg.find("<svg", open + 4);
  if (open == std::string::npos) return {};
  size_t pos = open + 4;
  std::string kept;
  // Walk the root's attributes, keeping all but the ones that fix its size or aspect.
  while (pos < svg.size()) {
    while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
    if (pos >= svg.size()) return {};
    if (svg[pos] == '>' || svg[pos] == '/') break;
    size_t nameStart = pos;
    while (pos < svg.size() && svg[pos] != '=' && !IsSpace(svg[pos]) && svg[pos] != '>') ++pos;
    std::string name = svg.substr(nameStart, pos - nameStart);
    while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
    std::string attribute = name;
    if (pos < svg.size() && svg[pos] == '=') {
      ++pos;
      while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
      if (pos >= svg.size()) return {};
      char quote = svg[pos];
      if (quote != '"' && quote != '\'') return {};
      size_t close = svg.find(quote, pos + 1);
      if (close == std::string::npos) return {};
      attribute = svg.substr(nameStart, close + 1 - nameStart);
      pos = close + 1;
    }
    if (name.empty()) return {};
    if (name != "width" && name != "height" && name != "preserveAspectRatio") kept += " " + attribute;
  }
  if (pos >= svg.size()) return {};
  std::string out = svg.substr(0, open + 4);
  out += kept;
  out += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" preserveAspectRatio=\"none\"";
  out += svg.substr(pos);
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
