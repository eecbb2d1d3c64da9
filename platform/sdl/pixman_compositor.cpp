#include "platform/sdl/pixman_compositor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/sdl/flat_texels.h"
#include "platform/sdl/opaque_cover.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/sdl_font_source.h"

namespace platform::sdl {

namespace {

// A picture not at full alpha everywhere is looked through for what it hides only when drawn over
// at least this many times as many pixels as it has texels.
constexpr long long kStretchSearched = 4;

// Window pixels → texels: s = m[0] x + m[1] y + m[2], t = m[3] x + m[4] y + m[5].
struct Mapping {
  double m[6];
  bool Near(const Mapping& o) const {
    for (int i = 0; i < 6; ++i)
      if (std::fabs(m[i] - o.m[i]) > 1e-3 * (1.0 + std::fabs(m[i]))) return false;
    return true;
  }
};

// The mapping that takes the triangle's corners onto their texture coordinates; false when the
// triangle has no area.
bool MappingOf(const DrawVertex* const v[3], double texelsU, double texelsV, Mapping& out) {
  const double x1 = v[0]->x, y1 = v[0]->y, x2 = v[1]->x, y2 = v[1]->y, x3 = v[2]->x, y3 = v[2]->y;
  const double det = x1 * (y2 - y3) - y1 * (x2 - x3) + (x2 * y3 - x3 * y2);
  if (std::fabs(det) < 1e-9) return false;
  auto solve = [&](double f1, double f2, double f3, double* abc) {
    abc[0] = (f1 * (y2 - y3) - y1 * (f2 - f3) + (f2 * y3 - f3 * y2)) / det;
    abc[1] = (x1 * (f2 - f3) - f1 * (x2 - x3) + (x2 * f3 - x3 * f2)) / det;
    abc[2] = (x1 * (y2 * f3 - y3 * f2) - y1 * (x2 * f3 - x3 * f2) + f1 * (x2 * y3 - x3 * y2)) / det;
  };
  solve(v[0]->u * texelsU, v[1]->u * texelsU, v[2]->u * texelsU, out.m);
  solve(v[0]->v * texelsV, v[1]->v * texelsV, v[2]->v * texelsV, out.m + 3);
  return true;
}

pixman_transform_t TransformOf(double a, double b, double c, double d, double e, double f) {
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  t.matrix[0][0] = pixman_double_to_fixed(a), t.matrix[0][1] = pixman_double_to_fixed(b), t.matrix[0][2] = pixman_double_to_fixed(c);
  t.matrix[1][0] = pixman_double_to_fixed(d), t.matrix[1][1] = pixman_double_to_fixed(e), t.matrix[1][2] = pixman_double_to_fixed(f);
  return t;
}

// Sets how `image` is read for a quad whose texels [s0, s1) × [t0, t1) land on the pixels `q`:
// as they are, offset by whole texels (then `srcX`, `srcY` say where `q` starts in it), or
// through a transform with filtering (then the source is read in window coordinates).
void MapUpright(pixman_image_t* image, double s0, double s1, double t0, double t1, const PixelBox& q, int& srcX, int& srcY) {
  const double sx = (s1 - s0) / (q.x1 - q.x0), sy = (t1 - t0) / (q.y1 - q.y0);
  const bool whole = std::fabs(s0 - std::round(s0)) < 1e-3 && std::fabs(t0 - std::round(t0)) < 1e-3;
  if (whole && std::fabs(sx - 1.0) < 1e-4 && std::fabs(sy - 1.0) < 1e-4) {
    pixman_image_set_transform(image, nullptr);
    pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    srcX = static_cast<int>(std::lround(s0)) - q.x0;
    srcY = static_cast<int>(std::lround(t0)) - q.y0;
    return;
  }
  const pixman_transform_t t = TransformOf(sx, 0, s0 - q.x0 * sx, 0, sy, t0 - q.y0 * sy);
  pixman_image_set_transform(image, &t);
  pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  srcX = srcY = 0;
}

pixman_point_fixed_t Point(const DrawVertex& v) { return {pixman_double_to_fixed(v.x), pixman_double_to_fixed(v.y)}; }

bool Below(const pixman_point_fixed_t& a, const pixman_point_fixed_t& b) { return a.y == b.y ? a.x > b.x : a.y > b.y; }

// A triangle as the two trapezoids above and below its middle corner.
void AppendTrapezoids(pixman_point_fixed_t top, pixman_point_fixed_t left, pixman_point_fixed_t right,
                      std::vector<pixman_trapezoid_t>& out) {
  if (Below(top, left)) std::swap(top, left);
  if (Below(top, right)) std::swap(top, right);
  // `left` must be the edge on the left as the trapezoids go down.
  const int64_t cross = static_cast<int64_t>(left.y - top.y) * (right.x - top.x) - static_cast<int64_t>(right.y - top.y) * (left.x - top.x);
  if (cross < 0) std::swap(left, right);
  pixman_trapezoid_t upper{};
  upper.top = top.y;
  upper.bottom = std::min(left.y, right.y);
  upper.left = {top, left};
  upper.right = {top, right};
  pixman_trapezoid_t lower = upper;
  if (right.y < left.y) {
    lower.top = right.y, lower.bottom = left.y;
    lower.right = {right, left};
  } else {
    lower.top = left.y, lower.bottom = right.y;
    lower.left = {left, right};
  }
  out.push_back(upper);
  out.push_back(lower);
}

pixman_image_t* OnePixel(uint32_t* pixel) {
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, pixel, 4);
  pixman_image_set_repeat(image, PIXMAN_REPEAT_NORMAL);
  return image;
}

}  // namespace

