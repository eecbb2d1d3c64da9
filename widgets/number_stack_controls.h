#pragma once
// NumberStackControls: the tray of numbered tiles, up to ten slots in two rows (slots 0–4 lower,
// 5–9 upper). Every slot has its own template; an emptied slot is refilled with a fresh copy that
// pops in. It lifts a dragged tile above the others, fades tiles, switches their draggability and
// draws a random tile for the tutorials.

#include <array>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/ref.h"

namespace game {

class DragButton;

class NumberStackControls final : public platform::Component {
 public:
  static constexpr int kMaxSlots = 10;

  // --- set on the screen ---
  std::vector<platform::Template> _numberTemplates;    // template of each slot, by slot index
  platform::Ref<platform::Node> _lowerStack;           // parent of slots 0..4
  platform::Ref<platform::Node> _upperStack;           // parent of slots 5..9
  std::vector<platform::Ref<DragButton>> _numbers;     // the tile in each slot (a tile in every slot)

  // Refills every empty slot; returns the new tiles (initialised, followed by the stack) in slot order.
  std::vector<DragButton*> FillNumbers(bool anim);
  // The tile of a random slot, or nullptr when that slot is empty.
  DragButton* GetRandomButton();
  // Takes `button` out of its slot (not moved, not destroyed); with includeZero an unknown tile
  // empties slot 0.
  void DiscardButton(DragButton& button, bool includeZero);
  // Fades the tile of one slot; an empty or unknown slot logs a warning.
  void Hide(int index);
  void HideAll();
  // Shows slots 0..index, fades the rest.
  void HideAllAfter(int index);
  // Shows slot index, fades the rest.
  void HideAllExcept(int index);
  // Shows index and every offset-th slot after it, fades the rest.
  void HideAllExceptOffset(int index, int offset);
  // Sets the draggability of every tile (of every shown tile with ignoreHidden).
  void ToggleDraggableButtons(bool toggle, bool ignoreHidden);

  // Drag-start handler followed on every tile in a slot: draws the tile's row and the tile on top.
  void DragButton_DragStarted(DragButton& button, platform::PointerEventData& data);

  // --- read-only state ---
  int SlotCount() const { return static_cast<int>(_numbers.size()); }
  // The tile in slot `index`, or nullptr when empty or out of range.
  DragButton* Slot(int index) const;
  const std::array<platform::Vec3, kMaxSlots>& Positions() const { return _positions; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Follow(DragButton& button);
  void Unfollow(DragButton& button);
  void ToggleEach(const std::function<bool(int)>& shown);

  std::array<platform::Vec3, kMaxSlots> _positions{};
};

}  // namespace game
