#pragma once
// Text for the SDL backend: Andika through SDL2_ttf, one glyph atlas per pixel size and face.
//
// Glyph coordinates are handed out in a fixed virtual atlas space (kVirtualAtlasSide pixels a side)
// so that an atlas can grow, or give back its pixels and paint them again later, without moving
// any glyph: labels keep the coordinates they were built with. The renderer maps them onto the
// atlas texture's real size (AtlasScale).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/sdl/glyph_file.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {
class Log;
}

namespace platform::sdl {

inline constexpr int kVirtualAtlasSide = 4096;

class SdlFontSource final : public FontSource {
 public:
  // Without Open, text keeps its layout (half the size per letter) but draws nothing.
  explicit SdlFontSource(size_t pixelBudgetBytes = 32u << 20) : _budget(pixelBudgetBytes) {}
  ~SdlFontSource() override;
  SdlFontSource(const SdlFontSource&) = delete;
  SdlFontSource& operator=(const SdlFontSource&) = delete;

  // Finds Andika-Regular.ttf and Andika-Bold.ttf in the folder; false (with one warning in `log`,
  // which may be null and is kept for later warnings) when the regular face is missing.
  bool Open(const std::string& fontFolder, Log* log);
  bool HasFont() const { return !_regularPath.empty(); }
  GlyphInfo Glyph(char32_t codePoint, int pixelSize, bool bold) override;
  float Ascent(int pixelSize, bool bold) override;
  float Descent(int pixelSize, bool bold) override;

  // The atlas texture of a size and face, painted and uploaded as needed; nullptr when there is
  // none. `scaleU`, `scaleV` map the handed-out coordinates onto the texture.
  SDL_Texture* AtlasTexture(SDL_Renderer* renderer, int pixelSize, bool bold, float& scaleU, float& scaleV);
  // The same atlas as one byte of alpha a texel, for a renderer that blends glyphs itself (white
  // texels of that alpha are the texture's); false when there is none. Valid until the next
  // call of EndFrame.
  struct Coverage {
    const uint8_t* alpha = nullptr;
    int width = 0, height = 0;
    float scaleU = 1.0f, scaleV = 1.0f;
  };
  bool AtlasCoverage(int pixelSize, bool bold, Coverage& out);
  // Gives back the textures of atlases not drawn lately while over budget (their layout stays).
  void EndFrame();
  // Drops every texture (the renderer is going away); atlases paint again on the next use.
  void ReleaseTextures();
  size_t PixelBytes() const;
  // Keeps the glyphs of each size and face in this folder too (made if missing; "" turns it
  // off), so that the next start lays out and paints its text without opening the font. Call
  // after Open; the files belong to the font files Open found (their size and time).
  void SetDiskCache(std::string folder);
  // What the atlas of a size and face holds where (the font files, and each glyph's slot): two
  // runs whose labels lay out alike give the same number.
  uint64_t AtlasSignature(int pixelSize, bool bold);
  // Whether a face of the font has been opened in this run (every glyph came from the disk if not).
  bool OpenedAFace() const { return _faces[0].font || _faces[1].font; }

 private:
  struct GlyphSlot {
    GlyphInfo info;
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas, pixels; w = 0 for glyphs without ink
    int offsetX = 0, offsetY = 0;    // where the slot's pixels sit in the rendered glyph surface
    uint8_t painted = 0;             // into which of the atlas's pixels (kInTexture, kInCoverage)
  };
  static constexpr uint8_t kInTexture = 1, kInCoverage = 2;
  struct Atlas {
    int pixelSize = 0;
    bool bold = false;
    int width = 0, height = 0;       // current real size
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::map<char32_t, GlyphSlot> glyphs;
    // The glyphs live only in the texture (nullptr while given back); new ones are painted into
    // their slots, and a grown atlas gets a new texture with every glyph painted again.
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    std::vector<uint8_t> coverage;   // the glyphs' alpha, for a renderer that blends them itself
    int coverageWidth = 0, coverageHeight = 0;
    bool unpainted = false;          // some glyphs have a slot but no pixels yet
    bool full = false;               // warned once: no room at the largest size
    uint64_t lastFrame = 0;
    float ascent = 0, descent = 0;
    StoredGlyphs stored;             // what the disk holds (and will hold) of this size and face
    bool storedChanged = false;      // written back at the end of the frame
  };
  struct FontKey {
    int size;
    bool bold;
    bool operator<(const FontKey& o) const { return size != o.size ? size < o.size : bold < o.bold; }
  };

  TTF_Font* FontFor(int pixelSize, bool bold);
  Atlas& AtlasFor(int pixelSize, bool bold);
  // Makes the atlas's texture at its current size (clear, every glyph to paint again).
  bool EnsureTexture(Atlas& atlas, SDL_Renderer* renderer);
  bool Grow(Atlas& atlas);
  bool Pack(Atlas& atlas, int w, int h, int& x, int& y);
  // Paints the glyphs not painted yet into the pixels kept (`where`: kInTexture, kInCoverage).
  void PaintAll(Atlas& atlas, uint8_t where);
  // Renders the glyph (or takes its alpha from the disk) and puts it into its slot of the pixels kept.
  bool Paint(Atlas& atlas, char32_t codePoint, GlyphSlot& slot, uint8_t where);
  void DropTexture(Atlas& atlas);
  void DropCoverage(Atlas& atlas);
  // The file of the glyphs of a size and face ("" without a disk cache).
  std::string StoredPath(int pixelSize, bool bold) const;
  void WriteStored(const Atlas& atlas) const;

  std::string _regularPath;
  std::string _boldPath;
  Log* _log = nullptr;
  size_t _budget;
  uint64_t _frame = 1;
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  Face _faces[2];  // regular, bold
  std::map<FontKey, std::unique_ptr<Atlas>> _atlases;
  bool _ttfReady = false;            // the font library is open and started
  std::string _cacheFolder;
  uint64_t _fontStamp = 0;  // names the font files the stored glyphs were made from
};

}  // namespace platform::sdl