PixmanCompositor::PixmanCompositor(PictureCache& pictures, SdlFontSource* font)
    : _pictures(pictures), _font(font), _colour(OnePixel(&_colourPixel)), _tint(OnePixel(&_tintPixel)) {}

PixmanCompositor::~PixmanCompositor() {
  for (auto& [serial, image] : _pictureImages) pixman_image_unref(image);
  for (const std::unique_ptr<Tinted>& t : _tintedCopies) pixman_image_unref(t->image);
  for (auto& [key, atlas] : _atlases) pixman_image_unref(atlas.image);
  for (pixman_image_t* image : {_colour, _tint, _coverage, _tinted})
    if (image) pixman_image_unref(image);
}

void PixmanCompositor::EndFrame() {
  constexpr uint64_t kIdleFrames = 3600;  // a minute: a panel opened again finds its colours
  std::erase_if(_tintedCopies, [this](const std::unique_ptr<Tinted>& t) {
    if (t->lastFrame + kIdleFrames >= _frame) return false;
    pixman_image_unref(t->image);
    return true;
  });
  ++_frame;
}

pixman_image_t* PixmanCompositor::TintedCopy(const Picture& picture, uint32_t rgb) {
  for (const std::unique_ptr<Tinted>& t : _tintedCopies)
    if (t->serial == picture.serial && t->tint == rgb) {
      t->lastFrame = _frame;
      return t->image;
    }
  auto copy = std::make_unique<Tinted>();
  copy->serial = picture.serial;
  copy->tint = rgb;
  copy->lastFrame = _frame;
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  copy->pixels.resize(count);
  // Each premultiplied colour channel times the tint's, rounded, (x t + 127) / 255, which for
  // bytes is exactly (v + (v >> 8)) >> 8 with v = x t + 128; the alpha stays (times 255), for the
  // tint's alpha to be applied as the draw's mask. Four pixels at a time where there is SSE2
  // (every x86-64), else byte by byte.
  uint16_t t[4] = {static_cast<uint16_t>(rgb & 0xFFu), static_cast<uint16_t>((rgb >> 8) & 0xFFu),
                   static_cast<uint16_t>((rgb >> 16) & 0xFFu), 255};  // in the order of a word's bytes
  if constexpr (std::endian::native == std::endian::big) std::reverse(t, t + 4);
  const auto* in = reinterpret_cast<const uint8_t*>(picture.pixels);
  auto* out = reinterpret_cast<uint8_t*>(copy->pixels.data());
  size_t i = 0;
#ifdef __SSE2__
  // Four pixels at a time, each byte widened to 16 bits.
  const __m128i tints = _mm_setr_epi16(static_cast<short>(t[0]), static_cast<short>(t[1]), static_cast<short>(t[2]),
                                       static_cast<short>(t[3]), static_cast<short>(t[0]), static_cast<short>(t[1]),
                                       static_cast<short>(t[2]), static_cast<short>(t[3]));
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  auto times = [&](__m128i bytes) {
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(bytes, tints), half);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  for (; i + 16 <= 4 * count; i += 16) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i low = times(_mm_unpacklo_epi8(p, zero)), high = times(_mm_unpackhi_epi8(p, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < 4 * count; i += 4)
    for (size_t c = 0; c < 4; ++c) {
      const uint16_t v = static_cast<uint16_t>(in[i + c] * t[c] + 128u);
      out[i + c] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
    }
  copy->image = pixman_image_create_bits(picture.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, picture.width, picture.height,
                                         copy->pixels.data(), picture.width * 4);
  if (!copy->image) return nullptr;
  pixman_image_set_repeat(copy->image, PIXMAN_REPEAT_PAD);
  _tintedCopies.push_back(std::move(copy));
  return _tintedCopies.back()->image;
}

pixman_image_t* PixmanCompositor::TintedSource(const Source& source, const Color& tint, Premultiplied& colour) {
  const Premultiplied straight = Premultiply(Color(tint.r, tint.g, tint.b, 1.0f));
  if (!source.picture || (straight.r == 255 && straight.g == 255 && straight.b == 255)) return source.image;
  pixman_image_t* copy = TintedCopy(*source.picture, straight.Argb() & 0xFFFFFFu);
  if (!copy) return source.image;
  colour = Premultiplied{colour.a, colour.a, colour.a, colour.a};
  return copy;
}

void PixmanCompositor::Forget(const Picture& picture) {
  std::erase_if(_tintedCopies, [&picture](const std::unique_ptr<Tinted>& t) {
    if (t->serial != picture.serial) return false;
    pixman_image_unref(t->image);
    return true;
  });
  _opaqueCores.erase(picture.serial);
  auto it = _pictureImages.find(picture.serial);
  if (it == _pictureImages.end()) return;
  pixman_image_unref(it->second);
  _pictureImages.erase(it);
}

pixman_image_t* PixmanCompositor::PictureImage(const Picture& picture) {
  auto it = _pictureImages.find(picture.serial);
  if (it != _pictureImages.end()) return it->second;
  // The cache's own pixels, read in place (an opaque picture's alpha is never needed).
  pixman_image_t* image = pixman_image_create_bits(picture.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, picture.width,
                                                   picture.height, const_cast<uint32_t*>(picture.pixels), picture.width * 4);
  if (!image) return nullptr;
  // Filtering at the edges reads the edge texels again, as a GPU's clamped sampling does.
  pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
  _pictureImages.emplace(picture.serial, image);
  return image;
}

PixelBox PixmanCompositor::OpaqueCoreOf(const Picture& picture) {
  if (picture.opaque) return {0, 0, picture.width, picture.height};
  auto it = _opaqueCores.find(picture.serial);
  if (it != _opaqueCores.end()) return it->second;
  // Looked for once; a picture too large to look through in a frame is taken to hide nothing.
  constexpr long long kLargestSearched = 512 * 512;  // texels: a stretched panel or card, not a backdrop
  const bool searched = static_cast<long long>(picture.width) * picture.height <= kLargestSearched;
  const PixelBox core = searched ? OpaqueCore(picture.pixels, picture.width, picture.height, _coreScratch) : PixelBox{};
  _opaqueCores.emplace(picture.serial, core);
  return core;
}

PixelBox PixmanCompositor::Hides(const DrawList& list, const platform::DrawCommand& command, const PixelBox& clip) {
  Source source;
  if (command.kind == DrawCommand::Kind::Glyphs || command.indexCount < 6 || !SourceFor(command, source)) return {};
  const uint32_t* indices = list.indices.data() + command.firstIndex;
  // The upright quads as Draw finds them, up to the first turned one (which it draws as
  // triangles, each with its own soft edges).
  UprightQuad quad;
  const Picture* picture = source.picture;
  if (picture && !picture->opaque && !_opaqueCores.count(picture->serial)) {
    // Looking through a picture's texels costs more than the little it could spare when it is
    // drawn at about its size (a card on the first frame): only one stretched over many more
    // pixels than it has (a panel's middle) is looked into.
    long long drawn = 0;
    for (uint32_t i = 0; i + 6 <= command.indexCount && FindUprightQuad(list, indices + i, quad); i += 6)
      drawn += quad.Pixels().Intersect(clip).Area();
    if (drawn < kStretchSearched * picture->width * picture->height) return {};
  }
  // A fill is one texel at full alpha, padded all round.
  const PixelBox core = picture ? OpaqueCoreOf(*picture) : PixelBox{0, 0, 1, 1};
  const int texelsW = picture ? picture->width : 1, texelsH = picture ? picture->height : 1;
  PixelBox best;
  for (uint32_t i = 0; i + 6 <= command.indexCount && FindUprightQuad(list, indices + i, quad); i += 6) {
    const PixelBox cover = QuadCover(quad, core, texelsW, texelsH, clip);
    if (cover.Area() > best.Area()) best = cover;
  }
  return best;
}

bool PixmanCompositor::SourceFor(const platform::DrawCommand& command, Source& out) {
  out = Source{};
  if (command.kind == DrawCommand::Kind::Solid) return true;
  if (command.kind == DrawCommand::Kind::Picture) {
    const Picture* picture = command.sprite ? _pictures.Find(*command.sprite, command.rasterWidth, command.rasterHeight) : nullptr;
    out.image = picture ? PictureImage(*picture) : nullptr;
    if (!out.image) return false;
    out.texelsU = static_cast<float>(picture->width);
    out.texelsV = static_cast<float>(picture->height);
    out.opaque = picture->opaque;
    out.picture = picture;
    return true;
  }
  GlyphAtlas atlas;
  if (!_font || !_font->Atlas(command.fontPixelSize, command.bold, atlas)) return false;
  AtlasImage& image = _atlases[{command.fontPixelSize, command.bold}];
  if (image.version != atlas.version || !image.image) {
    // The alpha bytes moved or changed size (painting into them in place needs nothing here).
    if (image.image) pixman_image_unref(image.image);
    image.image = pixman_image_create_bits(PIXMAN_a8, atlas.width, atlas.height,
                                           reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(atlas.alpha)), atlas.width);
    image.version = atlas.version;
  }
  out.image = image.image;
  out.texelsU = out.texelsV = static_cast<float>(kVirtualAtlasSide);
  out.glyphs = true;
  return out.image != nullptr;
}

