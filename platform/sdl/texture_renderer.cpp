/*
 * Turns a draw list into SDL_RenderGeometry calls. Draw skips a list equal to the last one;
 * otherwise it clears the output and passes each valid command to DrawCommand, which finds the
 * texture, sets the clip and submits triangles. Textures live across frames in two maps, pictures
 * by serial and atlases by pixel size and boldness, and are made when a command first needs them.
 * The picture cache calls back through onDrop to have a texture freed, and DeviceLost empties both
 * maps so that the next Draw fills them again.
 */
#include "platform/sdl/texture_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/draw_list_quads.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/sdl_font_source.h"

namespace platform::sdl {

namespace {

// Texels of an atlas converted and uploaded at a time.
constexpr int kUploadTexels = 16 << 10;

// The GL renderer string of the context SDL's renderer made current, or "" (not GL).
std::string CurrentGlRenderer() {
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up at run time through SDL, so nothing here links against GL; a failed lookup or a null
  // string ends as "".
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

// The colour is premultiplied because the blend mode adds the source unscaled. SDL wants texture
// coordinates from 0 to 1: the atlas's scales bring u and v there, while pictures and plain fills
// pass 1.
SDL_Vertex VertexOf(const DrawVertex& d, float x, float y, float scaleU, float scaleV) {
  const Premultiplied c = Premultiply(d.color);
  return SDL_Vertex{SDL_FPoint{x, y}, SDL_Color{c.r, c.g, c.b, c.a}, SDL_FPoint{d.u * scaleU, d.v * scaleV}};
}

}  // namespace

std::unique_ptr<TextureRenderer> TextureRenderer::Create(SDL_Window* window, PictureCache& pictures, SdlFontSource* font,
                                                         std::string& why) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
    return nullptr;
  }
  // From here the object owns the renderer, so the early return below destroys it too.
  std::unique_ptr<TextureRenderer> made(new TextureRenderer(renderer, pictures, font));
  // Composing a custom blend mode reports no failure; setting it is what shows whether this
  // renderer supports it.
  if (SDL_SetRenderDrawBlendMode(renderer, made->_premultiplied) != 0) {
    why = "the renderer " + made->_driver + " cannot blend premultiplied pixels";
    return nullptr;
  }
  return made;
}

TextureRenderer::TextureRenderer(SDL_Renderer* renderer, PictureCache& pictures, SdlFontSource* font)
    : _renderer(renderer), _pictures(pictures), _font(font) {
  // Colour and alpha both become source + destination * (1 - source alpha). Premultiplied
  // half-white (128, 128, 128, 128) over white gives 128 + 127 = 255, over black 128.
  _premultiplied = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                              SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  SDL_RendererInfo info;
  // The flags tell what SDL granted, not what was asked for. If the query fails, the name stays
  // empty and PresentWaits answers false.
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    _driver = info.name ? info.name : "";
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  _glRenderer = CurrentGlRenderer();
  _pictures.onDrop = [this](const Picture& p) { Forget(p); };
}

TextureRenderer::~TextureRenderer() {
  // The callback holds `this` and the cache outlives this object, so it must be unhooked before
  // anything is freed.
  _pictures.onDrop = nullptr;
  for (auto& [serial, texture] : _pictureTextures) SDL_DestroyTexture(texture);
  for (auto& [key, atlas] : _atlases) SDL_DestroyTexture(atlas.texture);
  // Last, because SDL frees a renderer's remaining textures with it, and the loops above would
  // then hold dead pointers.
  SDL_DestroyRenderer(_renderer);
}

void TextureRenderer::PixelSize(int& width, int& height) const {
  width = height = 0;
  SDL_GetRendererOutputSize(_renderer, &width, &height);
}

void TextureRenderer::Forget(const Picture& picture) {
  auto it = _pictureTextures.find(picture.serial);
  if (it == _pictureTextures.end()) return;
  SDL_DestroyTexture(it->second);
  _pictureTextures.erase(it);
}

