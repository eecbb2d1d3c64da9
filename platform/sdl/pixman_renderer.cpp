/*
 * Wraps an SDL surface's pixels in a pixman image and brings them up to date with each draw list.
 * Draw binds the image first, because binding can demand a full redraw, then finds the damaged
 * boxes, composites them and records them as rectangles. Present hands those rectangles to the
 * window, so it belongs after a Draw that returned true. The damage is shared state that the
 * drawing helpers read from the object.
 */
#include "platform/sdl/pixman_renderer.h"

#include <algorithm>
#include <memory>

#include "platform/sdl/opaque_cover.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_font_source.h"

namespace platform::sdl {

namespace {

// The pixman format of a 32-bit surface pixman can draw into in place, or 0.
pixman_format_code_t FormatOf(const SDL_Surface* s) {
  // Pixman writes straight into this memory, so a surface whose pixels are valid only while locked
  // is turned down. So is a pitch that is not a multiple of 4, since pixman's stride must be whole
  // 32-bit words.
  if (!s || SDL_MUSTLOCK(s) || !s->pixels || s->pitch % 4 != 0) return static_cast<pixman_format_code_t>(0);
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return PIXMAN_a8r8g8b8;
  if (s->format->format == SDL_PIXELFORMAT_RGB888) return PIXMAN_x8r8g8b8;
  return static_cast<pixman_format_code_t>(0);
}

}  // namespace

PixmanRenderer::PixmanRenderer(SDL_Window* window, PictureCache& pictures, SdlFontSource* font)
    : _window(window), _pictures(pictures), _font(font), _compositor(pictures, font) {
  _pictures.onDrop = [this](const Picture& p) { _compositor.Forget(p); };
}

PixmanRenderer::PixmanRenderer(int width, int height, PictureCache& pictures, SdlFontSource* font)
    : _pictures(pictures), _font(font), _compositor(pictures, font) {
  _own = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  _pictures.onDrop = [this](const Picture& p) { _compositor.Forget(p); };
}

PixmanRenderer::~PixmanRenderer() {
  // The callback captures this object and the cache outlives it, so it is unhooked first. The
  // pixman image goes before the surface because it only borrows that surface's pixels.
  _pictures.onDrop = nullptr;
  Release();
  if (_own) SDL_FreeSurface(_own);
}

void PixmanRenderer::Release() {
  if (_target) pixman_image_unref(_target);
  _target = nullptr;
  _bound = nullptr;
}

std::string PixmanRenderer::Name() const {
  return _window ? "pixman into the window's surface" : "pixman into a surface of its own";
}

void PixmanRenderer::PixelSize(int& width, int& height) const {
  width = height = 0;
  if (_window) SDL_GetWindowSizeInPixels(_window, &width, &height);
  else if (_own) width = _own->w, height = _own->h;
}

bool PixmanRenderer::BindTarget() {
  SDL_Surface* surface = _window ? SDL_GetWindowSurface(_window) : _own;
  if (!surface) return false;
  // The image is reused while the surface and its size stay the same. Otherwise it is rebuilt and
  // the whole frame marked, since new pixels hold nothing of the last one.
  if (_target && surface == _bound && surface->w == _width && surface->h == _height) return true;
  Release();
  _whole = true;
  SDL_Surface* drawn = surface;
  if (!FormatOf(surface)) {
    // A window surface in another format: drawn into a surface of its own and copied over.
    if (!_own || _own->w != surface->w || _own->h != surface->h) {
      if (_own) SDL_FreeSurface(_own);
      _own = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    drawn = _own;
  }
  if (!drawn) return false;
  _target = pixman_image_create_bits(FormatOf(drawn), drawn->w, drawn->h, static_cast<uint32_t*>(drawn->pixels), drawn->pitch);
  _bound = surface;
  _width = drawn->w;
  _height = drawn->h;
  return _target != nullptr;
}

bool PixmanRenderer::Draw(const DrawList& list) {
  _presentedCount = 0;
  if (!BindTarget()) return false;
  if (_whole) _damage.All(_width, _height);
  else _damage.Compare(_last, list, _width, _height);
  if (_damage.Empty()) return false;
  const bool whole = _whole;
  _whole = false;
  _pictures.Prepare(list);
  DrawDamage(list, whole);
  for (const PixelBox& box : _damage)
    _presented[_presentedCount++] = SDL_Rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
  // Replaced only after DrawDamage, which still passes the previous list to the kept picture.
  _last = list;
  _below.EndFrame();
  _compositor.EndFrame();
  _pictures.EndFrame();
  if (_font) _font->EndFrame();
  return true;
}

void PixmanRenderer::DrawDamage(const DrawList& list, bool whole) {
  size_t layer = SeeThroughLayerAt(list, _width, _height);
  // The frame the layer goes (the panel closed): what it covered is all there is, and is kept.
  const bool closing = layer == 0 && _below.Kept();
  // The whole list now counts as lying below the layer. If the kept picture can be updated, first
  // equals the command count, so the boxes are copied from it and no command is composited over
  // them.
  if (closing) layer = list.commands.size();
  const bool kept = layer > 0 && _below.Update(list, layer, _last, _target, whole, _compositor);
  const size_t first = kept ? layer : 0;
  const Occluder occluder = FindOccluder(list, first);
  for (const PixelBox& box : _damage) {
    const PixelBox hidden = occluder.hidden.Intersect(box);
    // The limit applies to each box by itself, so one occluder may split one box and not another.
    // At 16384 pixels, an overlap of 100 by 100 is drawn plainly and one of 200 by 100 is split.
    if (hidden.Area() < kLeastHidden) {
      DrawFrom(list, box, kept, first, list.commands.size());
      continue;
    }
    // Below the occluder's hidden box nothing shows: what lies below is drawn around it only.
    PixelBox around[4];
    const int parts = Subtract(box, hidden, around);
    for (int i = 0; i < parts; ++i) DrawFrom(list, around[i], kept, first, occluder.command);
    // Draws the occluder and everything above it over the full box. Its see-through edges blend
    // with what the loop above put around the hidden part, so that loop must run first.
    _compositor.Draw(list, _target, _width, _height, box, occluder.command);
  }
  if (closing) _below.Forget();
}

void PixmanRenderer::DrawFrom(const DrawList& list, const PixelBox& box, bool kept, size_t first, size_t end) {
  if (kept) _below.CopyInto(_target, box);
  _compositor.Draw(list, _target, _width, _height, box, first, end);
}

long long PixmanRenderer::DamagedArea(const PixelBox& box) const {
  long long area = 0;
  for (const PixelBox& damaged : _damage) area += damaged.Intersect(box).Area();
  return area;
}

PixmanRenderer::Occluder PixmanRenderer::FindOccluder(const DrawList& list, size_t first) {
  // The command over `first` that hides the most of the damaged boxes, looked for only where the
  // damage is large (a panel, not a tutorial hand) among pictures and fills of a few quads (a
  // card and its nine slices, not a curve of many triangles).
  Occluder best;
  if (DamagedArea({0, 0, _width, _height}) < kLeastDamageSearched) return best;
  long long bestHidden = 0;
  for (size_t i = first + 1; i < list.commands.size(); ++i) {
    const DrawCommand& c = list.commands[i];
    if (c.kind == DrawCommand::Kind::Glyphs || c.indexCount > kMostIndicesSearched || !CommandIsValid(list, c)) continue;
    // Only a command over enough of the damage is looked into.
    const PixelBox clip = CommandClip(c, _width, _height);
    // The bounds limit what the command could hide, so Hides is asked only when the best so far
    // can be beaten: with 20000 pixels found, a command over 20000 damaged ones is skipped and one
    // over 20001 is looked into. Ties keep the earlier command.
    if (DamagedArea(CommandBounds(list, c, clip)) < std::max(kLeastHidden, bestHidden + 1)) continue;
    const PixelBox hidden = _compositor.Hides(list, c, clip);
    const long long area = DamagedArea(hidden);
    if (area > bestHidden) best = {i, hidden}, bestHidden = area;
  }
  return best;
}

void PixmanRenderer::Present() {
  if (!_window || _presentedCount == 0) return;
  if (_own && _bound && _bound != _own)
    for (int i = 0; i < _presentedCount; ++i) SDL_BlitSurface(_own, &_presented[i], _bound, &_presented[i]);
  SDL_UpdateWindowSurfaceRects(_window, _presented, _presentedCount);
}

bool PixmanRenderer::ReadPixels(std::vector<uint32_t>& out, int& width, int& height) {
  if (!_target) return false;
  width = _width, height = _height;
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  const auto* bits = reinterpret_cast<const uint8_t*>(pixman_image_get_data(_target));
  const int stride = pixman_image_get_stride(_target);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(bits + static_cast<ptrdiff_t>(y) * stride);
    // The top byte is forced to 0xFF because the target may hold partial alpha or, in the x8r8g8b8
    // format, an undefined byte: 0x80123456 is read as 0xFF123456.
    for (int x = 0; x < width; ++x) out[static_cast<size_t>(y) * width + x] = row[x] | 0xFF000000u;
  }
  return true;
}

bool HasCompositor() { return true; }

std::unique_ptr<Renderer> MakeCompositor(SDL_Window* window, bool offscreen, int width, int height,
                                         PictureCache& pictures, SdlFontSource* font) {
  if (offscreen) return std::make_unique<PixmanRenderer>(width, height, pictures, font);
  return std::make_unique<PixmanRenderer>(window, pictures, font);
}

}  // namespace platform::sdl
