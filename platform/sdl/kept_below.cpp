/*
 * Finds the see-through layer in a draw list and maintains a picture of the commands before it.
 * Update must succeed before CopyInto in a frame, because it sets which boxes the copy needs;
 * EndFrame then ages a picture that no layer uses. The first Update takes the picture from the
 * target or composites it, and later ones redraw only the boxes where the remembered list and the
 * new one differ.
 */
#include "platform/sdl/kept_below.h"

#include "platform/sdl/frame_damage.h"
#include "platform/sdl/pixman_compositor.h"

namespace platform::sdl {

namespace {

// A fill is a layer over the window when it covers this share of it or more.
constexpr long long kLayerShareOfWindow = 9;  // tenths
constexpr long long kIdleFramesKept = 3600;   // a minute at 60 frames a second

// Reads indices and vertices unchecked, so the caller tests CommandIsValid first. One vertex at
// alpha 0 or 1 is enough to refuse the fill.
bool SeeThroughFill(const DrawList& list, const DrawCommand& command) {
  if (command.kind != DrawCommand::Kind::Solid || command.indexCount == 0) return false;
  const uint32_t* indices = list.indices.data() + command.firstIndex;
  for (uint32_t i = 0; i < command.indexCount; ++i) {
    const float a = list.vertices[indices[i]].color.a;
    if (!(a > 0.0f && a < 1.0f)) return false;
  }
  return true;
}

}  // namespace

size_t SeeThroughLayerAt(const DrawList& list, int width, int height) {
  const PixelBox window{0, 0, width, height};
  // A 1000 × 600 window asks for 540000 pixels of the command's clipped bounds.
  const long long least = window.Area() * kLayerShareOfWindow / 10;
  // Starts at 1: a layer needs a command below it, and 0 is the answer for none.
  for (size_t i = 1; i < list.commands.size(); ++i) {
    const DrawCommand& c = list.commands[i];
    if (c.kind != DrawCommand::Kind::Solid || !CommandIsValid(list, c)) continue;
    if (CommandBounds(list, c, CommandClip(c, width, height)).Area() >= least && SeeThroughFill(list, c)) return i;
  }
  return 0;
}

KeptBelow::~KeptBelow() { Release(); }

void KeptBelow::Release() {
  // The image points into _pixels, so it goes before they are freed.
  if (_image) pixman_image_unref(_image);
  _image = nullptr;
  std::vector<uint32_t>().swap(_pixels);
  _valid = false;
  _count = 0;
}

void KeptBelow::EndFrame() {
  // Forget leaves the image allocated, so idle frames are counted only while an image exists
  // without being valid.
  if (_valid) _idleFrames = 0;
  else if (_image && ++_idleFrames > kIdleFramesKept) Release();
}

bool KeptBelow::Update(const DrawList& list, size_t layer, const DrawList& shown, pixman_image_t* target, bool targetWhole,
                       PixmanCompositor& compositor) {
  const int width = pixman_image_get_width(target), height = pixman_image_get_height(target);
  const pixman_format_code_t format = pixman_image_get_format(target);
  if (!_image || _width != width || _height != height || pixman_image_get_format(_image) != format) {
    Release();
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    _image = pixman_image_create_bits(format, width, height, _pixels.data(), width * 4);
    if (!_image) return false;
    _width = width, _height = height;
  }
  const PixelBox window{0, 0, width, height};
  // Holds for one frame only: afterwards the target has the layer painted over what was copied.
  _madeFromTarget = false;
  if (!_valid) {
    // Made from what the window shows now: the last list, drawn whole.
    if (targetWhole) {
      compositor.Draw(list, _image, width, height, window, 0, layer);
      _shown = list;
      _count = layer;
      _valid = true;
      return true;
    }
    pixman_image_composite32(PIXMAN_OP_SRC, target, nullptr, _image, 0, 0, 0, 0, 0, 0, width, height);
    _shown = shown;
    _count = shown.commands.size();
    _valid = true;
    _madeFromTarget = true;
  }
  _changed.Compare(_shown, _count, list, layer, width, height);
  // Commands overlap, so each box is drawn from the first command up to the layer, not just with
  // the one that changed.
  for (const PixelBox& box : _changed) compositor.Draw(list, _image, width, height, box, 0, layer);
  // A command that draws nothing in the window can change the count without adding a box, so the
  // count is tested too.
  if (!_changed.Empty() || _count != layer) {
    _shown = list;
    _count = layer;
  }
  return true;
}

void KeptBelow::CopyInto(pixman_image_t* target, const PixelBox& box) const {
  auto copy = [&](const PixelBox& b) {
    if (b.Empty()) return;
    pixman_image_composite32(PIXMAN_OP_SRC, _image, nullptr, target, b.x0, b.y0, 0, 0, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  };
  if (!_madeFromTarget) {
    copy(box);
    return;
  }
  // The target still shows what the picture was made from, but where it was drawn again.
  for (const PixelBox& changed : _changed) copy(changed.Intersect(box));
}

}  // namespace platform::sdl
