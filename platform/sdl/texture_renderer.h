#pragma once
// The renderer where there is a GPU, and in the browser: the draw list as SDL textures through
// an accelerated SDL_Renderer, each command one SDL_RenderGeometry call. Pictures and glyphs are
// premultiplied (the cache's pixels as they are; the atlases' alpha as white), blended with
// SDL_BLENDFACTOR_ONE, so that filtering never darkens a see-through edge. Once a picture is a
// texture the cache lets go of its pixels; they come back only to make the texture again.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/draw_list.h"
#include "platform/sdl/renderer.h"

namespace platform {
struct Sprite;
}

namespace platform::sdl {

class PictureCache;
class SdlFontSource;
struct Picture;

class TextureRenderer final : public Renderer {
 public:
  // An accelerated renderer for the window, with vsync; null with `why` set when there is none
  // or it cannot blend premultiplied pixels. `pictures` and `font` (may be null) outlive it.
  static std::unique_ptr<TextureRenderer> Create(SDL_Window* window, PictureCache& pictures, SdlFontSource* font,
                                                 std::string& why);
  ~TextureRenderer() override;
  TextureRenderer(const TextureRenderer&) = delete;
  TextureRenderer& operator=(const TextureRenderer&) = delete;

  // SDL's name of the renderer ("opengl", "opengles2", "direct3d11", ...).
  const std::string& Driver() const { return _driver; }
  // The GL renderer string when it runs on GL ("llvmpipe (LLVM 15.0.6, 256 bits)"), else "".
  const std::string& GlRenderer() const { return _glRenderer; }

  std::string Name() const override { return "textures (" + _driver + ")"; }
  void PixelSize(int& width, int& height) const override;
  bool Draw(const DrawList& list) override;
  void Present() override { SDL_RenderPresent(_renderer); }
  bool PresentWaits() const override { return _vsync; }
  void Invalidate() override { _whole = true; }
  void DeviceLost() override;
  bool ReadPixels(std::vector<uint32_t>& out, int& width, int& height) override;

 private:
  TextureRenderer(SDL_Renderer* renderer, PictureCache& pictures, SdlFontSource* font);
  // The texture of the picture at that pixel size, made from the cache's pixels if there is none.
  SDL_Texture* PictureTexture(const Sprite& sprite, int width, int height);
  SDL_Texture* AtlasTexture(int pixelSize, bool bold, float& scaleU, float& scaleV);
  void DrawCommand(const DrawList& list, const platform::DrawCommand& command);
  void Forget(const Picture& picture);

  SDL_Renderer* _renderer;
  PictureCache& _pictures;
  SdlFontSource* _font;
  SDL_BlendMode _premultiplied;
  std::string _driver, _glRenderer;
  bool _vsync = false;
  bool _whole = true;
  bool _clipping = false;
  DrawList _last;
  std::vector<SDL_Vertex> _vertices;
  std::unordered_map<uint64_t, SDL_Texture*> _pictureTextures;  // by the picture's serial
  struct AtlasTextureState {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t version = 0;
  };
  std::map<std::pair<int, bool>, AtlasTextureState> _atlases;
  std::vector<uint32_t> _atlasPixels;  // a band of an atlas's alpha as premultiplied white, for uploading
};

}  // namespace platform::sdl
