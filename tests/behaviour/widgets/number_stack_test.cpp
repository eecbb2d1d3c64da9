// The number stack: refilling slots, lifting the dragged tile's row, fading and switching tiles,
// drawing a random tile.
#include "tests/behaviour/widgets/widget_support.h"

namespace widgets_test {
namespace {

// Checks the number stack on a small screen holding one ten-tile stack and one tile that belongs
// to no slot. Each test builds its own StackScene, calls the stack directly or drags tiles through
// the harness, then reads slots, sibling order, colours or log lines. Slots are counted from 0
// while tiles carry numbers from 1, so slot 6 holds tile 7. Fades and pops need frames to run, so
// tests that look at their results advance the harness first.
struct StackScene {
  StackScene()
      : scene([this](Node& root) {
          stack = &templates::MakeNumberStack(root, "Stack",
                                              ui::Place::At({0.5f, 0.0f}, {0, 120}, templates::kStackSize, {0.5f, 0.0f}),
                                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
          for (const auto& slot : stack->_numbers) slot->Initialize(false);
          loose = &MakeTile(root, 0, {700, -300});
        }) {}
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (int i = 0; i < stack->SlotCount(); ++i) {
      const DragButton* tile = stack->Slot(i);
      // An empty slot is passed over, and the alpha test also leaves out a tile that is no longer
      // marked hidden but has not yet come back to full alpha.
      if (tile && !tile->Hidden() && tile->BackgroundImage()->GetColor().a > 0.999f) out.push_back(i);
    }
    return out;
  }

  NumberStackControls* stack = nullptr;
  DragButton* loose = nullptr;
  // Must stay the last member: its constructor runs the builder, which sets stack and loose
  // through this. Declared earlier, the nullptr defaults of those two would be applied afterwards
  // and wipe the pointers.
  Scene scene;
};

TEST(NumberStack, TheSlotPositionsAreRecordedAndEverySlotHoldsItsTile) {
  StackScene s;
  ASSERT_EQ(s.stack->SlotCount(), 10);
  for (int k = 0; k < 10; ++k) {
    DragButton& tile = *s.stack->Slot(k);
    EXPECT_EQ(tile.Number(), k + 1);
    EXPECT_EQ(s.stack->Positions()[static_cast<size_t>(k)].XY(), tile.GetNode().LocalPosition());
    // Slots 0 to 4 sit in the lower row and 5 to 9 in the upper one; the recorded positions are
    // local to the tile's own row.
    EXPECT_EQ(tile.GetNode().Parent(), k < 5 ? s.stack->_lowerStack.Get() : s.stack->_upperStack.Get());
  }
  EXPECT_TRUE(s.stack->FillNumbers(true).empty()) << "a full stack has nothing to refill";
}

TEST(NumberStack, ARefillAfterADiscardPopsOneNewTileIntoTheSameSlot) {
  StackScene s;
  DragButton& old = *s.stack->Slot(6);
  const Vec2 oldPlace = old.GetNode().WorldPosition();
  s.stack->DiscardButton(old, true);
  EXPECT_EQ(s.stack->Slot(6), nullptr);
  const std::vector<DragButton*> fresh = s.stack->FillNumbers(true);
  ASSERT_EQ(fresh.size(), 1u);
  DragButton& tile = *fresh[0];
  EXPECT_NE(&tile, &old);
  EXPECT_EQ(s.stack->Slot(6), &tile);
  EXPECT_EQ(tile.Number(), 7);
  EXPECT_EQ(tile.GetNode().Parent(), s.stack->_upperStack.Get());
  EXPECT_EQ(tile.GetNode().LocalPosition(), s.stack->Positions()[6].XY());
  EXPECT_EQ(tile.GetNode().LocalScale(), (Vec2{0, 0}));
  ASSERT_NE(tile.DropBox(), nullptr) << "the new tile comes initialised";
  float highest = 0.0f;
  // The overshoot lies between two resting states, so the scale is sampled after each of 18 frames
  // (0.3 s) and the largest value kept. Two frames later the scale must be exactly 1.
  for (int i = 0; i < 18; ++i) {
    s.scene.harness.RunFrames(1);
    highest = std::max(highest, tile.GetNode().LocalScale().x);
  }
  EXPECT_GT(highest, 1.01f) << "the pop overshoots";
  s.scene.harness.RunFrames(2);
  EXPECT_EQ(tile.GetNode().LocalScale(), (Vec2{1, 1}));
  EXPECT_EQ(old.GetNode().WorldPosition(), oldPlace) << "the discarded tile is left where it is";
  EXPECT_EQ(old.GetNode().Parent(), s.stack->_upperStack.Get());
  // The stack follows the new tile's drags: dragging it lifts the upper row.
  s.stack->_upperStack->SetAsFirstSibling();
  s.scene.harness.Drag(tile.GetNode(), {1500, 800});
  EXPECT_GT(s.stack->_upperStack->SiblingIndex(), s.stack->_lowerStack->SiblingIndex());
  // ... and no longer the discarded one.
  s.stack->_lowerStack->SetAsLastSibling();
  // The lower row has just been put last, so if the stack still listened to the discarded tile,
  // this drag would lift the upper row and the next check would fail.
  s.scene.harness.Drag(old.GetNode(), {1500, 800});
  EXPECT_GT(s.stack->_lowerStack->SiblingIndex(), s.stack->_upperStack->SiblingIndex());
}

TEST(NumberStack, DiscardingATileFromOutsideTheStackEmptiesSlotZeroOnlyWithIncludeZero) {
  StackScene s;
  // The loose tile matches no slot, so with false all ten slots keep their tiles.
  s.stack->DiscardButton(*s.loose, false);
  for (int k = 0; k < 10; ++k) EXPECT_NE(s.stack->Slot(k), nullptr);
  DragButton* first = s.stack->Slot(0);
  // With true the same call empties slot 0, though the tile passed in was never there. The slot
  // only lets go of its tile, which stays alive.
  s.stack->DiscardButton(*s.loose, true);
  EXPECT_EQ(s.stack->Slot(0), nullptr);
  EXPECT_TRUE(first->IsAlive());
  const auto fresh = s.stack->FillNumbers(false);
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0]->Number(), 1);
  EXPECT_EQ(fresh[0]->GetNode().LocalScale(), (Vec2{1, 1})) << "no pop without anim";
}

