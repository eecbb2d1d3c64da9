#pragma once
// What lies below a see-through layer over the window (the dim behind a panel), kept as one
// picture while the layer is there: a frame in which only the layer and what lies over it change
// (the panel sliding in, the dim appearing) copies the kept picture into its boxes and draws the
// layer and what is over it, instead of compositing the whole menu again under them. What
// changes below the layer meanwhile (the owl turning its head) is drawn again into the kept
// picture first, in its own boxes.

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw_list.h"
#include "platform/sdl/draw_list_quads.h"
#include "platform/sdl/frame_damage.h"

namespace platform::sdl {

class PixmanCompositor;

// The index of the list's see-through layer: the first see-through fill that covers nearly all of
// a width × height window, with something below it; 0 when there is none.
size_t SeeThroughLayerAt(const DrawList& list, int width, int height);

class KeptBelow {
 public:
  KeptBelow() = default;
  ~KeptBelow();
  KeptBelow(const KeptBelow&) = delete;
  KeptBelow& operator=(const KeptBelow&) = delete;

  bool Kept() const { return _valid; }
  // Brings the kept picture to the first `layer` commands of `list`. Made anew from `target`,
  // which shows `shown` whole, when nothing is kept yet (`targetWhole`: the target's pixels
  // cannot be trusted, so everything below is composited); else only what changed is drawn again.
  // False when it cannot keep a picture (then the frame is drawn as usual).
  bool Update(const DrawList& list, size_t layer, const DrawList& shown, pixman_image_t* target, bool targetWhole,
              PixmanCompositor& compositor);
  // Copies the kept picture into `target` within `box` (in the frame the picture was made from
  // the target, only where it has been drawn again since: the rest is there already).
  void CopyInto(pixman_image_t* target, const PixelBox& box) const;
  // The layer has gone: the picture is no longer what lies below anything.
  void Forget() { _count = 0, _valid = false; }
  // After each frame: the picture's storage goes once no layer has used it for a while (a panel
  // opened again soon finds it made).
  void EndFrame();

 private:
  void Release();
  bool _valid = false;
  long long _idleFrames = 0;
  pixman_image_t* _image = nullptr;
  std::vector<uint32_t> _pixels;
  int _width = 0, _height = 0;
  DrawList _shown;       // the list whose first _count commands the picture shows
  size_t _count = 0;
  FrameDamage _changed;  // what this frame's Update drew again
  bool _madeFromTarget = false;
};

}  // namespace platform::sdl