void PixmanCompositor::EnsureScratch(int width, int height) {
  if (_coverage && _scratchWidth >= width && _scratchHeight >= height) return;
  for (pixman_image_t** image : {&_coverage, &_tinted})
    if (*image) pixman_image_unref(*image), *image = nullptr;
  // As large as the largest turned quad so far, never smaller, with room to spare (a turning
  // head's box changes by a pixel a frame): no allocation once it fits.
  auto roomy = [](int side) { return (side + 127) / 128 * 128; };
  width = std::max(roomy(width), _scratchWidth), height = std::max(roomy(height), _scratchHeight);
  _scratchWidth = width, _scratchHeight = height;
  const int stride = (width + 3) / 4;  // words a row of the alpha mask
  _coverageBits.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0u);
  _coverage = pixman_image_create_bits(PIXMAN_a8, width, height, _coverageBits.data(), stride * 4);
  std::vector<uint32_t>().swap(_tintedBits);  // made when a turned picture is first tinted
}

void PixmanCompositor::Draw(const DrawList& list, pixman_image_t* target, int width, int height, const PixelBox& box,
                            size_t first, size_t end) {
  _target = target;
  _width = width, _height = height;
  const PixelBox area = box.Intersect({0, 0, width, height});
  if (area.Empty()) return;
  if (first == 0 && !FirstCoversAll(list, area))
    pixman_fill(pixman_image_get_data(target), pixman_image_get_stride(target) / 4, 32, area.x0, area.y0, area.x1 - area.x0,
                area.y1 - area.y0, 0xFF000000u);
  end = std::min(end, list.commands.size());
  for (size_t i = first; i < end; ++i) {
    const platform::DrawCommand& command = list.commands[i];
    if (command.indexCount < 3 || !CommandIsValid(list, command)) continue;
    const PixelBox clip = CommandClip(command, width, height).Intersect(area);
    if (clip.Empty() || CommandBounds(list, command, clip).Empty()) continue;
    DrawCommand(list, command, clip);
  }
}

