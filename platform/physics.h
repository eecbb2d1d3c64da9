#pragma once
// Box overlap: BoxCollider components and the query of one box against all others.

#include <span>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

// A box in its node's local units, centred on the node's pivot plus `offset`. Its world box is
// size × world scale at the node's current world position.
class BoxCollider final : public Component {
 public:
  Vec2 size{100, 100};
  Vec2 offset{};
  Rect WorldBox() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// Writes the enabled boxes on active nodes (other than `box` itself) whose world boxes overlap
// `box`'s world box into `results`, in registration order, and returns how many, at most
// results.size(). The pointers are valid for the current frame only.
int OverlapBox(const BoxCollider& box, std::span<BoxCollider*> results);
// The same for an arbitrary world box.
int OverlapBox(World& world, Rect worldBox, std::span<BoxCollider*> results, const BoxCollider* skip = nullptr);

}  // namespace platform
