#include "platform/sdl/sdl_draw_list_renderer.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <cstring>

#include "platform/sdl/flat_lines.h"
#include "platform/sdl/run_picture.h"
#include "platform/sdl/sdl_font_source.h"
#include "platform/sdl/sdl_renderer_kind.h"
#include "platform/sprite.h"

namespace platform::sdl {

namespace {

// The software renderer misreads textures under very large triangles (it crashes near a full
// screen); textured triangles wider or taller than this are cut into smaller ones there.
constexpr float kSoftwareTriangleLimit = 512.0f;

Uint8 Channel(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SDL_Color ToSdl(const Color& c) { return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// A texel (0xAARRGGBB) tinted as a copy tints it: each channel times the tint's, over 255.
SDL_Color Tinted(uint32_t argb, const SDL_Color& tint) {
  return SDL_Color{static_cast<Uint8>(((argb >> 16) & 0xFF) * tint.r / 255), static_cast<Uint8>(((argb >> 8) & 0xFF) * tint.g / 255),
                   static_cast<Uint8>((argb & 0xFF) * tint.b / 255), static_cast<Uint8>(((argb >> 24) & 0xFF) * tint.a / 255)};
}

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  SDL_Vertex m;
  m.position = SDL_FPoint{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
  m.tex_coord = SDL_FPoint{(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
  m.color = SDL_Color{static_cast<Uint8>((a.color.r + b.color.r + 1) / 2), static_cast<Uint8>((a.color.g + b.color.g + 1) / 2),
                      static_cast<Uint8>((a.color.b + b.color.b + 1) / 2), static_cast<Uint8>((a.color.a + b.color.a + 1) / 2)};
  return m;
}

float DistanceSquared(const SDL_Vertex& a, const SDL_Vertex& b) {
  float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
  return dx * dx + dy * dy;
}

// Splits the triangle at the middle of its longest edge until it fits the limit.
void AppendSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth, std::vector<SDL_Vertex>& out) {
  float minX = std::fmin(a.position.x, std::fmin(b.position.x, c.position.x));
  float maxX = std::fmax(a.position.x, std::fmax(b.position.x, c.position.x));
  float minY = std::fmin(a.position.y, std::fmin(b.position.y, c.position.y));
  float maxY = std::fmax(a.position.y, std::fmax(b.position.y, c.position.y));
  if (depth >= 12 || (maxX - minX <= kSoftwareTriangleLimit && maxY - minY <= kSoftwareTriangleLimit)) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    return;
  }
  float ab = DistanceSquared(a, b), bc = DistanceSquared(b, c), ca = DistanceSquared(c, a);
  if (ab >= bc && ab >= ca) {
    SDL_Vertex m = Midpoint(a, b);
    AppendSplit(a, m, c, depth + 1, out);
    AppendSplit(m, b, c, depth + 1, out);
  } else if (bc >= ca) {
    SDL_Vertex m = Midpoint(b, c);
    AppendSplit(a, b, m, depth + 1, out);
    AppendSplit(a, m, c, depth + 1, out);
  } else {
    SDL_Vertex m = Midpoint(c, a);
    AppendSplit(a, b, m, depth + 1, out);
    AppendSplit(m, b, c, depth + 1, out);
  }
}

}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer, SdlFontSource* font, Log* log, SDL_Surface* surface)
    : _renderer(renderer), _font(font), _sprites(renderer, log), _text(renderer), _surface(surface) {
  _software = IsSoftwareRenderer(renderer);
  // The software renderer's pixels are 32-bit ARGB or XRGB: pictures are blended into them here,
  // from spans of the pixels that show, rather than through textures.
  if (_software) {
    uint32_t format = SDL_PIXELFORMAT_UNKNOWN;
    if (_surface) format = _surface->format->format;
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer)) format = SDL_GetWindowPixelFormat(window);
    _direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  }
  _sprites.KeepSpans(_direct);
  _text.KeepSpans(_direct);
}

void SdlDrawListRenderer::FindTarget() {
  _target = DirectTarget{};
  if (!_direct) return;
  // The window's surface is the one its software renderer draws into (made again on a resize,
  // when the renderer is next used: after the clear).
  SDL_Surface* s = _surface;
  if (!s)
    if (SDL_Window* window = SDL_RenderGetWindow(_renderer)) s = SDL_GetWindowSurface(window);
  int w = 0, h = 0;
  if (!s || SDL_MUSTLOCK(s) || !s->pixels || s->pitch % 4 != 0 || SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 ||
      w != s->w || h != s->h)
    return;
  const uint32_t format = s->format->format;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return;
  _target = DirectTarget{static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h, format == SDL_PIXELFORMAT_ARGB8888};
}