bool PixmanCompositor::FirstCoversAll(const DrawList& list, const PixelBox& area) {
  // Only worth asking of a large box (the first frame's whole window).
  constexpr long long kLeastAsked = 256 * 256;
  if (list.commands.empty() || area.Area() < kLeastAsked) return false;
  const platform::DrawCommand& command = list.commands.front();
  if (!CommandIsValid(list, command)) return false;
  return Hides(list, command, CommandClip(command, _width, _height)).Intersect(area).Area() == area.Area();
}

void PixmanCompositor::DrawCommand(const DrawList& list, const platform::DrawCommand& command, const PixelBox& clip) {
  Source source;
  if (!SourceFor(command, source)) return;
  const uint32_t* indices = list.indices.data() + command.firstIndex;
  const uint32_t count = command.indexCount - command.indexCount % 3;
  for (uint32_t i = 0; i < count;) {
    UprightQuad quad;
    if (i + 6 <= count && FindUprightQuad(list, indices + i, quad)) {
      DrawUpright(source, quad, clip);
      i += 6;
      continue;
    }
    // A turned or sheared quad: its two triangles share one mapping, and one mask, so that the
    // edge between them leaves no seam.
    int triangles = 1;
    if (source.image && i + 6 <= count) {
      const DrawVertex* a[3] = {&list.vertices[indices[i]], &list.vertices[indices[i + 1]], &list.vertices[indices[i + 2]]};
      const DrawVertex* b[3] = {&list.vertices[indices[i + 3]], &list.vertices[indices[i + 4]], &list.vertices[indices[i + 5]]};
      Mapping ma{}, mb{};
      if (MappingOf(a, source.texelsU, source.texelsV, ma) && MappingOf(b, source.texelsU, source.texelsV, mb) && ma.Near(mb))
        triangles = 2;
    }
    DrawTriangles(source, list, indices + i, triangles, clip);
    i += static_cast<uint32_t>(3 * triangles);
  }
}