SDL_Texture* TextureRenderer::PictureTexture(const Sprite& sprite, int width, int height) {
  using PixelUse = PictureCache::PixelUse;
  // This lookup is only for the serial; pixels are asked for below, when no texture has that
  // serial.
  const Picture* picture = _pictures.Find(sprite, width, height, PixelUse::None);
  if (!picture) return nullptr;
  auto it = _pictureTextures.find(picture->serial);
  if (it != _pictureTextures.end()) return it->second;
  // No texture yet (or it was lost): made from the pixels, which the cache then lets go of.
  picture = _pictures.Find(sprite, width, height, PixelUse::Copy);
  if (!picture || !picture->pixels) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picture->width, picture->height);
  if (!texture) return nullptr;
  if (SDL_UpdateTexture(texture, nullptr, picture->pixels, picture->width * 4) != 0) {
    // A texture without its pixels never enters the map, so the next lookup tries again.
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, _premultiplied);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  // The map owns the texture from here. Copied comes last: only after a successful upload may the
  // cache let go of the pixels.
  _pictureTextures.emplace(picture->serial, texture);
  _pictures.Copied(sprite, width, height);
  return texture;
}

// Setting _whole makes the next Draw run even for an unchanged list, which is what brings the
// textures back.
void TextureRenderer::DeviceLost() {
  for (auto& [serial, texture] : _pictureTextures) SDL_DestroyTexture(texture);
  _pictureTextures.clear();
  for (auto& [key, atlas] : _atlases) SDL_DestroyTexture(atlas.texture);
  _atlases.clear();
  _whole = true;
}

SDL_Texture* TextureRenderer::AtlasTexture(int pixelSize, bool bold, float& scaleU, float& scaleV) {
  GlyphAtlas atlas;
  if (!_font || !_font->Atlas(pixelSize, bold, atlas)) return nullptr;
  // The first use of a size and weight inserts an empty state, whose null texture leads into the
  // creation below.
  AtlasTextureState& state = _atlases[{pixelSize, bold}];
  if (!state.texture || state.width != atlas.width || state.height != atlas.height) {
    if (state.texture) SDL_DestroyTexture(state.texture);
    // The reset also puts the version back to 0, so an atlas with any other version is uploaded
    // into the new texture.
    state = AtlasTextureState{};
    state.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, atlas.width, atlas.height);
    if (!state.texture) return nullptr;
    SDL_SetTextureBlendMode(state.texture, _premultiplied);
    SDL_SetTextureScaleMode(state.texture, SDL_ScaleModeLinear);
    state.width = atlas.width, state.height = atlas.height;
  }
  if (state.version != atlas.version) {
    // White glyphs, premultiplied: every channel is the alpha. A band of rows at a time through
    // a small buffer, so that no four-byte copy of the atlas stays behind.
    const int rows = std::max(1, kUploadTexels / atlas.width);
    // An atlas 512 wide gives 16384 / 512 = 32 rows, so a height of 100 goes up as bands of 32,
    // 32, 32 and 4. One wider than 16384 still moves a row at a time.
    _atlasPixels.resize(static_cast<size_t>(rows) * static_cast<size_t>(atlas.width));
    for (int top = 0; top < atlas.height; top += rows) {
      const int band = std::min(rows, atlas.height - top);
      const uint8_t* alpha = atlas.alpha + static_cast<size_t>(top) * static_cast<size_t>(atlas.width);
      // The multiplication copies the byte into all four channels: 0x80 becomes 0x80808080.
      for (size_t i = 0; i < static_cast<size_t>(band) * static_cast<size_t>(atlas.width); ++i) _atlasPixels[i] = alpha[i] * 0x01010101u;
      const SDL_Rect rect{0, top, atlas.width, band};
      SDL_UpdateTexture(state.texture, &rect, _atlasPixels.data(), atlas.width * 4);
    }
    state.version = atlas.version;
  }
  scaleU = atlas.scaleU, scaleV = atlas.scaleV;
  return state.texture;
}

