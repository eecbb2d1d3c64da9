#pragma once
// What the additive screens' tests share: a booted game on one exercise screen, and ways to read
// what the child sees (texts, the cells at full alpha, which cells a laid tile covers) and hears.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "presentation/audio_controller.h"
#include "presentation/zorvik_audio.h"
#include "testing/game_harness.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/slide_in.h"
#include "widgets/tutorial_hand.h"

namespace additive_test {

using game::DragButton;
using game::NumberLineController;
using game::NumberStackControls;
using game::ZorvikAudio;
using platform::Vec2;

// Every seen flag set: the screens open without a tutorial.
inline std::map<std::string, int> AllTutorialsSeen() {
  return {{"addTutorial", 1}, {"subTutorial", 1}, {"compTutorial", 1}};
}

// The game booted to the main menu, then one exercise screen opened as the menu opens it.
class Screen {
 public:
  explicit Screen(std::string name, std::map<std::string, int> stored = AllTutorialsSeen(), std::string culture = "en-US",
                  uint32_t seed = 1, Vec2 screenSize = {1920, 1080})
      : _name(std::move(name)), _harness(MakeOptions(std::move(stored), std::move(culture), seed, screenSize)) {
    _harness.Boot();
    _harness.OpenScreen(_name);
  }

  GameHarness& H() { return _harness; }
  const std::string& Name() const { return _name; }

  // Runs until every piece has slid in.
  void WaitForSlideIn() {
    for (int i = 0; i < 240 && !SlidIn(); ++i) _harness.RunFrames(1);
  }
  bool SlidIn() {
    std::vector<game::SlideIn*> slides;
    for (auto& root : _harness.World().Roots())
      if (!root->Destroyed()) root->GetComponentsInChildren(slides);
    for (auto* s : slides)
      if (!s->IsSlideComplete()) return false;
    return !slides.empty();
  }

  platform::Node& Node(std::string_view name) {
    platform::Node* n = _harness.Find(name);
    EXPECT_NE(n, nullptr) << "no node " << name;
    return *n;
  }
  std::string TextOf(std::string_view name) {
    platform::Node* n = _harness.Find(name);
    if (!n) return "<no node " + std::string(name) + ">";
    auto* t = n->GetComponent<platform::Text>();
    return t ? t->GetText() : "<no text>";
  }

  NumberStackControls& Stack() { return *_harness.FindComponent<NumberStackControls>(); }
  // The tile now in the slot of number k (tile k lies in slot k − 1).
  DragButton& Tile(int k) {
    DragButton* tile = Stack().Slot(k - 1);
    EXPECT_NE(tile, nullptr) << "slot of " << k << " is empty";
    return *tile;
  }
  NumberLineController& Line(std::string_view nodeName) {
    return *Node(nodeName).GetComponent<NumberLineController>();
  }
  NumberLineController& NumberLine() { return Line("NumberLine"); }

  void DragOnto(DragButton& tile, std::string_view fieldName) { _harness.DragTo(tile.GetNode(), Node(fieldName)); }
  void DropOnField(DragButton& tile) { DragOnto(tile, "Field"); }
  // Beside every field and tile: over the empty middle of the screen.
  void DropBeside(DragButton& tile) { _harness.Drag(tile.GetNode(), {960, 470}); }
  // Lets placements, fades and flights end.
  void Settle(float seconds = 1.2f) { _harness.RunSeconds(seconds); }

  // The cells of the number line drawn at full alpha.
  std::vector<int> FullCells() {
    std::vector<int> full;
    NumberLineController& line = NumberLine();
    for (int i = 0; i < line.NumberCount(); ++i) {
      game::Number* cell = line.At(i);
      if (cell && cell->_bgImage && cell->_bgImage->GetColor().a > 0.99f && cell->_text &&
          cell->_text->GetColor().a > 0.99f)
        full.push_back(i);
    }
    return full;
  }
  // The cells whose button reacts to a press.
  std::vector<int> PressableCells() {
    std::vector<int> pressable;
    NumberLineController& line = NumberLine();
    for (int i = 0; i < line.NumberCount(); ++i) {
      game::Number* cell = line.At(i);
      if (cell && cell->_button && cell->_button->Interactable()) pressable.push_back(i);
    }
    return pressable;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
  }

  // The first and last cell of the number line whose centre lies under the tile's rectangle;
  // (-1, -1) when it covers none.
  std::pair<int, int> Covers(const DragButton& tile) {
    const platform::Rect r = tile.GetNode().WorldRect();
    NumberLineController& line = NumberLine();
    int first = -1, last = -1;
    for (int i = 0; i < line.NumberCount(); ++i) {
      const float x = line.At(i)->GetNode().WorldRect().Center().x;
      if (x >= r.x && x <= r.XMax()) {
        if (first < 0) first = i;
        last = i;
      }
    }
    return {first, last};
  }
  // Whether the tile lies on the tile line of that name (a child of its area).
  bool LiesOn(const DragButton& tile, std::string_view lineName) {
    NumberLineController& line = Line(lineName);
    return line._numberArea && tile.GetNode().Parent() == line._numberArea.Get();
  }

  // How often the cue has been played so far.
  int Plays(ZorvikAudio cue) {
    game::AudioController* audio = game::AudioController::Instance();
    auto clip = audio ? audio->ClipFor(cue) : nullptr;
    if (!clip) return -1;
    int n = 0;
    for (const auto& e : _harness.AudioLog())
      if ((e.action == platform::AudioEvent::Action::PlayOneShot || e.action == platform::AudioEvent::Action::Play) &&
          e.clip == clip->name)
        ++n;
    return n;
  }

  // The tiles of the stack that can be dragged now, by number.
  std::vector<int> DraggableNumbers() {
    std::vector<int> numbers;
    for (int i = 0; i < Stack().SlotCount(); ++i)
      if (DragButton* t = Stack().Slot(i); t && t->Draggable()) numbers.push_back(t->Number());
    return numbers;
  }

  // The tutorial's hand, shown or not yet shown.
  game::TutorialHand* Hand() { return _harness.World().FindFirst<game::TutorialHand>(true); }
  bool HandShown() {
    game::TutorialHand* hand = Hand();
    return hand && hand->GetNode().ActiveInHierarchy();
  }
  bool RefreshShown() {
    platform::Node* n = _harness.Find("RefreshButton");
    return n && n->ActiveInHierarchy();
  }
  bool TutorialButtonShown() {
    platform::Node* n = _harness.Find("TutorialButton");
    return n && n->ActiveInHierarchy();
  }
  int Stored(const std::string& key) {
    auto all = _harness.StoredSettings();
    auto it = all.find(key);
    return it == all.end() ? -1 : it->second;
  }
  // Lines of the debug log written since `from`.
  std::vector<std::string> LogSince(size_t from) {
    std::vector<std::string> out;
    const auto& lines = _harness.LogLines();
    for (size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
    return out;
  }

 private:
  static GameHarness::Options MakeOptions(std::map<std::string, int> stored, std::string culture, uint32_t seed,
                                          Vec2 screenSize) {
    GameHarness::Options o;
    o.screenSize = screenSize;
    o.stored = std::move(stored);
    o.culture = std::move(culture);
    o.seed = seed;
    return o;
  }
  std::string _name;
  GameHarness _harness;
};

}  // namespace additive_test
