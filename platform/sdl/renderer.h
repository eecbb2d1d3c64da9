#pragma once
// The one interface of the two renderers of the draw list: SDL's textures where there is a GPU
// (texture_renderer.h), pixman compositing into the window's surface where there is none and for
// screenshots (pixman_renderer.h). Both take their pictures from the picture cache and their
// glyphs from the font's alpha atlases, and draw the same pixels within a step of rounding.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
struct DrawList;
}

namespace platform::sdl {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // What draws, for the log ("textures (opengl)", "pixman into the window's surface").
  virtual std::string Name() const = 0;
  // The pixels drawn into, as the window's drawable has them now.
  virtual void PixelSize(int& width, int& height) const = 0;
  // Draws the list unless it shows what the last one drawn showed and nothing asked for a
  // redraw; true when it drew (then Present shows it).
  virtual bool Draw(const DrawList& list) = 0;
  virtual void Present() = 0;
  // Whether presenting waits for the display (then the frame loop need not sleep).
  virtual bool PresentWaits() const = 0;
  // The next Draw draws everything (the window was exposed, resized or lost its pixels).
  virtual void Invalidate() = 0;
  // What the renderer kept on the graphics device is gone (SDL_RENDER_DEVICE_RESET): the next
  // Draw makes it again and draws everything.
  virtual void DeviceLost() = 0;
  // The pixels last drawn as opaque 0xFFRRGGBB, row by row (screenshots); false when they
  // cannot be read.
  virtual bool ReadPixels(std::vector<uint32_t>& out, int& width, int& height) = 0;
};

}  // namespace platform::sdl