TEST(NumberStack, TheDraggedTilesRowAndTheTileAreDrawnOnTop) {
  StackScene s;
  Node& lower = *s.stack->_lowerStack;
  Node& upper = *s.stack->_upperStack;
  DragButton& low = *s.stack->Slot(1);
  s.scene.harness.Drag(low.GetNode(), {1400, 700});
  // Later siblings are drawn on top, so two orders matter: the row must come after the other row,
  // and the tile must be the last child within its row.
  EXPECT_EQ(lower.SiblingIndex(), upper.SiblingIndex() + 1);
  EXPECT_EQ(low.GetNode().SiblingIndex(), lower.ChildCount() - 1);
  DragButton& high = *s.stack->Slot(7);
  s.scene.harness.Drag(high.GetNode(), {1400, 700});
  EXPECT_EQ(upper.SiblingIndex(), lower.SiblingIndex() + 1);
  EXPECT_EQ(high.GetNode().SiblingIndex(), upper.ChildCount() - 1);
}

struct StackFading {
  // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
  // digits or underscores.
  const char* name;
  std::function<void(NumberStackControls&)> apply;
  std::vector<int> shown;
};

class NumberStackFading : public ::testing::TestWithParam<StackFading> {};

TEST_P(NumberStackFading, ShownSlotsAreFullAndTheRestFadedAndStill) {
  const StackFading& f = GetParam();
  StackScene s;
  f.apply(*s.stack);
  // Gives the fades time to end; the alpha is then compared with 0.3 itself, not with a range.
  s.scene.harness.RunSeconds(0.3f);
  EXPECT_EQ(s.Shown(), f.shown);
  for (int i = 0; i < 10; ++i) {
    const DragButton& tile = *s.stack->Slot(i);
    const bool shown = std::find(f.shown.begin(), f.shown.end(), i) != f.shown.end();
    if (!shown) {
      EXPECT_FLOAT_EQ(tile.BackgroundImage()->GetColor().a, 0.3f) << i;
      EXPECT_FALSE(tile.Draggable()) << i;
    }
  }
}