void SdlDrawListRenderer::SetClip(const SDL_Rect* rect) {
  SDL_RenderSetClipRect(_renderer, rect);
  _clip = rect ? PixelRect{rect->x, rect->y, rect->w, rect->h} : PixelRect{0, 0, _target.width, _target.height};
}

void SdlDrawListRenderer::DrawDirect(const DirectSource& direct, const SDL_Rect& src, int x, int y, const SDL_Color& tint) {
  SDL_RenderFlush(_renderer);  // what the renderer has queued lies under the picture
  const PixelRect from{src.x, src.y, src.w, src.h};
  const Tint t{tint.r, tint.g, tint.b, tint.a};
  if (direct.spans) direct.spans->Draw(_target, _clip, x, y, from, t);
  else if (direct.glyphs)
    DrawCoverage(_target, _clip, x, y, direct.glyphs->alpha, direct.glyphs->width, direct.glyphs->height, direct.glyphs->width,
                 from, t);
}

SdlDrawListRenderer::~SdlDrawListRenderer() {
  if (_font) _font->ReleaseTextures();
}

namespace {

struct RectShape {
  float x0, y0, x1, y1;  // window pixels
  float u0, u1, v0, v1;  // texture coordinates at the left, right, top and bottom edges
};

// Two triangles make an upright rectangle when every vertex is a corner, the texture coordinates
// follow the axes, the colour is one, and each triangle leaves out one of two opposite corners.
bool ShapeOf(const DrawVertex* const v[6], RectShape& r) {
  r.x0 = r.x1 = v[0]->x;
  r.y0 = r.y1 = v[0]->y;
  for (int i = 1; i < 6; ++i) {
    r.x0 = std::fmin(r.x0, v[i]->x);
    r.x1 = std::fmax(r.x1, v[i]->x);
    r.y0 = std::fmin(r.y0, v[i]->y);
    r.y1 = std::fmax(r.y1, v[i]->y);
  }
  bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false;
  for (int i = 0; i < 6; ++i) {
    const DrawVertex& p = *v[i];
    if (!(p.color == v[0]->color)) return false;
    bool left = p.x == r.x0, right = p.x == r.x1, top = p.y == r.y0, bottom = p.y == r.y1;
    if (!(left || right) || !(top || bottom)) return false;
    if (left) {
      if (haveU0 && p.u != r.u0) return false;
      r.u0 = p.u, haveU0 = true;
    }
    if (right) {
      if (haveU1 && p.u != r.u1) return false;
      r.u1 = p.u, haveU1 = true;
    }
    if (top) {
      if (haveV0 && p.v != r.v0) return false;
      r.v0 = p.v, haveV0 = true;
    }
    if (bottom) {
      if (haveV1 && p.v != r.v1) return false;
      r.v1 = p.v, haveV1 = true;
    }
  }
  if (!(r.x1 > r.x0) || !(r.y1 > r.y0)) return false;
  auto missing = [&](int first) {
    unsigned seen = 0;
    for (int i = first; i < first + 3; ++i) seen |= 1u << ((v[i]->x == r.x1 ? 1 : 0) + (v[i]->y == r.y1 ? 2 : 0));
    if (__builtin_popcount(seen) != 3) return -1;
    return __builtin_ctz(~seen & 15u);
  };
  int m0 = missing(0), m1 = missing(3);
  return m0 >= 0 && m1 >= 0 && (m0 ^ m1) == 3;
}

// Whether the part `src` of a picture's texture, stretched to `dst`, looks the same with the
// nearest texel as with filtering: the edges and centre of a nine-sliced picture are drawn not to
// change along the way they stretch. Filtering is dear on the software renderer (a blended copy
// goes through two scratch surfaces), and the centre of a card is most of its pixels.
bool NearestIsExact(const Sprite* sprite, const SDL_Rect& src, const SDL_FRect& dst, int tw, int th) {
  if (!sprite || !(sprite->size.x > 0) || !(sprite->size.y > 0)) return false;
  const SpriteBorder& b = sprite->border;
  if (!(b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)) return false;
  const float sx = static_cast<float>(tw) / sprite->size.x, sy = static_cast<float>(th) / sprite->size.y;
  // The stretching middle of the texture, a texel of slack for rounding on each side.
  const int left = static_cast<int>(std::floor(b.left * sx)) - 1, right = tw - static_cast<int>(std::floor(b.right * sx)) + 1;
  const int top = static_cast<int>(std::floor(b.top * sy)) - 1, bottom = th - static_cast<int>(std::floor(b.bottom * sy)) + 1;
  const bool stretchX = static_cast<float>(src.w) != dst.w, stretchY = static_cast<float>(src.h) != dst.h;
  if (stretchX && (src.x < left || src.x + src.w > right)) return false;
  if (stretchY && (src.y < top || src.y + src.h > bottom)) return false;
  return true;
}

}  // namespace