void PixmanCompositor::CompositeTinted(pixman_image_t* source, bool opaque, pixman_image_t* mask, const Premultiplied& tint,
                                       int srcX, int srcY, const PixelBox& box) {
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  const bool colourless = tint.r == tint.a && tint.g == tint.a && tint.b == tint.a;
  if (colourless && !mask) {
    if (tint.a == 255) {
      pixman_image_composite32(opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source, nullptr, _target, srcX, srcY, 0, 0, box.x0, box.y0, w, h);
      return;
    }
    _tintPixel = tint.Argb();
    pixman_image_set_component_alpha(_tint, false);
    pixman_image_composite32(PIXMAN_OP_OVER, source, _tint, _target, srcX, srcY, 0, 0, box.x0, box.y0, w, h);
    return;
  }
  if (colourless) {
    // The coverage mask, dimmed by the tint's alpha first when it has one.
    if (tint.a != 255) {
      _tintPixel = tint.Argb();
      pixman_image_set_component_alpha(_tint, false);
      pixman_image_composite32(PIXMAN_OP_IN, _tint, nullptr, mask, 0, 0, 0, 0, 0, 0, w, h);
    }
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, _target, srcX, srcY, 0, 0, box.x0, box.y0, w, h);
    return;
  }
  // A colour: each channel of the picture times the tint's, as a GPU's modulated copy. The mask
  // of the two passes is the tint (times the coverage, for a turned quad), read once for its
  // alpha and once channel by channel.
  pixman_image_t* tintMask = _tint;
  _tintPixel = tint.Argb();
  if (mask) {
    if (_tintedBits.empty()) {
      _tintedBits.assign(static_cast<size_t>(_scratchWidth) * static_cast<size_t>(_scratchHeight), 0u);
      _tinted = pixman_image_create_bits(PIXMAN_a8r8g8b8, _scratchWidth, _scratchHeight, _tintedBits.data(), _scratchWidth * 4);
    }
    pixman_image_set_component_alpha(_tint, false);
    pixman_image_composite32(PIXMAN_OP_SRC, _tint, mask, _tinted, 0, 0, 0, 0, 0, 0, w, h);
    tintMask = _tinted;
  }
  pixman_image_set_component_alpha(tintMask, false);
  pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, source, tintMask, _target, srcX, srcY, 0, 0, box.x0, box.y0, w, h);
  pixman_image_set_component_alpha(tintMask, true);
  pixman_image_composite32(PIXMAN_OP_ADD, source, tintMask, _target, srcX, srcY, 0, 0, box.x0, box.y0, w, h);
  pixman_image_set_component_alpha(tintMask, false);
}

