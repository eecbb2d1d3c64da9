#pragma once
// The renderer where there is no GPU (or only a software GL) and for screenshots: the draw list
// composited with pixman into the window's own surface (SDL's framebuffer, with framebuffer
// acceleration off, so no GL context is made for it), or into a surface of its own. Only what
// changed since the last frame is drawn again, and only those rectangles are presented; below
// what an opaque quad hides (the settings panel's middle), nothing is drawn.

#include <SDL.h>
#include <pixman.h>

#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/kept_below.h"
#include "platform/sdl/pixman_compositor.h"
#include "platform/sdl/renderer.h"

namespace platform::sdl {

class PixmanRenderer final : public Renderer {
 public:
  // Into the window's surface; `pictures` and `font` (may be null) outlive the renderer.
  PixmanRenderer(SDL_Window* window, PictureCache& pictures, SdlFontSource* font);
  // Into a surface of its own of width × height.
  PixmanRenderer(int width, int height, PictureCache& pictures, SdlFontSource* font);
  ~PixmanRenderer() override;
  PixmanRenderer(const PixmanRenderer&) = delete;
  PixmanRenderer& operator=(const PixmanRenderer&) = delete;

  std::string Name() const override;
  void PixelSize(int& width, int& height) const override;
  bool Draw(const DrawList& list) override;
  void Present() override;
  bool PresentWaits() const override { return false; }
  void Invalidate() override { _whole = true; }
  void DeviceLost() override { _whole = true; }  // it keeps nothing on a device
  bool ReadPixels(std::vector<uint32_t>& out, int& width, int& height) override;

 private:
  // Finds the surface to draw into this frame (the window's is made again after a resize);
  // false when there is none.
  bool BindTarget();
  void Release();
  // A command that paints every pixel of `hidden` at full alpha: nothing below it need be drawn
  // there.
  struct Occluder {
    size_t command = 0;
    PixelBox hidden;
  };
  // Boxes hidden smaller than this are drawn whole: the split would cost more than it saves.
  static constexpr long long kLeastHidden = 128 * 128;
  static constexpr long long kLeastDamageSearched = 4 * kLeastHidden;
  static constexpr uint32_t kMostIndicesSearched = 9 * 6;

  // Draws the damaged boxes: what lies below the list's see-through layer (if it has one, or had
  // one last frame) from the picture kept of it, the rest composited; below the command that
  // hides the most of them, only around what it hides.
  void DrawDamage(const DrawList& list, bool whole);
  // Commands [first, end) within `box`, over what the kept picture holds there when `kept`.
  void DrawFrom(const DrawList& list, const PixelBox& box, bool kept, size_t first, size_t end);
  // The command over `first` that hides the most of this frame's damage (none: hides nothing).
  Occluder FindOccluder(const DrawList& list, size_t first);
  // How much of `box` this frame's damage covers.
  long long DamagedArea(const PixelBox& box) const;

  SDL_Window* _window = nullptr;
  PictureCache& _pictures;
  SdlFontSource* _font;
  PixmanCompositor _compositor;
  SDL_Surface* _own = nullptr;      // a surface of its own: screenshots, or a window surface of a format pixman is not given
  SDL_Surface* _bound = nullptr;    // the window's surface the target was made for
  pixman_image_t* _target = nullptr;
  int _width = 0, _height = 0;
  bool _whole = true;
  FrameDamage _damage;
  KeptBelow _below;
  DrawList _last;
  SDL_Rect _presented[FrameDamage::kMaxBoxes];
  int _presentedCount = 0;
};

}  // namespace platform::sdl
