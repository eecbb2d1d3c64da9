#pragma once
// Text for the SDL backend: Andika through SDL2_ttf, one glyph atlas per pixel size and face,
// kept as one byte of alpha a texel. The compositor blends glyphs from it; the texture renderer
// uploads it as a texture of its own whenever its `version` changes.
//
// Glyph coordinates are handed out in a fixed virtual atlas space (kVirtualAtlasSide pixels a side)
// so that an atlas can grow, or give back its pixels and paint them again later, without moving
// any glyph: labels keep the coordinates they were built with. The renderers map them onto the
// atlas's real size (scaleU, scaleV).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {
class Log;
}

namespace platform::sdl {

inline constexpr int kVirtualAtlasSide = 4096;

// One atlas as the renderers see it; valid until the next call of EndFrame.
struct GlyphAtlas {
  const uint8_t* alpha = nullptr;  // width × height bytes, row by row
  int width = 0, height = 0;
  uint64_t version = 0;            // changes whenever any texel does (unique in the run)
  float scaleU = 1.0f, scaleV = 1.0f;  // handed-out coordinates × scale = fractions of the atlas
};

class SdlFontSource final : public FontSource {
 public:
  // Without Open, text keeps its layout (half the size per letter) but draws nothing.
  explicit SdlFontSource(size_t pixelBudgetBytes = 16u << 20) : _budget(pixelBudgetBytes) {}
  ~SdlFontSource() override;
  SdlFontSource(const SdlFontSource&) = delete;
  SdlFontSource& operator=(const SdlFontSource&) = delete;

  // Finds Andika-Regular.ttf and Andika-Bold.ttf in the folder; false (with one warning in `log`,
  // which may be null and is kept for later warnings) when the regular face is missing. The font
  // library itself starts when a glyph is first measured.
  bool Open(const std::string& fontFolder, Log* log);
  bool HasFont() const { return !_regularPath.empty(); }
  GlyphInfo Glyph(char32_t codePoint, int pixelSize, bool bold) override;
  float Ascent(int pixelSize, bool bold) override;
  float Descent(int pixelSize, bool bold) override;

  // The atlas of a size and face with every glyph handed out so far painted into it; false when
  // there is none (no glyph of that size and face was ever measured).
  bool Atlas(int pixelSize, bool bold, GlyphAtlas& out);
  // Gives back the pixels of atlases not drawn lately while over budget (their layout stays).
  void EndFrame();
  size_t PixelBytes() const;

 private:
  struct GlyphSlot {
    GlyphInfo info;
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas, pixels; w = 0 for glyphs without ink
    int offsetX = 0, offsetY = 0;    // where the slot's pixels sit in the rendered glyph surface
    bool painted = false;
  };
  struct AtlasState {
    int pixelSize = 0;
    bool bold = false;
    int width = 0, height = 0;       // its size now; the pixels follow when next asked for
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::map<char32_t, GlyphSlot> glyphs;
    std::vector<uint8_t> alpha;      // empty while given back
    int alphaWidth = 0, alphaHeight = 0;
    bool unpainted = false;          // some glyphs have a slot but no pixels yet
    bool full = false;               // warned once: no room at the largest size
    uint64_t version = 0;
    uint64_t lastFrame = 0;
    float ascent = 0, descent = 0;
  };

  TTF_Font* FontFor(int pixelSize, bool bold);
  AtlasState& AtlasFor(int pixelSize, bool bold);
  bool Grow(AtlasState& atlas);
  bool Pack(AtlasState& atlas, int w, int h, int& x, int& y);
  // Renders the glyph into its slot of the atlas's pixels.
  void Paint(AtlasState& atlas, char32_t codePoint, GlyphSlot& slot);
  // Reserves the glyph's slot from its metrics (painted only when the atlas is drawn).
  GlyphSlot Place(AtlasState& atlas, char32_t codePoint, int minX, int maxX, int minY, int maxY, int advance);

  std::string _regularPath;
  std::string _boldPath;
  Log* _log = nullptr;
  size_t _budget;
  uint64_t _frame = 1;
  uint64_t _versions = 0;
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  Face _faces[2];  // regular, bold
  std::map<std::pair<int, bool>, std::unique_ptr<AtlasState>> _atlases;
  bool _ttfReady = false;
};

}  // namespace platform::sdl