// A slot's distance from the index is divided by the offset, and whole steps stay shown. From -1
// with offset 2, slot 1 gives 2 / 2 = 1 and stays, while slot 0 gives 1 / 2 = 0.5 and fades. With
// offset 0 just the slot at the index stays. HideAllAfter(4) keeps slot 4 itself.
INSTANTIATE_TEST_SUITE_P(
    Family, NumberStackFading,
    ::testing::Values(
        StackFading{"OffsetTwoFromOne", [](NumberStackControls& k) { k.HideAllExceptOffset(1, 2); }, {1, 3, 5, 7, 9}},
        StackFading{"OffsetTwoFromMinusOne", [](NumberStackControls& k) { k.HideAllExceptOffset(-1, 2); }, {1, 3, 5, 7, 9}},
        StackFading{"OffsetZero", [](NumberStackControls& k) { k.HideAllExceptOffset(3, 0); }, {3}},
        StackFading{"All", [](NumberStackControls& k) { k.HideAll(); }, {}},
        StackFading{"AfterFour", [](NumberStackControls& k) { k.HideAllAfter(4); }, Range(0, 4)},
        StackFading{"ExceptEight", [](NumberStackControls& k) { k.HideAllExcept(8); }, {8}},
        StackFading{"OneSlot", [](NumberStackControls& k) { k.Hide(2); }, {0, 1, 3, 4, 5, 6, 7, 8, 9}}),
    [](const ::testing::TestParamInfo<StackFading>& info) { return std::string(info.param.name); });

TEST(NumberStack, HideAllExceptOffsetSkipsEmptySlotsAndWritesALinePerFilledSlot) {
  StackScene s;
  s.stack->DiscardButton(*s.stack->Slot(4), false);
  // Taken after the discard, so that only lines written by the call under test are read.
  const size_t from = s.scene.harness.LogLines().size();
  s.stack->HideAllExceptOffset(1, 2);
  const auto lines = s.scene.LogStartingWith("Viable i: ", from);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Viable i: 0, index:1, viable?: False, o: -1, o/off: -0.5");
  // Slot 4 is empty and writes no line, so entry 4 belongs to slot 5: o = 5 - 1 = 4, and 4 / 2 = 2
  // is whole, hence viable.
  EXPECT_EQ(lines[4], "Viable i: 5, index:1, viable?: True, o: 4, o/off: 2");
}

TEST(NumberStack, OnlyTheShownTileBecomesDraggableWhenHiddenTilesAreIgnored) {
  StackScene s;
  s.stack->HideAllExcept(3);
  // Switches all tiles off first, hidden ones included, so that slot 3 being draggable afterwards
  // can only come from the next call.
  s.stack->ToggleDraggableButtons(false, false);
  s.stack->ToggleDraggableButtons(true, true);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(s.stack->Slot(k)->Draggable(), k == 3) << k;
  s.stack->ToggleDraggableButtons(true, false);
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(s.stack->Slot(k)->Draggable()) << k;
}

TEST(NumberStack, HidingAnEmptyOrUnknownSlotWarnsAndDoesNothing) {
  StackScene s;
  s.stack->DiscardButton(*s.stack->Slot(2), false);
  const int warnings = s.scene.WarningCount();
  s.stack->Hide(2);
  // The slots run from 0 to 9, so 10 is the first index past the end. Together with the empty slot
  // 2 and the index -1 that makes three warnings, one per call.
  s.stack->Hide(10);
  s.stack->Hide(-1);
  EXPECT_EQ(s.scene.WarningCount(), warnings + 3);
  s.scene.harness.RunSeconds(0.3f);
  EXPECT_EQ(s.Shown(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(NumberStack, ARandomTileComesFromAnySlotAndAnEmptySlotGivesNone) {
  StackScene s;
  s.stack->DiscardButton(*s.stack->Slot(5), false);
  std::vector<int> drawn(11, 0);
  for (int i = 0; i < 400; ++i) {
    DragButton* tile = s.stack->GetRandomButton();
    // Bins 0 to 9 count tiles by slot and bin 10 counts the draws that returned null. Slot 5 was
    // emptied, so its bin must stay at zero.
    drawn[tile ? static_cast<size_t>(tile->Number() - 1) : 10] += 1;
  }
  // With even draws, the chance of missing a given slot 400 times is 0.9 to the power 400, far
  // below one in a billion, so the random draw does not make this check flaky.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(drawn[static_cast<size_t>(k)] > 0, k != 5) << k;
  EXPECT_GT(drawn[10], 0);
}

}  // namespace
}  // namespace widgets_test