bool SdlDrawListRenderer::DrawAsRect(const DrawList& list, const uint32_t* six, SDL_Texture* texture,
                                     const DirectSource& direct, float scaleU, float scaleV, const Sprite* sprite) {
  const DrawVertex* v[6];
  for (int i = 0; i < 6; ++i) v[i] = &list.vertices[six[i]];
  RectShape r{};
  if (!ShapeOf(v, r)) return false;
  FlushTriangles(texture);

  // Edges on whole pixels: the slices of a nine-slice share their edges and so meet without a
  // seam (renderers cut a fractional rectangle's position and size apart), and texels stay sharp.
  const float x0 = std::round(r.x0), y0 = std::round(r.y0);
  const SDL_FRect exactDst{x0, y0, std::round(r.x1) - x0, std::round(r.y1) - y0};
  if (exactDst.w <= 0 || exactDst.h <= 0) return true;
  const SDL_Color color = ToSdl(v[0]->color);
  if (color.a == 0) return true;  // nothing shows (a clear hit area, a faded-out piece)
  if (!texture && !direct && _target.pixels && color.a != 255) {
    // See-through (a dimmed backdrop): blended here, several times faster than the renderer does.
    SDL_RenderFlush(_renderer);
    DrawSolid(_target, _clip, PixelRect{static_cast<int>(exactDst.x), static_cast<int>(exactDst.y), static_cast<int>(exactDst.w),
                                        static_cast<int>(exactDst.h)},
              Tint{color.r, color.g, color.b, color.a});
    return true;
  }
  if (!texture && !direct) {
    // Opaque, a plain fill: blending one costs the software renderer many times more.
    SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(_renderer, &exactDst);
    return true;
  }
  int tw = 1, th = 1;
  if (direct.spans) tw = direct.spans->Width(), th = direct.spans->Height();
  else if (direct.glyphs) tw = direct.glyphs->width, th = direct.glyphs->height;
  else SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  float su0 = r.u0 * scaleU * static_cast<float>(tw), su1 = r.u1 * scaleU * static_cast<float>(tw);
  float sv0 = r.v0 * scaleV * static_cast<float>(th), sv1 = r.v1 * scaleV * static_cast<float>(th);
  int flip = SDL_FLIP_NONE;
  if (su0 > su1) {
    std::swap(su0, su1);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (sv0 > sv1) {
    std::swap(sv0, sv1);
    flip |= SDL_FLIP_VERTICAL;
  }
  SDL_Rect src{static_cast<int>(std::lround(su0)), static_cast<int>(std::lround(sv0)), 0, 0};
  src.w = static_cast<int>(std::lround(su1)) - src.x;
  src.h = static_cast<int>(std::lround(sv1)) - src.y;
  if (src.w <= 0 || src.h <= 0) return true;  // a slice thinner than a texel shows nothing
  // A whole picture is rasterised at its rounded size, and its edges rounded on their own can
  // come out a pixel wider or taller: stretching it by that pixel would blur it and, on the
  // software renderer, cost a filtered pass through scratch surfaces. It is drawn texel for pixel.
  SDL_FRect dst = exactDst;
  if (src.x == 0 && src.y == 0 && src.w == tw && src.h == th && std::fabs(dst.w - static_cast<float>(tw)) <= 1.0f &&
      std::fabs(dst.h - static_cast<float>(th)) <= 1.0f) {
    dst.w = static_cast<float>(tw);
    dst.h = static_cast<float>(th);
  }
  if (direct) {
    if (flip != SDL_FLIP_NONE || !_target.pixels) return false;
    if (dst.w == static_cast<float>(src.w) && dst.h == static_cast<float>(src.h)) {
      DrawDirect(direct, src, static_cast<int>(dst.x), static_cast<int>(dst.y), color);
      return true;
    }
    return direct.spans && NearestIsExact(sprite, src, dst, tw, th) && DrawFlat(direct.spans, src, dst, color);
  }
  // Texel for pixel, the filter does not matter (and changing it would flush the queue).
  if (dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h))
    UseScaleMode(texture, NearestIsExact(sprite, src, dst, tw, th) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (_software && flip == SDL_FLIP_NONE && DrawFlat(texture, src, dst, color)) return true;
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  // An opaque picture at full alpha (a backdrop) is a plain copy, much cheaper than a blend.
  SDL_SetTextureBlendMode(texture, color.a == 255 && _sprites.IsOpaque(texture) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // The software renderer turns every flipped or rotated copy into a scratch surface and a
  // rotation pass; most rectangles are neither, and a plain copy is a direct (scaled) blit.
  if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(_renderer, texture, &src, &dst);
  else SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  return true;
}

bool SdlDrawListRenderer::PlaceRuns(const DrawList& list, const uint32_t* six, const RunPicture& runs, int& x0, int& y0,
                                    SDL_Color& tint) {
  const DrawVertex* v[6];
  for (int i = 0; i < 6; ++i) v[i] = &list.vertices[six[i]];
  RectShape r{};
  if (!ShapeOf(v, r)) return false;
  // The whole picture, the right way round, texel for pixel (a pixel either way from rounding).
  if (r.u0 != 0.0f || r.v0 != 0.0f || r.u1 != 1.0f || r.v1 != 1.0f) return false;
  x0 = static_cast<int>(std::round(r.x0)), y0 = static_cast<int>(std::round(r.y0));
  const int w = static_cast<int>(std::round(r.x1)) - x0, h = static_cast<int>(std::round(r.y1)) - y0;
  if (std::abs(w - runs.Width()) > 1 || std::abs(h - runs.Height()) > 1) return false;
  tint = ToSdl(v[0]->color);
  return true;
}

bool SdlDrawListRenderer::CoversTarget(const DrawList& list) {
  if (list.commands.empty()) return false;
  const DrawCommand& first = list.commands.front();
  if (first.kind != DrawCommand::Kind::Picture || !first.sprite || first.clipped || first.indexCount != 6 ||
      static_cast<size_t>(first.firstIndex) + 6 > list.indices.size())
    return false;
  const uint32_t* six = list.indices.data() + first.firstIndex;
  for (int i = 0; i < 6; ++i)
    if (six[i] >= list.vertices.size()) return false;
  const RunPicture* runs = _sprites.Runs(*first.sprite, first.rasterWidth, first.rasterHeight);
  int x0 = 0, y0 = 0, w = 0, h = 0;
  SDL_Color tint{};
  if (!runs || !PlaceRuns(list, six, *runs, x0, y0, tint) || tint.a != 255 || SDL_GetRendererOutputSize(_renderer, &w, &h) != 0)
    return false;
  return x0 <= 0 && y0 <= 0 && x0 + runs->Width() >= w && y0 + runs->Height() >= h;
}

bool SdlDrawListRenderer::DrawRuns(const DrawList& list, const uint32_t* six, RunPicture& runs) {
  int x0 = 0, y0 = 0;
  SDL_Color tint{};
  if (!PlaceRuns(list, six, runs, x0, y0, tint)) return false;
  // No triangles wait here: a picture drawn from runs has had none.
  if (tint.a == 0) return true;
  SDL_SetRenderDrawBlendMode(_renderer, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const std::vector<SDL_Rect>& rects = runs.Rects();
  const SDL_Rect* placed = rects.data();
  if (x0 != 0 || y0 != 0) {
    _rects.resize(rects.size());
    for (size_t i = 0; i < rects.size(); ++i) _rects[i] = SDL_Rect{x0 + rects[i].x, y0 + rects[i].y, rects[i].w, rects[i].h};
    placed = _rects.data();
  }
  // Each colour once, with all its rectangles in one call.
  for (const RunPicture::ColourGroup& group : runs.Groups()) {
    const SDL_Color c = Tinted(group.argb, tint);  // the runs are opaque: the tint's alpha
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, tint.a);
    SDL_RenderFillRects(_renderer, placed + group.first, static_cast<int>(group.count));
  }
  return true;
}

bool SdlDrawListRenderer::DrawAsRaster(const DrawList& list, const DrawCommand& command, const uint32_t* indices) {
  const uint32_t count = command.indexCount;
  if (count < 3 || count % 3 != 0) return false;
  // One colour, and some glyph not upright: only such text is dear to draw.
  const DrawVertex& first = list.vertices[indices[0]];
  bool upright = count % 6 == 0;
  for (uint32_t i = 0; upright && i < count; i += 6) {
    const DrawVertex* six[6];
    for (int k = 0; k < 6; ++k) six[k] = &list.vertices[indices[i + static_cast<uint32_t>(k)]];
    RectShape r{};
    upright = ShapeOf(six, r);
  }
  if (upright) return false;
  float x0 = std::round(first.x), y0 = std::round(first.y), x1 = x0, y1 = y0;
  for (uint32_t i = 0; i < count; ++i) {
    const DrawVertex& d = list.vertices[indices[i]];
    if (!(d.color == first.color)) return false;
    x0 = std::fmin(x0, std::round(d.x)), x1 = std::fmax(x1, std::round(d.x));
    y0 = std::fmin(y0, std::round(d.y)), y1 = std::fmax(y1, std::round(d.y));
  }
  if (!(x1 - x0 >= 1.0f && y1 - y0 >= 1.0f && x1 - x0 <= 4096.0f && y1 - y0 <= 4096.0f)) return false;
  const int x = static_cast<int>(x0), y = static_cast<int>(y0), w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
  // The look: the atlas's glyphs, the colour, and every vertex where it lies within the label.
  uint64_t key = _font->AtlasSignature(command.fontPixelSize, command.bold);
  auto mix = [&key](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i, bits >>= 8) key = (key ^ (bits & 0xFFu)) * 1099511628211ull;
  };
  for (float v : {first.color.r, first.color.g, first.color.b, first.color.a}) mix(v);
  for (uint32_t i = 0; i < count; ++i) {
    const DrawVertex& d = list.vertices[indices[i]];
    mix(std::round(d.x) - x0);
    mix(std::round(d.y) - y0);
    mix(d.u);
    mix(d.v);
  }
  bool worthMaking = false;
  TextRaster raster = _text.Find(key, w, h, worthMaking);
  if (!raster && worthMaking) raster = MakeRaster(list, command, indices, key, x, y, w, h);
  if (raster.spans) {
    if (!_target.pixels) return false;
    DrawDirect(DirectSource{raster.spans, nullptr}, SDL_Rect{0, 0, w, h}, x, y, SDL_Color{255, 255, 255, 255});
    return true;
  }
  if (!raster.texture) return false;
  const SDL_Rect dst{x, y, w, h};
  SDL_RenderCopy(_renderer, raster.texture, nullptr, &dst);
  return true;
}

TextRaster SdlDrawListRenderer::MakeRaster(const DrawList& list, const DrawCommand& command, const uint32_t* indices,
                                             uint64_t key, int x, int y, int w, int h) {
  float scaleU = 1.0f, scaleV = 1.0f;
  SDL_Texture* atlas = _font->AtlasTexture(_renderer, command.fontPixelSize, command.bold, scaleU, scaleV);
  if (!atlas) return {};
  SDL_Texture* target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return {};
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(_renderer);
  if (clipped) SDL_RenderGetClipRect(_renderer, &clip);
  // The label alone, onto transparent pixels, as it would be drawn in place.
  SDL_SetRenderTarget(_renderer, target);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderClear(_renderer);
  int aw = 1, ah = 1;
  SDL_QueryTexture(atlas, nullptr, nullptr, &aw, &ah);
  const float uMin = 0.5f / static_cast<float>(aw), uMax = 1.0f - uMin;
  const float vMin = 0.5f / static_cast<float>(ah), vMax = 1.0f - vMin;
  for (uint32_t i = 0; i + 3 <= command.indexCount; i += 3) {
    SDL_Vertex tri[3];
    for (int k = 0; k < 3; ++k) {
      const DrawVertex& d = list.vertices[indices[i + static_cast<uint32_t>(k)]];
      const float u = d.u * scaleU, t = d.v * scaleV;
      tri[k].position = SDL_FPoint{std::round(d.x) - static_cast<float>(x), std::round(d.y) - static_cast<float>(y)};
      tri[k].color = ToSdl(d.color);
      tri[k].tex_coord = SDL_FPoint{u < uMin ? uMin : (u > uMax ? uMax : u), t < vMin ? vMin : (t > vMax ? vMax : t)};
    }
    AppendSplit(tri[0], tri[1], tri[2], 0, _triangles);
  }
  FlushTriangles(atlas);
  std::vector<uint32_t> drawn(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  const bool read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, drawn.data(), w * 4) == 0;
  SDL_SetRenderTarget(_renderer, nullptr);
  SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
  SDL_DestroyTexture(target);
  if (!read) return {};
  const SDL_Color c = ToSdl(list.vertices[indices[0]].color);
  return _text.Make(key, w, h, drawn, (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b);
}

bool SdlDrawListRenderer::DrawFlat(const void* picture, const SDL_Rect& src, const SDL_FRect& dst, const SDL_Color& tint) {
  const FlatLines* flat = _sprites.Flat(picture);
  if (!flat) return false;
  _fills.clear();
  const PixelRect from{src.x, src.y, src.w, src.h};
  const PixelRect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  if (!FlatFills(*flat, from, to, _fills)) return false;
  for (const FlatFill& fill : _fills) {
    const SDL_Color c = Tinted(fill.argb, tint);
    if (c.a == 0) continue;
    if (c.a != 255 && _target.pixels) {
      SDL_RenderFlush(_renderer);
      DrawSolid(_target, _clip, fill.rect, Tint{c.r, c.g, c.b, c.a});
      continue;
    }
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    const SDL_Rect rect{fill.rect.x, fill.rect.y, fill.rect.w, fill.rect.h};
    SDL_RenderFillRect(_renderer, &rect);
  }
  return true;
}

void SdlDrawListRenderer::UseScaleMode(SDL_Texture* texture, int mode) {
  SDL_ScaleMode current = SDL_ScaleModeLinear;
  if (SDL_GetTextureScaleMode(texture, &current) == 0 && current == static_cast<SDL_ScaleMode>(mode)) return;
  SDL_RenderFlush(_renderer);
  SDL_SetTextureScaleMode(texture, static_cast<SDL_ScaleMode>(mode));
}

void SdlDrawListRenderer::FlushTriangles(SDL_Texture* texture) {
  if (_triangles.empty()) return;
  if (texture) {
    UseScaleMode(texture, SDL_ScaleModeLinear);
    // Colours come with the vertices here; the rectangles' modulation must not linger.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(_renderer, texture, _triangles.data(), static_cast<int>(_triangles.size()), nullptr, 0);
  _triangles.clear();
}

void SdlDrawListRenderer::Draw(const DrawList& list) {
  _sprites.Prepare(list);
  SDL_RenderSetClipRect(_renderer, nullptr);
  // A backdrop of runs over the whole window paints every pixel: clearing first would write
  // them all twice.
  if (!CoversTarget(list)) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
  }
  FindTarget();
  _clip = PixelRect{0, 0, _target.width, _target.height};

  const size_t vertexCount = list.vertices.size();
  bool clipping = false;
  for (const DrawCommand& command : list.commands) {
    if (command.indexCount == 0) continue;
    if (static_cast<size_t>(command.firstIndex) + command.indexCount > list.indices.size()) continue;
    const uint32_t* indices = list.indices.data() + command.firstIndex;
    bool valid = true;
    for (uint32_t i = 0; i < command.indexCount; ++i) valid = valid && indices[i] < vertexCount;
    if (!valid) continue;
    if (command.clipped) {
      // Whole pixels that cover the clip rectangle; an empty clip hides the command.
      int x0 = static_cast<int>(std::floor(command.clip.x));
      int y0 = static_cast<int>(std::floor(command.clip.y));
      int x1 = static_cast<int>(std::ceil(command.clip.x + command.clip.width));
      int y1 = static_cast<int>(std::ceil(command.clip.y + command.clip.height));
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
      SetClip(&rect);
      clipping = true;
    } else if (clipping) {
      SetClip(nullptr);
      clipping = false;
    }

    SDL_Texture* texture = nullptr;
    RunPicture* runs = nullptr;
    DirectSource direct;
    SdlFontSource::Coverage glyphs;
    float scaleU = 1.0f, scaleV = 1.0f;
    if (command.kind == DrawCommand::Kind::Picture) {
      if (!command.sprite) continue;
      runs = _sprites.Runs(*command.sprite, command.rasterWidth, command.rasterHeight);
      if (!runs && _target.pixels) direct.spans = _sprites.Spans(*command.sprite, command.rasterWidth, command.rasterHeight);
      if (!runs && !direct) texture = _sprites.Texture(*command.sprite, command.rasterWidth, command.rasterHeight);
      if (!texture && !runs && !direct) continue;
    } else if (command.kind == DrawCommand::Kind::Glyphs) {
      if (!_font) continue;
      if (_software && DrawAsRaster(list, command, indices)) continue;
      if (_target.pixels && _font->AtlasCoverage(command.fontPixelSize, command.bold, glyphs)) {
        direct.glyphs = &glyphs;
        scaleU = glyphs.scaleU, scaleV = glyphs.scaleV;
      } else {
        texture = _font->AtlasTexture(_renderer, command.fontPixelSize, command.bold, scaleU, scaleV);
        if (!texture) continue;
      }
    }

    // Glyph quads are the atlas's own pixel size: on whole pixels every texel lands on one pixel.
    const bool snap = command.kind == DrawCommand::Kind::Glyphs;
    // The software renderer reads a texel past the edge at u or v = 1: the outermost coordinates
    // of triangles are pulled in to the centres of the edge texels.
    float uMin = 0.0f, uMax = 1.0f, vMin = 0.0f, vMax = 1.0f;
    auto useTexture = [&](SDL_Texture* t) {
      texture = t;
      int w = 1, h = 1;
      if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
      uMin = 0.5f / static_cast<float>(w), uMax = 1.0f - uMin;
      vMin = 0.5f / static_cast<float>(h), vMax = 1.0f - vMin;
      return t != nullptr;
    };
    useTexture(texture);
    // Drawn in a way runs, spans or the glyphs' alpha cannot draw it: from a texture.
    auto fromTexture = [&] {
      if (command.kind == DrawCommand::Kind::Glyphs)
        return useTexture(_font->AtlasTexture(_renderer, command.fontPixelSize, command.bold, scaleU, scaleV));
      return useTexture(_sprites.Texture(*command.sprite, command.rasterWidth, command.rasterHeight));
    };
    const uint32_t count = command.indexCount - command.indexCount % 3;
    for (uint32_t i = 0; i < count;) {
      if (runs) {
        if (i + 6 <= count && DrawRuns(list, indices + i, *runs)) {
          i += 6;
          continue;
        }
        // Drawn in part, stretched, mirrored or turned: from a texture after all.
        runs = nullptr;
        if (!fromTexture()) break;
      }
      if (direct) {
        // `texture` (when one was needed for an earlier quad) draws the triangles waiting first.
        if (i + 6 <= count && DrawAsRect(list, indices + i, texture, direct, scaleU, scaleV, command.sprite)) {
          i += 6;
          continue;
        }
        // This quad from a texture of the same pixels; the next ones are tried directly again.
        if (!texture && !fromTexture()) break;
      }
      // Upright rectangles (nearly everything) go as copies and fills: exact and fast everywhere.
      if (i + 6 <= count && DrawAsRect(list, indices + i, texture, DirectSource{}, scaleU, scaleV, command.sprite)) {
        i += 6;
        continue;
      }
      SDL_Vertex tri[3];
      for (int k = 0; k < 3; ++k) {
        const DrawVertex& d = list.vertices[indices[i + static_cast<uint32_t>(k)]];
        float u = d.u * scaleU, t = d.v * scaleV;
        if (texture) {
          u = u < uMin ? uMin : (u > uMax ? uMax : u);
          t = t < vMin ? vMin : (t > vMax ? vMax : t);
        }
        tri[k].position = snap ? SDL_FPoint{std::round(d.x), std::round(d.y)} : SDL_FPoint{d.x, d.y};
        tri[k].color = ToSdl(d.color);
        tri[k].tex_coord = SDL_FPoint{u, t};
      }
      if (texture && _software) {
        AppendSplit(tri[0], tri[1], tri[2], 0, _triangles);
      } else {
        _triangles.insert(_triangles.end(), tri, tri + 3);
      }
      i += 3;
    }
    FlushTriangles(texture);
  }
  if (clipping) SetClip(nullptr);
  _sprites.EndFrame();
  _text.EndFrame();
  if (_font) _font->EndFrame();
}

}  // namespace platform::sdl
