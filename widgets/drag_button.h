#pragma once
// DragButton: a numbered tile that the child drags from the number stack onto a drop field. It
// raises PointerDown / DragStarted / Dropped for the screen (the pick and drop cues play right after
// the events), follows the pointer with its pivot, and offers the animations the screens use: back
// to its slot, fitting its icon row to a new size, fading parts of it, sliding its label.
//
// Read/write properties are overloads: `Count()` reads, `Count(3)` writes (SetCount is the icon
// row rebuild, a different operation).

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/graphic.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace game {

class DragButton final : public platform::Component,
                         public platform::IPointerDownHandler,
                         public platform::IBeginDragHandler,
                         public platform::IDragHandler,
                         public platform::IEndDragHandler,
                         public platform::IDropHandler {
 public:
  // Raised on pointer down while draggable.
  platform::Event<DragButton&, platform::PointerEventData&> PointerDown;
  // Raised when a drag begins while draggable (PickNumber plays right after).
  platform::Event<DragButton&, platform::PointerEventData&> DragStarted;
  // Raised once when a drag ends (DropNumber plays right after).
  platform::Event<DragButton&> Dropped;
  // Raised on pointer down while the tile cannot be dragged (asleep in the stack, or laid).
  platform::Event<DragButton&> PressedWhileFrozen;

  // --- set on the tile template ---
  platform::Ref<platform::BoxCollider> _dropBox;       // Initialize replaces it
  platform::Color _buttonColor;                        // the tile's colour
  platform::Ref<platform::Text> _countText;            // the left count
  platform::Ref<platform::Node> _count;                // holder of the left count; may be empty
  platform::Ref<platform::Text> _countTextRight;       // the right count
  platform::Ref<platform::Text> _labelText;            // the label
  platform::Ref<platform::Node> _countRight;           // holder of the right count; may be empty
  std::vector<platform::Ref<platform::Image>> _icons;  // the icon row; SetCount replaces it
  std::vector<platform::Ref<platform::Graphic>> _transparency;  // what SetTransparency fades
  platform::Ref<platform::Node> _iconsArea;            // area of the icon row (stretched with insets)
  platform::Ref<platform::Node> _iconsParent;          // parent of the icons
  platform::Template _iconTemplate;                    // one icon: a rectangle with an Image
  platform::Ref<platform::HorizontalLayoutGroup> _iconsAreaLayout;  // lays the icons out
  platform::Ref<platform::Node> _labelRect;            // the label's rectangle, moved by MoveNumber

  platform::BoxCollider* DropBox() const { return _dropBox.Get(); }
  platform::Color ButtonColor() const { return _buttonColor; }
  bool Hidden() const { return _hidden; }
  // The main text as a decimal integer; 0 when absent or not a number.
  int Number() const;
  // Left count: writing shows the holder exactly when v > 0; reads 0 without a holder.
  int Count() const;
  void Count(int v);
  // Right count, the same way.
  int CountRight() const;
  void CountRight(int v);
  // The label text.
  std::string Label() const;
  void Label(const std::string& text);
  // Sets the picture shown on every icon.
  void Icon(const platform::Sprite* picture);
  // The tile's current anchored position.
  platform::Vec2 AnchoredPosition() const;

  // Prepares the tile: counts 0, parts cached, slot recorded and drop box made (unless pseudo),
  // icons showing the selected picture.
  void Initialize(bool pseudo);
  // Rebuilds the icon row with `count` icons.
  void SetCount(int count);
  // Fits Number() square icons across the icon area of a tile of `size`, tweened over 0.5 s.
  void SetIconsAreaSize(platform::Vec2 size);
  // Lays the icons one to a cell instead, for a tile of `size` laid over `cells` equal cells: icon
  // k stands in the middle of the k-th cell, as large as the row and the cell allow, tweened over
  // 0.5 s. Two tiles laid this way over the same cells show their icons at the same places.
  void SetIconsPerCell(platform::Vec2 size, int cells);
  // Fades the _transparency graphics to alpha 0.3 at once.
  void SetTransparency();
  // Fades the icons from index to the end to alpha 0.15 at once.
  void SetIconTransparency(int index);
  // Slides the label to `percentage` of the tile's width (0.5: the middle) over 0.5 s.
  void MoveNumber(float percentage);
  // Whether the background takes pointer hits.
  void ToggleInteractivity(bool on);
  // Flies back to the recorded slot (1.0 s) and restores the slot size (0.1 s).
  void ReturnToSlot();
  // Background drawn sliced (on) or whole with its aspect kept (off).
  void ToggleFit(bool on);
  // Whether the tile reacts to pointer input.
  void ToggleDraggable(bool toggle);
  // Fades in (toggle) or out to alpha 0.3 over 0.2 s; fading also makes it not draggable.
  void ToggleVisibility(bool toggle);

  // --- read-only state ---
  bool Draggable() const { return _draggable; }
  bool Dragging() const { return _dragging; }
  platform::Vec2 OriginalPosition() const { return _originalPosition; }
  platform::Vec2 OriginalSize() const { return _originalSize; }
  const platform::Sprite* CurrentIcon() const { return _currentIcon; }
  platform::Image* BackgroundImage() const { return _image.Get(); }
  platform::Text* MainText() const { return _text.Get(); }
  // Stops a flight back to the slot that is still running (a new drag, or a placement, wins).
  void StopReturn();
  // Ends a hold without raising anything: the tile was laid while the finger was still on it, so
  // lifting the finger leaves it where it was laid.
  void EndHold() { _dragging = false; }

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnBeginDrag(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;
  void OnEndDrag(platform::PointerEventData& e) override;
  void OnDrop(platform::PointerEventData& e) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void RaiseDropped();
  // Tweens the row's spacing to `gap` and every icon to `iconSize` over 0.5 s.
  void TweenIconRow(float gap, platform::Vec2 iconSize);

  const platform::Sprite* _currentIcon = nullptr;
  platform::Vec2 _originalPosition{};
  platform::Vec2 _originalSize{};
  platform::Ref<platform::Node> _rectangle;
  platform::Ref<platform::Image> _image;
  platform::Ref<platform::Text> _text;
  platform::Ref<platform::Node> _textRect;
  bool _draggable = true;
  bool _dragging = false;
  bool _hidden = false;
  // The scroll view that a drag on a tile that cannot be dragged (a laid tile) moves instead.
  platform::Ref<platform::ScrollView> _forwardedDrag;
  platform::Ref<platform::Tween> _returnMove;
  platform::Ref<platform::Tween> _returnSize;
};

}  // namespace game
