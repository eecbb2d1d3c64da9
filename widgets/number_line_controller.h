#pragma once
// NumberLineController: one horizontal line of numbered cells inside a scroll view. It builds the
// cells from labels, sizes them from a scale factor (a cell is 173·s wide, neighbours 5·s apart),
// lays dropped tiles over a fraction of its width, fades cells, and scrolls (by number, by index,
// to the end) reporting every change of its position through `Scrolled`.
//
// Screen builders set the public fields; the area must have its pivot at its top-left corner
// (0, 1) so that placed tiles line up with the cells laid out by `_layout`.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/ref.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace game {

class Number;
class DragButton;
class NumberLineController;

// Callback type of `Scrolled`: the line that moved and its new horizontal normalised position.
using NumberLineScrollDelegate = std::function<void(NumberLineController& owner, float delta)>;

class NumberLineController final : public platform::Component {
 public:
  static constexpr float NumberSize = 173.0f;  // width of one cell at scale 1
  static constexpr float Spacing = 5.0f;       // gap between neighbouring cells at scale 1

  // Raised with (this line, new position) after every change of the scroll position.
  platform::Event<NumberLineController&, float> Scrolled;

  // --- set on the screen ---
  platform::Template _numberTemplate;                     // one cell (a Number with its text)
  platform::Ref<platform::Node> _numberArea;              // scroll content; cells and tiles live here
  platform::Ref<platform::HorizontalLayoutGroup> _layout; // on _numberArea
  platform::Ref<platform::ScrollView> _scrollView;        // may be empty
  platform::Ref<platform::Node> _viewPort;                // may be empty

  // Replaces every cell by one cell per label; returns the content width.
  float SetNumbers(bool useAnim, platform::Color color, float numberScale, const std::vector<std::string>& numbers);
  // Sets the width of the area, keeping its anchors.
  void SetAreaWidth(float size);
  // Sizes the cells and the gap; returns the content width.
  float SetNumberSizes(float spacing, float buttonWidth, float numberScale);
  // Lays `button` over fillAmount of the area's width starting at startOffset (both fractions),
  // tweening 0.5 s; `callback` runs when the size tween ends; `add` keeps it for ResizeDragButtons.
  void PlaceDragButton(DragButton& button, float fillAmount, float startOffset, std::function<void()> callback,
                       bool add, std::optional<int> overrideCount = std::nullopt);
  // Lays every kept tile again, end to end from cell 1 (useZero) or cell 0.
  void ResizeDragButtons(int totalSize, bool useZero);
  // Shows (toggle) or fades one cell; an index outside the cells logs a warning.
  void ToggleSingleNumber(int index, bool toggle);
  // Fades every cell.
  void HideAll();
  // Shows cells 0..index, fades the rest.
  void HideAllAfter(int index);
  // Shows the cell at index, fades the rest.
  void HideAllExcept(int index);
  // Shows index and every offset-th cell after it, fades the rest.
  void HideAllExceptOffset(int index, int offset);
  // Destroys the cells (at the end of the frame); placed tiles stay.
  void ClearChildren();

  // The cells in order, index 0 leftmost.
  const std::vector<platform::Ref<Number>>& Numbers() const { return _numberEntries; }
  int NumberCount() const { return static_cast<int>(_numberEntries.size()); }
  int VisibleNumberCount() const { return _visibleNumberCount; }
  // The cell at index; nullptr with a warning when outside the cells.
  Number* operator[](int index) const;
  Number* At(int index) const { return (*this)[index]; }

  // --- scrolling ---
  // The current position mapped to a cell index (halves to even).
  int CursorIndex() const;
  // Sets the position at once.
  void ScrollTo(float delta);
  // Tweens the position to 1 over 0.5 s.
  void ScrollToEnd();
  // Tweens so that cell number − VisibleNumberCount is the first in view.
  void ScrollToNumber(int number);
  // Tweens by delta cells from the current index, or from the pending target while a tween runs.
  void ScrollByIndex(int delta);
  // This line follows every position change of `other` (once per call).
  void BindTo(NumberLineController& other);
  // Ends one following of `other`.
  void UnbindFrom(NumberLineController& other);
  // Follower callback of BindTo: moves this line to `delta`.
  void Other_Scrolled(NumberLineController& owner, float delta);

  // --- read-only state, for screens and tests ---
  int TargetIndex() const { return _targetIndex; }
  float TotalWidth() const { return _totalWidth; }
  float VisibleWidth() const { return _visibleWidth; }
  float NumberScale() const { return _numberScale; }
  const std::vector<platform::Ref<DragButton>>& ButtonCache() const { return _buttonCache; }
  const platform::Ref<platform::Tween>& SlideTween() const { return _slideTween; }
  const platform::RoutineHandle& AppearAnim() const { return _appearAnim; }
  // Scroll position of end(a): the window's left edge on the right edge of cell a − 1.
  float EndOf(int a) const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Routine AppearAnimation(float delay, float offset, float appearDuration, platform::Color color);
  void ScrollView_ValueChanged(platform::Vec2 position);
  void TweenScrollTo(float target);
  int ClampIndex(long long a) const;
  // Walks the cells from index 0, skipping destroyed ones, and fades each to shown(i).
  void ToggleEach(const std::function<bool(int)>& shown);

  std::vector<platform::Ref<Number>> _numberEntries;
  long long _entriesGeneration = 0;  // bumped whenever _numberEntries is replaced
  platform::RoutineHandle _appearAnim;
  int _targetIndex = 0;
  platform::Ref<platform::Tween> _slideTween;
  float _totalWidth = 0.0f;
  float _visibleWidth = 0.0f;
  float _numberScale = 0.0f;
  int _visibleNumberCount = 10;
  std::vector<platform::Ref<DragButton>> _buttonCache;
  platform::Ref<platform::ScrollView> _subscribedView;
};

}  // namespace game
