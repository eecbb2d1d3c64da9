/*
 * Each slot goes through a cycle: Awake records where its first tile stands, DiscardButton empties
 * it when its tile is taken, and FillNumbers puts a fresh copy at the recorded place. An empty
 * reference in _numbers is the only sign that a slot needs refilling. Tiles are followed as they
 * enter a slot, so that starting a drag on one raises it and its row. The group fades hand
 * ToggleEach a rule on the slot index.
 */
#include "widgets/number_stack_controls.h"

#include <cmath>

#include "platform/format.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "widgets/drag_button.h"
#include "widgets/offset_rule.h"

namespace game {

using platform::Node;
using platform::Ref;

namespace {

// The same stack and member give the same key, which is how Unfollow removes a subscription that
// Follow made with a lambda.
platform::ListenerKey DragStartKey(const NumberStackControls* stack) {
  return platform::ListenerKey::OfMember(stack, &NumberStackControls::DragButton_DragStarted);
}

}  // namespace

void NumberStackControls::Awake() {
  if (static_cast<int>(_numbers.size()) > kMaxSlots) {
    // More slots than recorded positions: the extra slots are left out.
    GetWorld().GetLog().Warning("NumberStackControls: " + std::to_string(_numbers.size()) +
                                " slots configured, only the first " + std::to_string(kMaxSlots) + " are used");
    _numbers.resize(kMaxSlots);
  }
  // The array holds kMaxSlots entries, so the trimming above is what keeps the index in range here
  // and in FillNumbers. A slot without a tile at this moment keeps position zero.
  _positions.fill(platform::Vec3{});
  for (size_t j = 0; j < _numbers.size(); ++j)
    if (DragButton* tile = _numbers[j].Get()) _positions[j] = platform::Vec3(tile->GetNode().LocalPosition());
  // Runs after the positions are recorded, because new tiles are placed by them. The loop below
  // then follows the tiles that were already there; following the new ones again changes nothing.
  FillNumbers(false);
  for (const Ref<DragButton>& tile : _numbers)
    if (tile) Follow(*tile);
}

void NumberStackControls::OnDestroy() {
  for (const Ref<DragButton>& tile : _numbers)
    if (tile) Unfollow(*tile);
}

void NumberStackControls::Follow(DragButton& button) {
  // Unsubscribing first keeps a tile from being followed twice.
  button.DragStarted.Unsubscribe(DragStartKey(this));
  // The handler holds a reference it can test, so a drag that starts after the stack is gone does
  // nothing.
  Ref<NumberStackControls> self(this);
  button.DragStarted.Subscribe(DragStartKey(this), [self](DragButton& tile, platform::PointerEventData& data) {
    if (self) self->DragButton_DragStarted(tile, data);
  });
}

void NumberStackControls::Unfollow(DragButton& button) { button.DragStarted.Unsubscribe(DragStartKey(this)); }

DragButton* NumberStackControls::Slot(int index) const {
  if (index < 0 || index >= SlotCount()) return nullptr;
  return _numbers[static_cast<size_t>(index)].Get();
}

std::vector<DragButton*> NumberStackControls::FillNumbers(bool anim) {
  std::vector<DragButton*> result;
  for (int k = 0; k < SlotCount(); ++k) {
    if (_numbers[static_cast<size_t>(k)]) continue;
    // A slot that can't be filled is skipped with a warning and stays empty, so the next call
    // tries it again and the result may hold fewer tiles than there were gaps.
    if (k >= static_cast<int>(_numberTemplates.size()) || !_numberTemplates[static_cast<size_t>(k)]) {
      GetWorld().GetLog().Warning("NumberStackControls: slot " + std::to_string(k) + " has no template");
      continue;
    }
    const Ref<Node>& row = k < 5 ? _lowerStack : _upperStack;
    if (!row) {
      GetWorld().GetLog().Warning("NumberStackControls: no row for slot " + std::to_string(k));
      continue;
    }
    Node& node = platform::Instantiate(_numberTemplates[static_cast<size_t>(k)], *row);
    node.SetLocalPosition(_positions[static_cast<size_t>(k)].XY());
    if (anim) {
      node.SetLocalScale(0.0f);
      platform::TweenScale(node, {1.0f, 1.0f}, 0.3f).SetEase(platform::Ease::OutElastic);
    }
    DragButton* tile = node.GetComponent<DragButton>();
    if (!tile) {
      GetWorld().GetLog().Warning("NumberStackControls: the template of slot " + std::to_string(k) +
                                  " carries no DragButton");
      // The copy already hangs in the row, so it has to be destroyed here or it would stay there
      // without belonging to a slot.
      node.Destroy();
      continue;
    }
    _numbers[static_cast<size_t>(k)] = tile;
    tile->Initialize(false);
    result.push_back(tile);
    Follow(*tile);
  }
  return result;
}

// Draws over all slots, empty ones included, and doesn't draw again on a gap, so callers must
// expect nullptr. With no slots at all, Slot rejects the index.
DragButton* NumberStackControls::GetRandomButton() {
  const int k = GetWorld().Rng().Range(0, SlotCount());
  return Slot(k);
}

void NumberStackControls::DiscardButton(DragButton& button, bool includeZero) {
  int slot = -1;
  for (int k = 0; k < SlotCount(); ++k) {
    if (_numbers[static_cast<size_t>(k)].Get() == &button) {
      slot = k;
      break;
    }
  }
  // Done whether or not the tile was found in a slot.
  Unfollow(button);
  if (slot >= 0) {
    _numbers[static_cast<size_t>(slot)] = nullptr;
  } else if (includeZero && SlotCount() > 0) {
    // A tile from outside the stack (the zero tile) stands for slot 0.
    _numbers[0] = nullptr;
  }
}

// The rule gets the slot index, not a count of tiles: with slot 1 empty, the tile in slot 2 is
// still judged as 2.
void NumberStackControls::ToggleEach(const std::function<bool(int)>& shown) {
  for (int i = 0; i < SlotCount(); ++i) {
    DragButton* tile = _numbers[static_cast<size_t>(i)].Get();
    if (!tile) continue;
    tile->ToggleVisibility(shown(i));
  }
}

void NumberStackControls::Hide(int index) {
  DragButton* tile = Slot(index);
  if (!tile) {
    GetWorld().GetLog().Warning("NumberStackControls: Hide(" + std::to_string(index) + ") on an empty slot");
    return;
  }
  tile->ToggleVisibility(false);
}

void NumberStackControls::HideAll() {
  ToggleEach([](int) { return false; });
}

// A negative index fades every tile, and one at or past the last slot shows them all.
void NumberStackControls::HideAllAfter(int index) {
  ToggleEach([index](int i) { return i <= index; });
}

void NumberStackControls::HideAllExcept(int index) {
  ToggleEach([index](int i) { return i == index; });
}

void NumberStackControls::HideAllExceptOffset(int index, int offset) {
  platform::Log& log = GetWorld().GetLog();
  // With index 1 and offset 3 in a stack of ten, slots 1, 4 and 7 stay shown.
  ToggleEach([&](int i) { return ShownByOffsetRule(log, i, index, offset); });
}

void NumberStackControls::ToggleDraggableButtons(bool toggle, bool ignoreHidden) {
  for (const Ref<DragButton>& ref : _numbers) {
    DragButton* tile = ref.Get();
    if (!tile) continue;
    // Hidden tiles keep whatever draggability they had.
    if (ignoreHidden && tile->Hidden()) continue;
    tile->ToggleDraggable(toggle);
  }
}

void NumberStackControls::DragButton_DragStarted(DragButton& button, platform::PointerEventData&) {
  if (!_lowerStack || !_upperStack) return;
  Node* parent = button.GetNode().Parent();
  // Any parent other than the lower row counts as the upper row. Sibling indices compare only
  // under a common parent, so both rows must share one.
  Node& own = parent == _lowerStack.Get() ? *_lowerStack : *_upperStack;
  Node& other = &own == _lowerStack.Get() ? *_upperStack : *_lowerStack;
  // The dragged tile's row is drawn above the other row, and the tile above its neighbours.
  own.SetSiblingIndex(other.SiblingIndex() + 1);
  button.GetNode().SetAsLastSibling();
}

}  // namespace game