void PixmanCompositor::DrawUpright(const Source& source, const UprightQuad& quad, const PixelBox& clip) {
  const PixelBox q = quad.Pixels();
  const PixelBox box = q.Intersect(clip);
  if (box.Empty()) return;
  Premultiplied colour = Premultiply(quad.color);
  if (colour.a == 0) return;  // a clear hit area, a faded-out piece
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  if (!source.image) {
    _colourPixel = colour.Argb();
    pixman_image_composite32(colour.a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, _colour, nullptr, _target, 0, 0, 0, 0, box.x0, box.y0, w, h);
    return;
  }
  const double s0 = quad.u0 * source.texelsU, s1 = quad.u1 * source.texelsU;
  const double t0 = quad.v0 * source.texelsV, t1 = quad.v1 * source.texelsV;
  uint32_t flat = 0;
  if (_fillFlat && source.picture && colour.Argb() == 0xFFFFFFFFu && FlatTexels(*source.picture, s0, s1, t0, t1, q, flat)) {
    // Every sample of texels all alike is that texel.
    pixman_fill(pixman_image_get_data(_target), pixman_image_get_stride(_target) / 4, 32, box.x0, box.y0, w, h, flat);
    return;
  }
  pixman_image_t* image = source.glyphs ? source.image : TintedSource(source, quad.color, colour);
  int srcX = 0, srcY = 0;
  MapUpright(image, s0, s1, t0, t1, q, srcX, srcY);
  if (source.glyphs) {
    // The text's colour through the glyphs' alpha.
    _colourPixel = colour.Argb();
    pixman_image_composite32(PIXMAN_OP_OVER, _colour, source.image, _target, 0, 0, box.x0 + srcX, box.y0 + srcY, box.x0, box.y0, w, h);
    return;
  }
  CompositeTinted(image, source.opaque, nullptr, colour, box.x0 + srcX, box.y0 + srcY, box);
}

void PixmanCompositor::Cover(const DrawList& list, const uint32_t* indices, int count, const PixelBox& box) {
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  EnsureScratch(w, h);
  pixman_fill(_coverageBits.data(), (_scratchWidth + 3) / 4, 8, 0, 0, w, h, 0u);
  _traps.clear();
  for (int t = 0; t < count; ++t)
    AppendTrapezoids(Point(list.vertices[indices[3 * t]]), Point(list.vertices[indices[3 * t + 1]]),
                     Point(list.vertices[indices[3 * t + 2]]), _traps);
  // The scratch's corner is the box's.
  pixman_add_trapezoids(_coverage, static_cast<int16_t>(-box.x0), -box.y0, static_cast<int>(_traps.size()), _traps.data());
}

void PixmanCompositor::DrawTriangles(const Source& source, const DrawList& list, const uint32_t* indices, int count,
                                     const PixelBox& clip) {
  const DrawVertex* v[3] = {&list.vertices[indices[0]], &list.vertices[indices[1]], &list.vertices[indices[2]]};
  Premultiplied colour = Premultiply(v[0]->color);
  if (colour.a == 0) return;
  float x0 = v[0]->x, x1 = x0, y0 = v[0]->y, y1 = y0;
  for (int i = 0; i < 3 * count; ++i) {
    const DrawVertex& p = list.vertices[indices[i]];
    x0 = std::fmin(x0, p.x), x1 = std::fmax(x1, p.x), y0 = std::fmin(y0, p.y), y1 = std::fmax(y1, p.y);
  }
  const PixelBox box = clip.Intersect({static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                                       static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))});
  if (box.Empty()) return;
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  Cover(list, indices, count, box);
  if (!source.image) {
    _colourPixel = colour.Argb();
    pixman_image_composite32(PIXMAN_OP_OVER, _colour, _coverage, _target, 0, 0, 0, 0, box.x0, box.y0, w, h);
    return;
  }
  Mapping m{};
  if (!MappingOf(v, source.texelsU, source.texelsV, m)) return;
  pixman_image_t* image = source.glyphs ? source.image : TintedSource(source, v[0]->color, colour);
  const pixman_transform_t t = TransformOf(m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5]);
  pixman_image_set_transform(image, &t);
  pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  if (source.glyphs) {
    // The coverage times the glyphs' alpha, then the text's colour through it.
    pixman_image_composite32(PIXMAN_OP_IN, source.image, nullptr, _coverage, box.x0, box.y0, 0, 0, 0, 0, w, h);
    _colourPixel = colour.Argb();
    pixman_image_composite32(PIXMAN_OP_OVER, _colour, _coverage, _target, 0, 0, 0, 0, box.x0, box.y0, w, h);
    return;
  }
  CompositeTinted(image, false, _coverage, colour, box.x0, box.y0, box);
}

}  // namespace platform::sdl
