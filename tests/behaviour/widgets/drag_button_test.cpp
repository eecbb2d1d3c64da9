// The tiles: what a drag raises and plays, how a tile follows the finger, its counts, icons and
// fades, and its flight back to the slot.
#include "shell/game_controller.h"
#include "tests/behaviour/widgets/widget_support.h"

namespace widgets_test {
namespace {

// The stack of the ten tiles 1..10 (tile k in slot k − 1), initialised as a screen does, and a
// tile line 1775 wide.
struct TileScene {
  // The lambda fills in the pointers stack and line while scene is being constructed, so both can
  // be used as soon as the TileScene exists.
  TileScene()
      : scene([this](Node& root) {
          stack = &templates::MakeNumberStack(root, "Stack",
                                              ui::Place::At({0.5f, 0.0f}, {0, 120}, templates::kStackSize, {0.5f, 0.0f}),
                                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
          // False makes these real tiles, with a number and a drop box; the plate in the last test
          // passes true and gets neither.
          for (const auto& slot : stack->_numbers) slot->Initialize(false);
          line = &templates::MakeNumberLine(root, "Tiles",
                                            ui::Place::At({0.5f, 1.0f}, {0, -200}, {1775, templates::kLineHeight}, {0.5f, 1.0f}),
                                            false);
        }) {}
  DragButton& Tile(int number) { return *stack->Slot(number - 1); }

  NumberStackControls* stack = nullptr;
  NumberLineController* line = nullptr;
  // Must stay the last member: members are initialised in order of declaration, so if scene came
  // first, the nullptr initialisers of stack and line would wipe out what its lambda had stored.
  Scene scene;
};

// What a tile raised, in order, each with the number of audio entries at that moment.
struct Recorder {
  // The subscriptions are keyed by this object's address and their handlers hold that address and
  // the harness by reference, so a Recorder has to stay where it was made, and the harness alive,
  // while the tile can still raise events.
  explicit Recorder(DragButton& tile, GameHarness& harness) {
    const platform::ListenerKey key = platform::ListenerKey::Of(this);
    tile.PointerDown.Subscribe(key, [this, &harness](DragButton&, platform::PointerEventData&) {
      events.push_back("PointerDown");
      audioAt.push_back(harness.AudioLog().size());
    });
    tile.DragStarted.Subscribe(key, [this, &harness](DragButton&, platform::PointerEventData& data) {
      events.push_back("DragStarted");
      audioAt.push_back(harness.AudioLog().size());
      startedAt = data.position;
    });
    tile.Dropped.Subscribe(key, [this, &harness](DragButton&) {
      events.push_back("Dropped");
      audioAt.push_back(harness.AudioLog().size());
    });
  }
  std::vector<std::string> events;
  // Runs parallel to events: audioAt[i] is the length of the audio log when events[i] was raised.
  // Passed to CuesSince, it gives the cues that came after that event.
  std::vector<size_t> audioAt;
  Vec2 startedAt;
};

TEST(DragButton, ADragRaisesDragStartedThenOneDroppedWithTheCuesRightAfter) {
  TileScene s;
  DragButton& tile = s.Tile(3);
  Recorder r(tile, s.scene.harness);
  // Building the scene may already have logged audio, so the cues are counted from here.
  const size_t audio = s.scene.harness.AudioLog().size();
  const Vec2 target{1500, 700};
  s.scene.harness.Drag(tile.GetNode(), target);
  EXPECT_EQ(r.events, (std::vector<std::string>{"PointerDown", "DragStarted", "Dropped"}));
  EXPECT_EQ(s.scene.CuesSince(audio), (std::vector<std::string>{"PickNumber", "DropNumber"}));
  ASSERT_EQ(r.audioAt.size(), 3u);
  // Both cues still lie ahead when PointerDown is raised, and each of the next two checks finds
  // its cue after the matching event. Listeners therefore run before the sound is logged.
  EXPECT_EQ(s.scene.CuesSince(r.audioAt[0]).size(), 2u) << "pointer down plays nothing";
  EXPECT_EQ(s.scene.CuesSince(r.audioAt[1]).front(), "PickNumber");
  EXPECT_EQ(s.scene.CuesSince(r.audioAt[2]), std::vector<std::string>{"DropNumber"});
  // The "IPS" line is logged when a tile ends its drag from its own frame check. Here the tile
  // followed the finger, so the release landed on it and that fallback was not needed.
  EXPECT_EQ(s.scene.LogCount("IPS"), 0) << "the drop reached the tile";
  EXPECT_FALSE(tile.Dragging());
  // The tile's pivot (its centre) lies under the finger where it was let go.
  EXPECT_NEAR(tile.GetNode().WorldPosition().x, target.x, 0.01f);
  EXPECT_NEAR(tile.GetNode().WorldPosition().y, target.y, 0.01f);
  // Half a second of further frames shows that the frame check does not raise a second Dropped
  // after the normal one.
  s.scene.harness.RunSeconds(0.5f);
  EXPECT_EQ(r.events.size(), 3u);
}

// A press and release without movement never becomes a drag, and both the pick and the drop cue
// belong to the drag.
TEST(DragButton, ATapRaisesPointerDownOnlyAndPlaysNothing) {
  TileScene s;
  DragButton& tile = s.Tile(4);
  Recorder r(tile, s.scene.harness);
  const size_t audio = s.scene.harness.AudioLog().size();
  s.scene.harness.Tap(tile.GetNode());
  EXPECT_EQ(r.events, std::vector<std::string>{"PointerDown"});
  EXPECT_TRUE(s.scene.CuesSince(audio).empty());
}

TEST(DragButton, ATileThatIsNotDraggableRaisesNothingAndStays) {
  TileScene s;
  DragButton& tile = s.Tile(4);
  tile.ToggleDraggable(false);
  Recorder r(tile, s.scene.harness);
  const Vec2 before = tile.GetNode().WorldPosition();
  const size_t audio = s.scene.harness.AudioLog().size();
  s.scene.harness.Drag(tile.GetNode(), {1500, 700});
  // Even PointerDown is held back, so listeners cannot tell that a frozen tile was touched.
  EXPECT_TRUE(r.events.empty());
  // Only the sleepy "not now" of a tile that cannot be taken: no pick, no drop.
  EXPECT_EQ(s.scene.CuesSince(audio), std::vector<std::string>{"TileAsleep"});
  EXPECT_EQ(tile.GetNode().WorldPosition(), before);
}

// Whether a drag may carry the tile is settled when it begins. The pointer is driven by hand here,
// because the thaw has to fall between two moves of one and the same drag.
TEST(DragButton, ADragBegunOnAFrozenTileDoesNotCarryItOffWhenTheStackThaws) {
  TileScene s;
  GameHarness& h = s.scene.harness;
  DragButton& tile = s.Tile(1);
  tile.ToggleDraggable(false);
  Recorder r(tile, h);
  const Vec2 before = tile.GetNode().WorldPosition();
  const Vec2 start = GameHarness::CenterOf(tile.GetNode());
  h.PointerDown(start);
  h.RunFrames(1);
  // This move starts the drag while the tile is still frozen, so it is refused.
  h.PointerMove(start + Vec2{40, 40});
  h.RunFrames(1);
  tile.ToggleDraggable(true);  // the stack thaws while the finger is still down
  for (int i = 1; i <= 5; ++i) {
    // The finger goes on from 100 to 340 to the right of the start, with a frame after each move
    // so that the tile has every chance to react.
    h.PointerMove(start + Vec2{40.0f + 60.0f * i, 40.0f});
    h.RunFrames(1);
  }
  h.PointerUp(start + Vec2{340, 40});
  h.RunFrames(2);
  EXPECT_TRUE(r.events.empty());
  EXPECT_FALSE(tile.Dragging());
  EXPECT_EQ(tile.GetNode().WorldPosition(), before);
}

TEST(DragButton, AHiddenTileMadeDraggableRaisesItsEventsButDoesNotMove) {
  TileScene s;
  DragButton& tile = s.Tile(6);
  // Hiding also turns dragging off, so ToggleDraggable(true) has to come after it; in the other
  // order the tile would end up frozen.
  tile.ToggleVisibility(false);
  s.scene.harness.RunSeconds(0.3f);
  EXPECT_TRUE(tile.Hidden());
  EXPECT_FALSE(tile.Draggable());
  tile.ToggleDraggable(true);
  Recorder r(tile, s.scene.harness);
  const Vec2 before = tile.GetNode().WorldPosition();
  const size_t audio = s.scene.harness.AudioLog().size();
  s.scene.harness.Drag(tile.GetNode(), {1500, 700});
  EXPECT_EQ(r.events, (std::vector<std::string>{"PointerDown", "DragStarted", "Dropped"}));
  EXPECT_EQ(s.scene.CuesSince(audio), (std::vector<std::string>{"PickNumber", "DropNumber"}));
  // The drag counts as a full one for listeners and cues, though the tile never leaves its slot.
  EXPECT_EQ(tile.GetNode().WorldPosition(), before);
  // The release came down away from the tile: the tile's own frame check ends the drag, once.
  EXPECT_EQ(s.scene.LogCount("IPS"), 1);
}

TEST(DragButton, ADropOnAnotherDraggableTileRaisesThatTilesDroppedToo) {
  TileScene s;
  // A faded tile made draggable again stays in its slot while dragged, so the finger lifts over
  // its neighbour, which is not being dragged itself.
  DragButton& dragged = s.Tile(6);
  DragButton& under = s.Tile(2);
  dragged.ToggleVisibility(false);
  // Set before the fade has run its course: the drag below still works, so the end of the fade
  // does not take draggability away again.
  dragged.ToggleDraggable(true);
  s.scene.harness.RunSeconds(0.3f);
  Recorder onDragged(dragged, s.scene.harness);
  Recorder onUnder(under, s.scene.harness);
  const size_t audio = s.scene.harness.AudioLog().size();
  s.scene.harness.Drag(dragged.GetNode(), under.GetNode().WorldPosition());
  // Extra frames give the dragged tile's own check time to run after the release.
  s.scene.harness.RunFrames(2);
  // The press fell on the other tile, so this one gets a Dropped with no PointerDown or
  // DragStarted before it. A listener to Dropped must not assume that its tile was being dragged.
  EXPECT_EQ(onUnder.events, std::vector<std::string>{"Dropped"});
  EXPECT_EQ(onDragged.events, (std::vector<std::string>{"PointerDown", "DragStarted", "Dropped"}));
  EXPECT_EQ(s.scene.LogCount("IPS"), 1) << "the dragged tile ends its own drag in its frame step";
  // One DropNumber for each tile that raised Dropped, after the single pick.
  EXPECT_EQ(s.scene.CuesSince(audio), (std::vector<std::string>{"PickNumber", "DropNumber", "DropNumber"}));
  EXPECT_FALSE(dragged.Dragging());
  EXPECT_FALSE(under.Dragging());
}

TEST(DragButton, InitializeRecordsTheSlotMakesTheDropBoxAndShowsTheChosenPicture) {
  TileScene s;
  DragButton& tile = s.Tile(5);
  EXPECT_EQ(tile.Number(), 5);
  // This recorded position is where ReturnToSlot later brings the tile, so Initialize has to run
  // while the tile is in its slot.
  EXPECT_EQ(tile.OriginalPosition(), tile.AnchoredPosition());
  EXPECT_EQ(tile.OriginalSize(), templates::kTileSize);
  ASSERT_NE(tile.DropBox(), nullptr);
  EXPECT_EQ(tile.DropBox()->size, templates::kTileSize);
  EXPECT_EQ(tile.Count(), 0);
  EXPECT_EQ(tile.CountRight(), 0);
  // At zero the badges are hidden, although the text beneath already reads "0".
  EXPECT_FALSE(tile._count->ActiveSelf());
  EXPECT_FALSE(tile._countRight->ActiveSelf());
  EXPECT_EQ(tile._countText->GetText(), "0");
  // A fresh tile has as many icons as its number, and all share the picture chosen in the
  // GameController.
  EXPECT_EQ(tile._icons.size(), 5u);
  const platform::Sprite* chosen = game::GameController::Instance()->SelectedIcon();
  EXPECT_EQ(tile.CurrentIcon(), chosen);
  for (const auto& icon : tile._icons) EXPECT_EQ(icon->GetSprite(), chosen);
  EXPECT_EQ(tile.MainText()->GetText(), "5");
  EXPECT_EQ(tile.ButtonColor(), game::theme::kTileColors[5]);
}

// Count and CountRight read without an argument and write with one; writing also switches the
// badge on or off.
TEST(DragButton, CountsShowTheirHolderOnlyAboveZero) {
  TileScene s;
  DragButton& tile = s.Tile(2);
  tile.Count(3);
  EXPECT_TRUE(tile._count->ActiveSelf());
  EXPECT_EQ(tile.Count(), 3);
  tile.CountRight(7);
  EXPECT_TRUE(tile._countRight->ActiveSelf());
  EXPECT_EQ(tile._countTextRight->GetText(), "7");
  tile.Count(0);
  EXPECT_FALSE(tile._count->ActiveSelf());
  EXPECT_EQ(tile.Count(), 0);
  // Without its holder a write is dropped and a read gives 0: the text keeps the earlier 7 and
  // does not become 4.
  tile._countRight = nullptr;  // a tile without a right badge
  tile.CountRight(4);
  EXPECT_EQ(tile.CountRight(), 0);
  EXPECT_EQ(tile._countTextRight->GetText(), "7");
}

// The list _icons is replaced at once, but the old nodes stay under the parent until the frame
// ends, so a frame has to run before the children are counted.
TEST(DragButton, SetCountRebuildsTheIconRow) {
  TileScene s;
  DragButton& tile = s.Tile(3);
  tile.SetCount(6);
  EXPECT_EQ(tile._icons.size(), 6u);
  EXPECT_EQ(tile._countText->GetText(), "6");
  s.scene.harness.RunFrames(1);
  EXPECT_EQ(tile._iconsParent->ChildCount(), 6) << "the old icons go at the end of the frame";
  for (const auto& icon : tile._icons) EXPECT_EQ(icon->GetSprite(), tile.CurrentIcon());
  tile.SetCount(0);
  s.scene.harness.RunFrames(1);
  EXPECT_TRUE(tile._icons.empty());
  EXPECT_EQ(tile._iconsParent->ChildCount(), 0);
  EXPECT_EQ(tile._countText->GetText(), "0");
}

// The number doubles as the count of icons. The area's inner size is size plus areaDelta, side is
// the inner height, and gap is the width left over by the icons, shared among the spaces between
// them.
struct IconFit {
  int number;
  Vec2 size;
  Vec2 areaDelta;
  float side;
  float gap;
};

class DragButtonIconFit : public ::testing::TestWithParam<IconFit> {};

TEST_P(DragButtonIconFit, IconsAreSquaresSpreadAcrossTheArea) {
  const IconFit f = GetParam();
  TileScene s;
  DragButton& tile = s.Tile(f.number);
  // The delta goes in first, because the icons are fitted to what it leaves of the size given
  // next.
  tile._iconsArea->SetSizeDelta(f.areaDelta);
  tile.SetIconsAreaSize(f.size);
  s.scene.harness.RunSeconds(0.6f);
  EXPECT_NEAR(tile._iconsAreaLayout->Spacing(), f.gap, 1e-3f);
  for (const auto& icon : tile._icons) {
    EXPECT_NEAR(icon->GetNode().RectSize().x, f.side, 1e-3f);
    EXPECT_NEAR(icon->GetNode().RectSize().y, f.side, 1e-3f);
  }
}

// Three icons in 500 × 120 less 20 each way have 480 × 100: side 100, gap (480 − 300) / 2 = 90. A
// single icon has no space to share and gets 0. Four icons of 40 in a width of 60 give a negative
// gap, about −33.3, so they overlap and are not shrunk.
INSTANTIATE_TEST_SUITE_P(Sizes, DragButtonIconFit,
                         ::testing::Values(IconFit{3, {500, 120}, {-20, -20}, 100.0f, 90.0f},
                                           IconFit{1, {173, 112}, {-20, -72}, 40.0f, 0.0f},
                                           IconFit{4, {80, 112}, {-20, -72}, 40.0f, (60.0f - 160.0f) / 3},
                                           IconFit{10, {1775, 112}, {-20, -72}, 40.0f, (1755.0f - 400.0f) / 9}));

TEST(DragButton, TransparencyFadesTheTileAndTheIconsFromAnIndex) {
  TileScene s;
  DragButton& tile = s.Tile(4);
  tile.SetTransparency();
  for (const auto& g : tile._transparency) EXPECT_FLOAT_EQ(g->GetColor().a, 0.3f);
  // The index is the first icon to fade: icon 0 stays opaque and the rest drop to 0.15.
  tile.SetIconTransparency(1);
  EXPECT_FLOAT_EQ(tile._icons[0]->GetColor().a, 1.0f);
  for (size_t i = 1; i < tile._icons.size(); ++i) EXPECT_FLOAT_EQ(tile._icons[i]->GetColor().a, 0.15f);
  const int warnings = s.scene.WarningCount();
  // A negative index is refused with a warning and changes nothing, so icon 0 is still opaque.
  tile.SetIconTransparency(-2);
  EXPECT_EQ(s.scene.WarningCount(), warnings + 1);
  EXPECT_FLOAT_EQ(tile._icons[0]->GetColor().a, 1.0f);
}

TEST(DragButton, MoveNumberSlidesTheLabelAlongTheLaidTile) {
  TileScene s;
  DragButton& tile = s.Tile(4);
  // Widths on the line are shares of its length: 400 / 1775 makes the tile 400 wide. The wait lets
  // it reach that width, which MoveNumber reads.
  s.line->PlaceDragButton(tile, 400.0f / 1775.0f, 0.0f, nullptr, true);
  s.scene.harness.RunSeconds(0.6f);
  const size_t from = s.scene.harness.LogLines().size();
  tile.MoveNumber(0.25f);
  EXPECT_EQ(s.scene.LogStartingWith("[SIZE] ", from), std::vector<std::string>{"[SIZE] 400 perc: 0.25"});
  s.scene.harness.RunSeconds(0.6f);
  // 400 × 0.25 = 100, and the label ends that far to the negative side.
  EXPECT_NEAR(tile._labelRect->AnchoredPosition().x, -100.0f, 1e-3f);
}

// Two animations of different length run together. The size is back within 0.15 s; at 0.65 s the
// tile is still on its way, and at 1.05 s it lies exactly in the slot and can be dragged.
TEST(DragButton, ReturnToSlotRestoresTheSizeQuicklyAndThePositionInOneSecond) {
  TileScene s;
  DragButton& tile = s.Tile(7);
  const Vec2 slot = tile.AnchoredPosition();
  tile.GetNode().SetAnchoredPosition(slot + Vec2{900, 600});
  tile.GetNode().SetSizeDelta({400, 112});
  tile.ReturnToSlot();
  s.scene.harness.RunSeconds(0.15f);
  EXPECT_EQ(tile.GetNode().SizeDelta(), templates::kTileSize);
  s.scene.harness.RunSeconds(0.5f);
  EXPECT_GT((tile.AnchoredPosition() - slot).Length(), 5.0f);
  s.scene.harness.RunSeconds(0.4f);
  EXPECT_EQ(tile.AnchoredPosition(), slot);
  EXPECT_TRUE(tile.Draggable());
}

TEST(DragButton, GrabbingATileOnItsWayBackStopsTheFlight) {
  TileScene s;
  DragButton& tile = s.Tile(2);
  const Vec2 slot = tile.AnchoredPosition();
  tile.GetNode().SetAnchoredPosition(slot + Vec2{900, 600});
  tile.ReturnToSlot();
  s.scene.harness.RunSeconds(0.3f);
  const Vec2 target{300, 900};
  // Caught 0.3 s into the one-second flight, at the place it has reached by then.
  s.scene.harness.PointerDown(GameHarness::CenterOf(tile.GetNode()));
  s.scene.harness.RunFrames(1);
  s.scene.harness.PointerMove(GameHarness::CenterOf(tile.GetNode()) + Vec2{40, 40});
  s.scene.harness.RunFrames(1);
  s.scene.harness.PointerMove(target);
  // Longer than the 0.7 s the flight had left: had it gone on, it would have pulled the tile away
  // from the resting finger.
  s.scene.harness.RunSeconds(1.2f);
  EXPECT_NEAR(tile.GetNode().WorldPosition().x, target.x, 0.01f);
  EXPECT_NEAR(tile.GetNode().WorldPosition().y, target.y, 0.01f);
  s.scene.harness.PointerUp(target);
  s.scene.harness.RunFrames(2);
}

TEST(DragButton, FadingAndShowingAndHowTheBackgroundIsDrawn) {
  TileScene s;
  DragButton& tile = s.Tile(9);
  tile.ToggleVisibility(false);
  s.scene.harness.RunSeconds(0.25f);
  EXPECT_FLOAT_EQ(tile.MainText()->GetColor().a, 0.3f);
  EXPECT_FLOAT_EQ(tile.BackgroundImage()->GetColor().a, 0.3f);
  tile.ToggleVisibility(true);
  s.scene.harness.RunSeconds(0.25f);
  EXPECT_FLOAT_EQ(tile.MainText()->GetColor().a, 1.0f);
  EXPECT_FALSE(tile.Hidden());
  // Hiding switched dragging off, so whoever shows the tile again must also call
  // ToggleDraggable(true) if it is to be picked up.
  EXPECT_FALSE(tile.Draggable()) << "showing a tile does not make it draggable again";
  // A fitted background is sliced, so it can stretch to the width of a laid tile; unfitted, it is
  // a simple picture that keeps its proportions.
  tile.ToggleFit(true);
  EXPECT_EQ(tile.BackgroundImage()->Type(), platform::ImageType::Sliced);
  tile.ToggleFit(false);
  EXPECT_EQ(tile.BackgroundImage()->Type(), platform::ImageType::Simple);
  EXPECT_TRUE(tile.BackgroundImage()->PreserveAspect());
  // With raycasts off, the background no longer catches the pointer.
  tile.ToggleInteractivity(false);
  EXPECT_FALSE(tile.BackgroundImage()->RaycastTarget());
}

TEST(DragButton, APlateIsAPseudoTileWithNoNumberThatALineLaysAndDecorates) {
  DragButton* plate = nullptr;
  NumberLineController* line = nullptr;
  // The locals are captured by reference and filled while the Scene is constructed, so they must
  // be declared before it.
  Scene scene([&](Node& root) {
    line = &templates::MakeNumberLine(root, "Tiles", ui::Place::At({0.5f, 0.5f}, {}, {1775, templates::kLineHeight}), false);
    plate = platform::Instantiate(templates::NumberPlate(), root).GetComponent<DragButton>();
    plate->Initialize(true);
  });
  EXPECT_EQ(plate->Number(), 0);
  EXPECT_EQ(plate->DropBox(), nullptr);
  // The last argument gives the number of icons, which a plate cannot take from its own number, 0.
  // The fractions are shares of the line: 5/21 wide, starting at 1/21.
  line->PlaceDragButton(*plate, 5.0f / 21, 1.0f / 21, nullptr, true, 5);
  plate->Label("5");
  scene.harness.RunSeconds(0.6f);
  EXPECT_EQ(plate->_icons.size(), 5u);
  EXPECT_EQ(plate->Label(), "5");
  // Five icons are shown, yet the gap is worked out from the plate's number and not from the
  // icons, hence 0.
  EXPECT_EQ(plate->_iconsAreaLayout->Spacing(), 0.0f) << "a pseudo tile counts 0 and gets gap 0";
  EXPECT_FALSE(plate->Draggable());
}

}  // namespace
}  // namespace widgets_test