void TextureRenderer::DrawCommand(const DrawList& list, const platform::DrawCommand& command) {
  SDL_Texture* texture = nullptr;
  float scaleU = 1.0f, scaleV = 1.0f;
  if (command.kind == DrawCommand::Kind::Picture) {
    // Without its texture the command is dropped, since SDL would fill the triangles with plain
    // colour given a null one.
    if (!command.sprite || !(texture = PictureTexture(*command.sprite, command.rasterWidth, command.rasterHeight))) return;
  } else if (command.kind == DrawCommand::Kind::Glyphs) {
    if (!(texture = AtlasTexture(command.fontPixelSize, command.bold, scaleU, scaleV))) return;
  }
  if (command.clipped) {
    const PixelBox c = CommandClip(command, 1 << 24, 1 << 24);
    if (c.Empty()) return;
    const SDL_Rect rect{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
    SDL_RenderSetClipRect(_renderer, &rect);
    _clipping = true;
  } else if (_clipping) {
    // SDL keeps the clip between calls, so an unclipped command must lift the one left by an
    // earlier command.
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipping = false;
  }
  _vertices.clear();
  const uint32_t* indices = list.indices.data() + command.firstIndex;
  // Whole triangles only: 8 indices count as 6.
  const uint32_t count = command.indexCount - command.indexCount % 3;
  for (uint32_t i = 0; i < count;) {
    UprightQuad quad;
    if (i + 6 <= count && FindUprightQuad(list, indices + i, quad)) {
      // On whole pixels, as the compositor draws them: sharp at their own size, no seams.
      const PixelBox p = quad.Pixels();
      for (int k = 0; k < 6; ++k) {
        const DrawVertex& d = list.vertices[indices[i + static_cast<uint32_t>(k)]];
        // Each corner goes to the pixel edge on its own side, while u and v stay, so the same part
        // of the texture covers the snapped box.
        _vertices.push_back(VertexOf(d, static_cast<float>(d.x == quad.x0 ? p.x0 : p.x1), static_cast<float>(d.y == quad.y0 ? p.y0 : p.y1), scaleU, scaleV));
      }
      i += 6;
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      const DrawVertex& d = list.vertices[indices[i + static_cast<uint32_t>(k)]];
      _vertices.push_back(VertexOf(d, d.x, d.y, scaleU, scaleV));
    }
    // Moving on by one triangle lets a quad that starts right after it still be found.
    i += 3;
  }
  // The indices are already resolved into _vertices, hence no index array.
  if (!_vertices.empty()) SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()), nullptr, 0);
}

bool TextureRenderer::Draw(const DrawList& list) {
  if (!_whole && list.SameAs(_last)) return false;
  _whole = false;
  // Prepare sees the whole list before DrawCommand looks up its first picture; EndFrame follows
  // the last.
  _pictures.Prepare(list);
  SDL_RenderSetClipRect(_renderer, nullptr);
  // DrawCommand lifts a clip only when _clipping is set, so the flag and SDL's state must start
  // out agreeing.
  _clipping = false;
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  // Commands without a texture blend by this mode; textures carry their own.
  SDL_SetRenderDrawBlendMode(_renderer, _premultiplied);
  for (const platform::DrawCommand& command : list.commands)
    if (command.indexCount >= 3 && CommandIsValid(list, command)) DrawCommand(list, command);
  if (_clipping) SDL_RenderSetClipRect(_renderer, nullptr);
  _clipping = false;
  _last = list;
  _pictures.EndFrame();
  if (_font) _font->EndFrame();
  return true;
}

bool TextureRenderer::ReadPixels(std::vector<uint32_t>& out, int& width, int& height) {
  PixelSize(width, height);
  if (width <= 0 || height <= 0) return false;
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) != 0) return false;
  // The copy is made opaque whatever alpha the target held: 0x00123456 becomes 0xFF123456.
  for (uint32_t& p : out) p |= 0xFF000000u;
  return true;
}

}  // namespace platform::sdl
