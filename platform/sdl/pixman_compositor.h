#pragma once
// Composites a draw list into pixels with pixman (the X server's and cairo's compositor, SIMD on
// every desktop processor): pictures and tints through a solid mask, glyphs through their atlas's
// alpha, see-through fills, and turned or sheared quads (the owl's head, the curved title)
// through an affine transform and a coverage mask of their triangles. No allocation once the
// pictures and atlases of a screen have their images.

#include <pixman.h>

#include <cstdint>
#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/draw_list.h"
#include "platform/sdl/draw_list_quads.h"

namespace platform::sdl {

class PictureCache;
class SdlFontSource;
struct Picture;

class PixmanCompositor {
 public:
  // `font` may be null (no text is drawn); neither is owned.
  PixmanCompositor(PictureCache& pictures, SdlFontSource* font);
  ~PixmanCompositor();
  PixmanCompositor(const PixmanCompositor&) = delete;
  PixmanCompositor& operator=(const PixmanCompositor&) = delete;

  // Draws the list's commands [first, end) into `target` (width × height, 32-bit) within `box`,
  // which is cleared to black first when drawing from the first command (else what lies below
  // is there already; nor where that command paints all of it opaque); nothing outside the box
  // is touched.
  void Draw(const DrawList& list, pixman_image_t* target, int width, int height, const PixelBox& box, size_t first = 0,
            size_t end = static_cast<size_t>(-1));
  // The largest box within `clip` where the command paints every pixel at full alpha, so that
  // nothing drawn below it shows there (an upright fill or picture's middle); empty when none,
  // and for a picture that is partly see-through drawn at about its size (not looked through).
  PixelBox Hides(const DrawList& list, const platform::DrawCommand& command, const PixelBox& clip);
  // Whether an upright picture that reads one colour only is filled with it (the same pixels,
  // sooner; on unless turned off, as tests do to compare).
  void FillFlatQuads(bool on) { _fillFlat = on; }
  // Lets go of the image made for a picture the cache gives back.
  void Forget(const Picture& picture);
  // After each frame: tinted copies not drawn for a while are given back.
  void EndFrame();

 private:
  // What a command's texture coordinates refer to: a picture, or a glyph atlas's alpha.
  struct Source {
    pixman_image_t* image = nullptr;  // null: a plain fill
    float texelsU = 1, texelsV = 1;   // texture coordinates × these = texels
    bool opaque = false;
    bool glyphs = false;
    const Picture* picture = nullptr;
  };
  // The picture with a colour in it (0xRRGGBB, its alpha left as it is): a card's colour, a
  // pressed button's shade. Drawn with the tint's alpha as a solid mask, it is one pass where a
  // colour otherwise takes two, and a fade of a coloured picture keeps using the same copy.
  pixman_image_t* TintedCopy(const Picture& picture, uint32_t rgb);
  // The source to draw a picture tinted `tint` with: its coloured copy (then `colour` becomes
  // the tint's alpha alone) or the picture itself.
  pixman_image_t* TintedSource(const Source& source, const Color& tint, Premultiplied& colour);
  bool SourceFor(const DrawCommand& command, Source& out);
  pixman_image_t* PictureImage(const Picture& picture);
  // The largest rectangle of the picture's texels at full alpha (found once a picture).
  PixelBox OpaqueCoreOf(const Picture& picture);
  // Whether the list's first command paints every pixel of `area` at full alpha (a backdrop),
  // whatever lay there: then the box need not be cleared first.
  bool FirstCoversAll(const DrawList& list, const PixelBox& area);
  void DrawCommand(const DrawList& list, const platform::DrawCommand& command, const PixelBox& clip);
  void DrawUpright(const Source& source, const UprightQuad& quad, const PixelBox& clip);
  // `count` triangles (three indices each) that share one mapping onto the texture.
  void DrawTriangles(const Source& source, const DrawList& list, const uint32_t* indices, int count, const PixelBox& clip);
  // Composites the source through `mask` (null: none; else the scratch coverage, whose corner is
  // the box's) onto the target within `box`, tinted by
  // `tint`: an alpha alone is a solid mask; a colour takes two passes, the target dimmed by the
  // tinted picture's alpha, then the tinted picture added.
  void CompositeTinted(pixman_image_t* source, bool opaque, pixman_image_t* mask, const Premultiplied& tint, int srcX,
                       int srcY, const PixelBox& box);
  // The coverage of the triangles, for the pixels of `box`, into the scratch mask (its corner at
  // the box's corner).
  void Cover(const DrawList& list, const uint32_t* indices, int count, const PixelBox& box);
  void EnsureScratch(int width, int height);

  PictureCache& _pictures;
  SdlFontSource* _font;
  pixman_image_t* _target = nullptr;
  int _width = 0, _height = 0;
  // One-pixel repeating images: a fill's colour, and a tint used as a mask.
  uint32_t _colourPixel = 0, _tintPixel = 0;
  pixman_image_t* _colour = nullptr;
  pixman_image_t* _tint = nullptr;
  // Scratch masks as large as the largest turned quad: the coverage of its triangles, and that
  // coverage times a tint's colour.
  std::vector<uint32_t> _coverageBits, _tintedBits;
  pixman_image_t* _coverage = nullptr;
  pixman_image_t* _tinted = nullptr;
  int _scratchWidth = 0, _scratchHeight = 0;
  std::unordered_map<uint64_t, pixman_image_t*> _pictureImages;  // by the picture's serial
  std::unordered_map<uint64_t, PixelBox> _opaqueCores;            // by the picture's serial
  std::vector<int> _coreScratch;
  struct AtlasImage {
    pixman_image_t* image = nullptr;
    uint64_t version = 0;
  };
  std::map<std::pair<int, bool>, AtlasImage> _atlases;
  std::vector<pixman_trapezoid_t> _traps;
  struct Tinted {
    uint64_t serial = 0;
    uint32_t tint = 0;  // 0xRRGGBB
    std::vector<uint32_t> pixels;
    pixman_image_t* image = nullptr;
    uint64_t lastFrame = 0;
  };
  std::vector<std::unique_ptr<Tinted>> _tintedCopies;
  uint64_t _frame = 1;
  bool _fillFlat = true;
};

}  // namespace platform::sdl
