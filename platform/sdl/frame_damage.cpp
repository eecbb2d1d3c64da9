#include "platform/sdl/frame_damage.h"

#include <algorithm>

namespace platform::sdl {

void FrameDamage::All(int width, int height) {
  _count = 0;
  Add({0, 0, width, height});
}

void FrameDamage::Add(PixelBox box) {
  if (box.Empty()) return;
  // Merging may make the box overlap others: merge again until it overlaps none.
  for (bool merged = true; merged;) {
    merged = false;
    for (int i = 0; i < _count; ++i) {
      if (_boxes[i].Intersect(box).Empty()) continue;
      box = box.Union(_boxes[i]);
      _boxes[i] = _boxes[--_count];
      merged = true;
      break;
    }
  }
  if (_count < kMaxBoxes) {
    _boxes[_count++] = box;
    return;
  }
  int best = 0;
  long long growth = -1;
  for (int i = 0; i < _count; ++i) {
    const long long g = _boxes[i].Union(box).Area() - _boxes[i].Area();
    if (growth < 0 || g < growth) best = i, growth = g;
  }
  box = box.Union(_boxes[best]);
  _boxes[best] = _boxes[--_count];
  Add(box);
}

void FrameDamage::AddCommands(const DrawList& list, size_t first, size_t last, int width, int height) {
  for (size_t i = first; i < last; ++i) {
    const DrawCommand& c = list.commands[i];
    if (!CommandIsValid(list, c)) continue;
    Add(CommandBounds(list, c, CommandClip(c, width, height)));
  }
}

void FrameDamage::Compare(const DrawList& before, size_t beforeCount, const DrawList& after, size_t afterCount, int width,
                          int height) {
  _count = 0;
  const size_t nb = std::min(beforeCount, before.commands.size()), na = std::min(afterCount, after.commands.size());
  auto same = [&](size_t ib, size_t ia) {
    const DrawCommand& cb = before.commands[ib];
    const DrawCommand& ca = after.commands[ia];
    return CommandIsValid(before, cb) && CommandIsValid(after, ca) && SameCommand(before, cb, after, ca);
  };
  size_t head = 0;
  while (head < nb && head < na && same(head, head)) ++head;
  size_t tail = 0;
  while (tail < nb - head && tail < na - head && same(nb - 1 - tail, na - 1 - tail)) ++tail;
  // Up to the last command both lists hold alike at the same place, as many commands come
  // before it on both sides: each pair alike there draws the same pixels in the same place in
  // the order, so only the pairs that differ are drawn again (the owl turning below the dim while
  // the panel slides over it leaves the dim alone, even while the panel's pieces appear).
  size_t paired = nb == na ? nb - tail : head;
  for (size_t i = std::min(nb, na) - tail; nb != na && i > head; --i)
    if (same(i - 1, i - 1)) {
      paired = i;
      break;
    }
  for (size_t i = head; i < paired; ++i)
    if (!same(i, i)) {
      AddCommands(before, i, i + 1, width, height);
      AddCommands(after, i, i + 1, width, height);
    }
  // Past it, everything between, in either list.
  AddCommands(before, paired, nb - tail, width, height);
  AddCommands(after, paired, na - tail, width, height);
}

}  // namespace platform::sdl
