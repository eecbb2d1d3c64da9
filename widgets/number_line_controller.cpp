/*
 * Builds a row of number cells, lays dragged tiles over it as fractions of its width, fades chosen
 * cells and scrolls the row. SetNumbers comes first: it fills the cell list and records the
 * widths, scale and visible count from which ClampIndex, CursorIndex and EndOf work. A scroll
 * request by index is clamped, turned into a normalised position and tweened on the scroll view.
 * The view's change event comes back through ScrollView_ValueChanged as Scrolled, which lines
 * joined by BindTo follow. A generation counter tells a running appear animation that its cells
 * were replaced.
 */
#include "widgets/number_line_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/format.h"
#include "platform/world.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/offset_rule.h"

namespace game {

using platform::Color;
using platform::Node;
using platform::Ref;
using platform::Vec2;

namespace {

constexpr int kMaxVisibleCount = 1 << 20;

// Nearest integer, halves to the even neighbour (45.5 → 46, 2.5 → 2), safe for any float.
int RoundHalfToEven(float v) {
  // Positive infinity gives the largest int; NaN and negative infinity give 0.
  if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<int>::max() : 0;
  const float r = std::nearbyint(v);
  // The largest int has no exact float and becomes 2147483648, so the test needs >= to catch the
  // value that would overflow the cast.
  if (r >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

}  // namespace

// Returns the row's full width. The visible count is 10 / numberScale rounded: scale 1 gives 10,
// 0.5 gives 20, and 4 gives 2.5 and so 2. A scale of 0 divides to infinity and ends at
// kMaxVisibleCount.
float NumberLineController::SetNumbers(bool useAnim, Color color, float numberScale,
                                       const std::vector<std::string>& numbers) {
  ClearChildren();
  _numberEntries.clear();
  // ClearChildren advances the counter just for a line that had cells; this step covers an empty
  // one too. Readers compare for inequality, so advancing twice does no harm.
  ++_entriesGeneration;
  if (_numberArea && _numberTemplate) {
    for (const std::string& label : numbers) {
      Node& cell = platform::Instantiate(_numberTemplate, *_numberArea);
      Number* number = cell.GetComponent<Number>();
      if (!number) number = cell.GetComponentInChildren<Number>(true);
      if (!number) {
        GetWorld().GetLog().Warning("NumberLineController: the cell template carries no Number");
        continue;
      }
      number->SetLabel(label);
      _numberEntries.emplace_back(number);
    }
    // Every numeral of a line keeps one size: each shrinks as far as the longest label needs.
    std::string longest;
    // Length is counted in bytes, and the first of several equally long labels wins.
    for (const std::string& label : numbers)
      if (label.size() > longest.size()) longest = label;
    for (const platform::Ref<Number>& entry : _numberEntries)
      if (entry && entry->_text) entry->_text->SetFitSample(longest);
  }
  // Cell i starts its fade about 0.1 * i seconds in and takes 0.3 s, so ten cells are done after
  // about 1.2 s.
  if (useAnim) _appearAnim = StartRoutine(AppearAnimation(0.0f, 0.1f, 0.3f, color));
  _totalWidth = SetNumberSizes(Spacing, NumberSize, numberScale);
  // A scale of 0 (or below) is a caller's slip; keep the count finite so index arithmetic stays sound.
  _visibleNumberCount = std::max(0, std::min(RoundHalfToEven(10.0f / numberScale), kMaxVisibleCount));
  _numberScale = numberScale;
  _visibleWidth = _viewPort ? _viewPort->RectSize().x : 0.0f;
  return _totalWidth;
}

void NumberLineController::SetAreaWidth(float size) {
  if (_numberArea) _numberArea->SetWidth(size);
}

float NumberLineController::SetNumberSizes(float spacing, float buttonWidth, float numberScale) {
  const int n = NumberCount();
  const float total = static_cast<float>(n) * buttonWidth * numberScale +
                      static_cast<float>(n - 1) * spacing * numberScale;
  SetAreaWidth(total);
  for (const Ref<Number>& number : _numberEntries)
    if (number) number->GetNode().SetWidth(buttonWidth * numberScale);
  if (_layout) _layout->SetSpacing(spacing * numberScale);
  return total;
}

void NumberLineController::PlaceDragButton(DragButton& button, float fillAmount, float startOffset,
                                           std::function<void()> callback, bool add,
                                           std::optional<int> overrideCount) {
  platform::Log& log = GetWorld().GetLog();
  log.Info("FillAmount: " + platform::FormatFloat(fillAmount));
  if (!_numberArea) {
    log.Warning("NumberLineController: PlaceDragButton on a line without an area");
    return;
  }
  Node& area = *_numberArea;
  const Vec2 areaSize = area.RectSize();
  const float w = areaSize.x;
  const float h = areaSize.y;
  // A tile still flying back to its slot would otherwise be carried off the line again.
  button.StopReturn();
  // A tile laid while the child still holds it belongs to the line: lifting the finger must not
  // send it home.
  button.EndHold();
  Node& tile = button.GetNode();
  // Set before the tile joins the area, so the layout does not place it among the cells and its
  // own position tween holds.
  tile.SetIgnoreLayout(true);
  tile.SetParent(&area, true);
  // With the pivot at the left edge, the local x below is where the tile begins, and a change of
  // width moves just its right side.
  tile.SetPivot({0.0f, 1.0f});
  platform::TweenLocalPosition(tile, {w * startOffset, 0.0f}, 0.5f);
  const Vec2 size{w * fillAmount, h};
  log.Info("Size: " + platform::FormatVec2(size));
  platform::Tween& sizeTween = platform::TweenSize(tile, size, 0.5f);
  tile.SetLocalScale(1.0f);
  // The icons must be rebuilt before the fit, since SetIconsAreaSize tweens the icons that exist
  // when it is called.
  if (overrideCount) button.SetCount(*overrideCount);
  button.SetIconsAreaSize(size);
  if (callback) sizeTween.OnComplete(std::move(callback));
  if (add) _buttonCache.emplace_back(&button);
  // From here a press raises PressedWhileFrozen, and a drag on the tile is handed to the enclosing
  // scroll view.
  button.ToggleDraggable(false);
}

// Lays the cached tiles end to end in the order they were added. With totalSize 10, useZero on and
// tiles 3 and 4, the first starts at 0.1 and fills 0.3, the second starts at 0.4 and fills 0.4.
void NumberLineController::ResizeDragButtons(int totalSize, bool useZero) {
  if (totalSize <= 0) {
    // Every tile would be laid at an infinite width; leave them where they are.
    GetWorld().GetLog().Warning("NumberLineController: ResizeDragButtons needs a positive total size, got " +
                                std::to_string(totalSize));
    return;
  }
  float start = useZero ? 1.0f / static_cast<float>(totalSize) : 0.0f;
  // Placing never adds to the cache here, so walking by index over a snapshot is safe.
  const std::vector<Ref<DragButton>> cache = _buttonCache;
  for (const Ref<DragButton>& tile : cache) {
    if (!tile) continue;
    const float f = static_cast<float>(tile->Number()) / static_cast<float>(totalSize);
    // Passing false for add keeps the tile from entering the cache a second time.
    PlaceDragButton(*tile, f, start, nullptr, false);
    start = start + f;
  }
}

// Asks the predicate once for each live cell, by its index in the list and not by the number on
// its label.
void NumberLineController::ToggleEach(const std::function<bool(int)>& shown) {
  for (int i = 0; i < NumberCount(); ++i) {
    Number* number = _numberEntries[static_cast<size_t>(i)].Get();
    if (!number) continue;
    number->ToggleVisibility(shown(i));
  }
}

// The lookup goes through operator[], so a wrong index logs a warning and changes nothing.
void NumberLineController::ToggleSingleNumber(int index, bool toggle) {
  Number* number = (*this)[index];
  if (number) number->ToggleVisibility(toggle);
}

void NumberLineController::HideAll() {
  ToggleEach([](int) { return false; });
}

// The cell at index itself stays shown: 3 keeps cells 0 to 3, and a negative index fades the whole
// line.
void NumberLineController::HideAllAfter(int index) {
  ToggleEach([index](int i) { return i <= index; });
}

void NumberLineController::HideAllExcept(int index) {
  ToggleEach([index](int i) { return i == index; });
}

void NumberLineController::HideAllExceptOffset(int index, int offset) {
  platform::Log& log = GetWorld().GetLog();
  ToggleEach([&](int i) { return ShownByOffsetRule(log, i, index, offset); });
}

// Cells are found by searching the area for Number components, not from the list, so a laid tile
// without one stays.
void NumberLineController::ClearChildren() {
  if (!_numberEntries.empty()) ++_entriesGeneration;
  _numberEntries.clear();
  if (!_numberArea) return;
  std::vector<Number*> cells;
  _numberArea->GetComponentsInChildren<Number>(cells, false);
  // Destroying one node may already have taken a nested one with it, hence the test.
  for (Number* cell : cells)
    if (!cell->GetNode().Destroyed()) cell->GetNode().Destroy();
}

// Callers must test the result even for a valid index, because the reference held there may be
// empty.
Number* NumberLineController::operator[](int index) const {
  if (index < 0 || index >= NumberCount()) {
    // A wrong index from a screen must not end the game; the caller gets no cell.
    GetWorld().GetLog().Warning(
        "NumberLineController: no cell at index " + std::to_string(index) + " (the line has " +
        std::to_string(NumberCount()) + " cells)");
    return nullptr;
  }
  return _numberEntries[static_cast<size_t>(index)].Get();
}

platform::Routine NumberLineController::AppearAnimation(float delay, float offset, float appearDuration,
                                                         Color color) {
  for (const Ref<Number>& number : _numberEntries)
    if (number) number->Hide();
  co_await platform::WaitForSeconds(delay);
  // The walk follows the cell list as it is now; once SetNumbers replaces it, the walk ends.
  const long long generation = _entriesGeneration;
  for (size_t i = 0; i < _numberEntries.size(); ++i) {
    // Tested after each wait and before the list is indexed, so a replaced list is not walked with
    // an old position.
    if (generation != _entriesGeneration) co_return;
    // The colour passed in tints the background; the numeral fades in to white.
    if (Number* number = _numberEntries[i].Get()) number->Appear(appearDuration, color, Color::White());
    co_await platform::WaitForSeconds(offset);
  }
}

// --- scrolling ---

float NumberLineController::EndOf(int a) const {
  // Gives the scroll position at which the window begins where the first a cells end. With cells
  // 100 wide, spacing 10, scale 1 and a range of 1100, a = 5 gives (500 + 40) / 1100, about 0.49.
  if (a < 1) return 0.0f;
  const float range = _totalWidth - _visibleWidth;
  // Content no wider than the window cannot scroll: the start is the only position.
  if (!(range > 0.0f)) return 0.0f;
  return (static_cast<float>(a) * NumberSize + static_cast<float>(a - 1) * Spacing) * _numberScale / range;
}

int NumberLineController::ClampIndex(long long a) const {
  // With 20 cells and 10 in view the highest index is 10. With 5 cells it is -5, and an a of 0
  // returns that -5, which EndOf turns into position 0.
  const long long high = static_cast<long long>(NumberCount()) - _visibleNumberCount;
  // Lower bound first: a line with no more cells than fit in view always yields a <= 0.
  if (a < 0) return 0;
  if (a > high) return static_cast<int>(high);
  return static_cast<int>(a);
}

int NumberLineController::CursorIndex() const {
  const float p = _scrollView ? _scrollView->HorizontalNormalizedPosition() : 0.0f;
  // With 20 cells and 10 in view, position 0.25 gives 2.5, which rounds to index 2.
  return RoundHalfToEven(p * static_cast<float>(NumberCount() - _visibleNumberCount));
}

void NumberLineController::ScrollTo(float delta) {
  if (_scrollView) _scrollView->SetHorizontalNormalizedPosition(delta);
}

// Callers kill the running slide first, so two slides never pull at the view. The lambdas hold
// references and test them, as the line or view may be gone before the tween ends.
void NumberLineController::TweenScrollTo(float target) {
  Ref<NumberLineController> self(this);
  Ref<platform::ScrollView> view = _scrollView;
  platform::Tween& tween = platform::TweenFloat(
      GetNode(), [view] { return view ? view->HorizontalNormalizedPosition() : 0.0f; },
      [view](float p) {
        if (view) view->SetHorizontalNormalizedPosition(p);
      },
      target, 0.5f);
  tween.SetEase(platform::Ease::OutQuad);
  // Clearing the handle makes the next ScrollByIndex start from the actual position instead of the
  // old target.
  tween.OnComplete([self] {
    if (self) self->_slideTween = nullptr;
  });
  _slideTween = &tween;
}

void NumberLineController::ScrollToEnd() {
  if (_slideTween) _slideTween->Kill(false);
  TweenScrollTo(1.0f);
}

void NumberLineController::ScrollToNumber(int number) {
  if (_slideTween) _slideTween->Kill(false);
  // Brings the cell to the window's far end: number 15 with 10 in view gives index 5, so cells 6
  // to 15 show, counted from one. The wider type keeps the subtraction from overflowing.
  const int a = ClampIndex(static_cast<long long>(number) - _visibleNumberCount);
  _targetIndex = a;
  TweenScrollTo(EndOf(a));
}

// While a slide from 3 to 4 is running, another step of 1 aims at 5, although the view has not yet
// reached 4.
void NumberLineController::ScrollByIndex(int delta) {
  int base;
  if (_slideTween && _slideTween->IsActive()) {
    _slideTween->Kill(false);
    // Presses faster than the tween add up from where the last one was going.
    base = _targetIndex;
  } else {
    base = CursorIndex();
  }
  const int a = ClampIndex(static_cast<long long>(base) + delta);
  _targetIndex = a;
  TweenScrollTo(EndOf(a));
}

// The link is one-way: this line follows the other. The key is built from this line and the
// handler, so UnbindFrom can form the same key again.
void NumberLineController::BindTo(NumberLineController& other) {
  Ref<NumberLineController> self(this);
  other.Scrolled.Subscribe(platform::ListenerKey::OfMember(this, &NumberLineController::Other_Scrolled),
                           [self](NumberLineController& owner, float delta) {
                             if (self) self->Other_Scrolled(owner, delta);
                           });
}

void NumberLineController::UnbindFrom(NumberLineController& other) {
  other.Scrolled.Unsubscribe(platform::ListenerKey::OfMember(this, &NumberLineController::Other_Scrolled));
}

void NumberLineController::Other_Scrolled(NumberLineController&, float delta) { ScrollTo(delta); }

// Just the horizontal part is passed on; followers receive it as a normalised position, not as a
// distance.
void NumberLineController::ScrollView_ValueChanged(Vec2 position) { Scrolled.Raise(*this, position.x); }

void NumberLineController::Start() {
  if (!_scrollView) return;
  Ref<NumberLineController> self(this);
  // The view is remembered so that OnDestroy unsubscribes from this very one, even if _scrollView
  // is set to another later.
  _subscribedView = _scrollView;
  _scrollView->ValueChanged.Subscribe(
      platform::ListenerKey::OfMember(this, &NumberLineController::ScrollView_ValueChanged), [self](Vec2 p) {
        if (self) self->ScrollView_ValueChanged(p);
      });
}

void NumberLineController::OnDestroy() {
  if (_subscribedView)
    _subscribedView->ValueChanged.Unsubscribe(
        platform::ListenerKey::OfMember(this, &NumberLineController::ScrollView_ValueChanged));
}

}  // namespace game
