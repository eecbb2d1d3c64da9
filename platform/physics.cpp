/*
 * Keeps enabled colliders in a list held by the World and answers overlap queries by testing one
 * box against the entries in turn. World boxes are worked out afresh for each test, so a moved
 * node needs no update here.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/world.h"

namespace platform {

Rect BoxCollider::WorldBox() const {
  const Node& node = GetNode();
  const Vec2 scale = node.WorldScale();
  const Vec2 centre = node.LocalToWorld(offset);
  // A mirrored node has a negative scale; the absolute value keeps the extent positive: width 100
  // at scale -0.5 gives 50, 25 either side of the centre.
  const float w = std::fabs(size.x * scale.x);
  const float h = std::fabs(size.y * scale.y);
  return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

void BoxCollider::OnEnable() {
  auto& list = GetWorld().Colliders();
  // A second entry would let one collider fill two result slots.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BoxCollider::OnDisable() { std::erase(GetWorld().Colliders(), this); }

void BoxCollider::OnDestroy() { std::erase(GetWorld().Colliders(), this); }

int OverlapBox(const BoxCollider& box, std::span<BoxCollider*> results) {
  return OverlapBox(box.GetWorld(), box.WorldBox(), results, &box);
}

int OverlapBox(World& world, Rect worldBox, std::span<BoxCollider*> results, const BoxCollider* skip) {
  int count = 0;
  const auto& list = world.Colliders();
  for (size_t i = 0; i < list.size() && static_cast<size_t>(count) < results.size(); ++i) {
    BoxCollider* other = list[i];
    if (other == skip || !other->IsAlive() || !other->IsActiveAndEnabled()) continue;
    if (other->WorldBox().Overlaps(worldBox)) results[static_cast<size_t>(count++)] = other;
  }
  return count;
}

}  // namespace platform
