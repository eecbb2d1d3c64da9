#pragma once
// Which parts of the window a new frame changes, from the last frame's draw list and the new one:
// the commands both lists begin with and end with, alike and in the same order, draw the same
// pixels; between them, up to the last command both hold alike at the same place (all of them
// when both lists hold as many commands), the pairs that differ are redrawn within the bounds of
// what they drew; past it, everything between, in either list. The compositor draws and
// presents only those boxes, so a tutorial hand moving over a still screen costs the pixels
// around the hand.

#include "platform/draw_list.h"
#include "platform/sdl/draw_list_quads.h"

namespace platform::sdl {

class FrameDamage {
 public:
  static constexpr int kMaxBoxes = 8;

  // The boxes where `after` differs from `before` on a width × height window (none: the same).
  void Compare(const DrawList& before, const DrawList& after, int width, int height) {
    Compare(before, before.commands.size(), after, after.commands.size(), width, height);
  }
  // The same for the first `beforeCount` commands of `before` against the first `afterCount` of `after`.
  void Compare(const DrawList& before, size_t beforeCount, const DrawList& after, size_t afterCount, int width, int height);
  // The whole window.
  void All(int width, int height);
  int Count() const { return _count; }
  const PixelBox& operator[](int i) const { return _boxes[i]; }
  const PixelBox* begin() const { return _boxes; }
  const PixelBox* end() const { return _boxes + _count; }
  bool Empty() const { return _count == 0; }

 private:
  // Adds the box, merged with one it overlaps or, when there are too many, with the one it
  // grows least; boxes never overlap one another, so each pixel is drawn once.
  void Add(PixelBox box);
  void AddCommands(const DrawList& list, size_t first, size_t last, int width, int height);
  PixelBox _boxes[kMaxBoxes];
  int _count = 0;
};

}  // namespace platform::sdl
