#pragma once
// IconRows: the counting icons of a tile in the stack, as large as the tile allows and easy to
// count at a glance: up to five in one row, six to ten in two rows like the spots of dice (the
// upper row takes the odd one). Once the tile is laid on a line, the tile's own row takes over
// again and lays one icon per cell.

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace game {

class IconRows final : public platform::Component {
 public:
  // --- set on the tile template ---
  platform::Ref<platform::HorizontalLayoutGroup> row;  // the row the tile uses once laid
  float gap = 3.0f;          // between neighbouring icons, and between the two rows
  float largest = 44.0f;     // no icon grows past this

  // Lays the icons out for the stack now.
  void Arrange();

 protected:
  void Awake() override { Update(); }
  void Update() override;

 private:
  int _arrangedCount = -1;
  platform::Vec2 _arrangedSize{-1.0f, -1.0f};
};

}  // namespace game
