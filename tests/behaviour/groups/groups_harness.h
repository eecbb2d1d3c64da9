#pragma once
// Helpers for the repeated-group screens' tests: open a screen through the real game, find its
// tiles and cells, drop tiles on the field, and read what the child sees (texts, the cells at full
// alpha, the cells a laid tile covers, the cells in view).

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exercises/frame/exercise_controls.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "testing/game_harness.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/tutorial_hand.h"

namespace groups_test {

using platform::Vec2;

// Every tutorial seen: the screens open without a hand unless a test wants one.
inline std::map<std::string, int> AllTutorialsSeen() {
  return {{"multTutorial", 1}, {"divTutorial", 1}, {"rythmTutorial", 1}};
}

// The covered cells of a laid tile: first cell and how many.
struct Span {
  int first = 0;
  int count = 0;
  bool operator==(const Span&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Span& r) {
  return os << "cells " << r.first << ".." << (r.first + r.count - 1);
}

class Screen {
 public:
  // Opens `screen` and lets it run `settle` seconds (by default until every piece has slid in).
  explicit Screen(std::string screen, GameHarness::Options options = {}, bool tutorialsSeen = true,
                  float settle = 1.5f) {
    if (tutorialsSeen)
      for (auto& [key, value] : AllTutorialsSeen()) options.stored.emplace(key, value);
    _h = std::make_unique<GameHarness>(options);
    _h->Boot();
    _h->OpenScreen(screen);
    _h->RunSeconds(settle);
  }

  GameHarness& H() { return *_h; }

  game::NumberLineController& NumberLine() {
    return *Find("NumberLine")->GetComponentInChildren<game::NumberLineController>(true);
  }
  game::NumberLineController& TileLine() {
    return *Find("TileLine")->GetComponentInChildren<game::NumberLineController>(true);
  }
  game::NumberStackControls& Stack() { return *_h->FindComponent<game::NumberStackControls>(); }
  platform::Node* Find(std::string_view name) {
    platform::Node* n = _h->Find(name);
    EXPECT_NE(n, nullptr) << "no node named " << name;
    return n;
  }
  template <class T>
  T& Controls() {
    T* c = _h->FindComponent<T>();
    EXPECT_NE(c, nullptr);
    return *c;
  }

  // The tile in the stack slot of number n.
  game::DragButton& Tile(int n) {
    game::DragButton* t = Stack().Slot(n - 1);
    EXPECT_NE(t, nullptr) << "slot of " << n << " is empty";
    return *t;
  }
  game::DragButton& ZeroTile() { return *Find("ZeroTile")->GetComponent<game::DragButton>(); }

  Vec2 FieldCenter() { return GameHarness::CenterOf(*Find("Field")); }
  // Drags the tile onto the field (at `x` when given) and lets its placement finish.
  void Drop(game::DragButton& tile, float settle = 0.7f) { DropAt(tile, FieldCenter(), settle); }
  void DropAt(game::DragButton& tile, Vec2 point, float settle = 0.7f) {
    _h->Drag(tile.GetNode(), point);
    _h->RunSeconds(settle);
  }
  // Drops the tile of number n from the stack `times` times, each after the last has settled.
  void DropRepeatedly(int n, int times) {
    for (int i = 0; i < times; ++i) Drop(Tile(n));
  }

  std::string Text(std::string_view name) {
    platform::Node* n = Find(name);
    if (!n) return "<none>";
    auto* t = n->GetComponent<platform::Text>();
    return t ? t->GetText() : "<no text>";
  }

  // Labels of the cells drawn at full alpha, in order.
  std::vector<int> FullCells() {
    std::vector<int> full;
    for (auto& cell : NumberLine().Numbers())
      if (cell && cell->_text && cell->_text->GetColor().a > 0.99f) full.push_back(cell->Value());
    return full;
  }
  // Labels of the cells lying wholly inside the line's window.
  std::vector<int> CellsInView() {
    std::vector<int> seen;
    game::NumberLineController& line = NumberLine();
    const platform::Rect window = line._viewPort->WorldRect();
    for (auto& cell : line.Numbers()) {
      if (!cell) continue;
      const platform::Rect r = cell->GetNode().WorldRect();
      // A cell 5·s short of complete at the right edge counts as in view.
      if (r.x >= window.x - 1.0f && r.x + r.width <= window.x + window.width + 8.0f) seen.push_back(cell->Value());
    }
    return seen;
  }
  // The cells (by label index) that a laid tile covers on a line of `length` cells.
  Span Covered(const game::DragButton& tile, int length) {
    const float w = TileLine()._numberArea->RectSize().x;
    const platform::Node& n = tile.GetNode();
    const float unit = w / static_cast<float>(length);
    return {static_cast<int>(std::lround(n.LocalPosition().x / unit)),
            static_cast<int>(std::lround(n.RectSize().x / unit))};
  }
  std::vector<Span> LaidRuns(int length) {
    std::vector<Span> runs;
    for (auto& t : TileLine().ButtonCache())
      if (t) runs.push_back(Covered(*t, length));
    return runs;
  }
  std::vector<int> LaidBadges(bool right) {
    std::vector<int> badges;
    for (auto& t : TileLine().ButtonCache())
      if (t) badges.push_back(right ? t->CountRight() : t->Count());
    return badges;
  }
  // Numbers of the stack tiles that can be dragged now.
  std::vector<int> DraggableStackTiles() {
    std::vector<int> out;
    for (int i = 0; i < Stack().SlotCount(); ++i)
      if (auto* t = Stack().Slot(i); t && t->Draggable()) out.push_back(t->Number());
    return out;
  }
  std::vector<int> FadedStackTiles() {
    std::vector<int> out;
    for (int i = 0; i < Stack().SlotCount(); ++i)
      if (auto* t = Stack().Slot(i); t && t->Hidden()) out.push_back(t->Number());
    return out;
  }
  bool Active(std::string_view name) {
    platform::Node* n = Find(name);
    return n && n->ActiveInHierarchy();
  }
  int CountOf(const std::string& text) {
    int c = 0;
    for (auto& line : _h->LogLines())
      if (line.text == text) ++c;
    return c;
  }
  int CuesOf(const std::string& clip) {
    int c = 0;
    for (auto& e : _h->AudioLog())
      if (e.clip == clip) ++c;
    return c;
  }

  // Taps the cell with that label on the number line (after the line has come to rest).
  void TapCell(int label, float settle = 0.7f) {
    for (auto& cell : NumberLine().Numbers())
      if (cell && cell->Value() == label) {
        _h->Tap(cell->GetNode());
        _h->RunSeconds(settle);
        return;
      }
    ADD_FAILURE() << "no cell " << label;
  }
  game::Number* Cell(int label) {
    for (auto& cell : NumberLine().Numbers())
      if (cell && cell->Value() == label) return cell.Get();
    return nullptr;
  }
  void TapNode(std::string_view name) {
    _h->Tap(*Find(name));
    _h->RunSeconds(0.2f);
  }

 private:
  std::unique_ptr<GameHarness> _h;
};

inline std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

}  // namespace groups_test
