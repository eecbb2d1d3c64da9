// Pointer events through the real frame loop: what is hit, which handler hears what, one pointer
// at a time, and the input state that Update reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event_system.h"
#include "platform/graphic.h"
#include "platform/ui.h"
#include "ui_scene.h"

namespace platform {
namespace {

using testing_scene::DropRecorder;
using testing_scene::Scene;
using Log = std::vector<std::string>;

// Fixture for pointer tests. Each test builds panels in a fresh scene, queues presses, moves and
// releases, and then runs frames, since an event reaches its handlers only when a frame delivers
// it. Recorders append "name:event" strings to the shared log, so comparing the whole log checks
// which handler heard an event, the order, and that nothing extra arrived. Positions are panel
// centres: a 100 by 100 panel at (300, 300) covers 250 to 350 on both axes.
class PointerTest : public testing::Test {
 protected:
  // A tile at (300, 300) and a drop field at (800, 300), both recorded into the log.
  void TileAndField() {
    Node& tile = scene.Panel(scene.root, "tile", {300, 300}, {100, 100});
    scene.Record(tile, log);
    Node& field = scene.Panel(scene.root, "field", {800, 300}, {200, 200});
    auto& drop = field.AddComponent<DropRecorder>();
    // The recorder keeps a pointer to the fixture's log, so a test may clear the log between two
    // gestures and go on using the same recorders.
    drop.log = &log;
    drop.name = "field";
  }
  Scene scene;
  Log log;
};

// One gesture: how far the pointer travels between press and release, and the full log it must
// leave.
struct MoveCase {
  float distance;
  Log expected;
};

class ClickOrDrag : public PointerTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(ClickOrDrag, ADragBeginsOnlyPastTheThreshold) {
  Node& tile = scene.Panel(scene.root, "tile", {500, 500}, {200, 200});
  scene.Record(tile, log);
  const Vec2 from{500, 500};
  // The factors 0.6 and 0.8 make a 3-4-5 triangle, so the straight-line travel equals the distance
  // while each axis moves less. A threshold tested on one axis alone would miss the drag at
  // exactly kDragThreshold. The longest case, 60, ends at (536, 548), still on the tile, which
  // covers 400 to 600.
  const Vec2 to{500 + GetParam().distance * 0.6f, 500 + GetParam().distance * 0.8f};
  scene.Down(from);
  // A frame between the steps delivers the press, the move and the release separately.
  scene.Frames();
  scene.Move(to);
  scene.Frames();
  scene.Up(to);
  scene.Frames();
  EXPECT_EQ(log, GetParam().expected);
}

// The limit is inclusive: half a unit below kDragThreshold is still a click, the threshold itself
// is a drag. Once a drag has begun the click is gone, and the release gives up, drop and end in
// that order. The tile hears its own drop because the release is still over it.
INSTANTIATE_TEST_SUITE_P(
    Distances, ClickOrDrag,
    testing::Values(MoveCase{0.0f, {"tile:down", "tile:up", "tile:click"}},
                    MoveCase{kDragThreshold - 0.5f, {"tile:down", "tile:up", "tile:click"}},
                    MoveCase{kDragThreshold, {"tile:down", "tile:begin", "tile:up", "tile:drop", "tile:end"}},
                    MoveCase{60.0f, {"tile:down", "tile:begin", "tile:up", "tile:drop", "tile:end"}}));

TEST_F(PointerTest, ADropGoesToWhatIsUnderThePointerAtRelease) {
  Node& tile = scene.Panel(scene.root, "tile", {300, 300}, {100, 100});
  scene.Record(tile, log);
  // The field covers x 1050 to 1350 and the other 1450 to 1750, so the release at (1250, 650) is
  // inside the field alone.
  Node& field = scene.Panel(scene.root, "field", {1200, 600}, {300, 300});
  Node& other = scene.Panel(scene.root, "other", {1600, 600}, {300, 300});
  // Both panels record drops, so a drop sent to the wrong one would show up in the log as
  // "other:drop".
  for (Node* n : {&field, &other}) {
    auto& d = n->AddComponent<DropRecorder>();
    d.log = &log;
    d.name = n->Name();
  }
  // The drop lands on the field's child, and bubbles up to the field.
  scene.Panel(field, "mark", {1250, 650}, {50, 50});
  scene.Drag({300, 300}, {1250, 650});
  EXPECT_EQ(log, (Log{"tile:down", "tile:begin", "tile:up", "field:drop", "tile:end"}));
}

TEST_F(PointerTest, DragMovesGoToTheDragTargetFoundAtThePress) {
  Node& tile = scene.Panel(scene.root, "tile", {300, 300}, {100, 100});
  // Drag moves are recorded only when asked for; elsewhere they are left out so that the logs
  // don't depend on the number of moves.
  scene.Record(tile, log).logDrags = true;
  // The cover spans x 600 to 1000 and has no handlers. By the end of the drag it is the panel
  // under the pointer, yet the moves still go to the tile, and no drop is logged because nothing
  // there takes one.
  scene.Panel(scene.root, "cover", {800, 300}, {400, 400});
  scene.Drag({300, 300}, {800, 300}, 4);
  // Four steps give four drag entries: the step that begins the drag also counts as its first
  // move.
  EXPECT_EQ(log, (Log{"tile:down", "tile:begin", "tile:drag", "tile:drag", "tile:drag", "tile:drag", "tile:up",
                      "tile:end"}));
}

TEST_F(PointerTest, ClickNeedsTheReleaseOverTheSameHandler) {
  Node& a = scene.Panel(scene.root, "a", {300, 300}, {100, 100});
  auto& button = a.AddComponent<Button>();
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  scene.Panel(scene.root, "b", {700, 300}, {100, 100});
  scene.Drag({300, 300}, {700, 300});  // no drag handler anywhere: no drag, and released elsewhere
  EXPECT_EQ(clicks, 0);
  // (330, 320) is about 36 units from the press but inside the button's 250 to 350. With no drag
  // handler to take the gesture over, the travel does not cost the click.
  scene.Drag({300, 300}, {330, 320});  // wandered but released over the button
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TheTopmostGraphicTakesTheHit) {
  Node& back = scene.Panel(scene.root, "back", {500, 500}, {400, 400});
  Node& front = scene.Panel(scene.root, "front", {500, 500}, {200, 200});
  // The child is created after the front panel but sits in the back panel's subtree, so the front
  // still covers it: tree order decides, not creation order.
  Node& child = scene.Panel(back, "child", {500, 500}, {100, 100});
  // A second root shows that a raycast searches every root of the world, not just the first.
  Node& later = scene.world.CreateRoot("later");
  Node& overlay = scene.Panel(later, "overlay", {900, 900}, {100, 100});
  EventSystem& events = scene.world.Events();
  // Back, front and child all contain (500, 500). The next checks take the top one away step by
  // step, so each hit falls through to the one below.
  EXPECT_EQ(&events.Raycast({500, 500})->GetNode(), &front) << "a later sibling lies over an earlier one";
  EXPECT_EQ(&events.Raycast({350, 350})->GetNode(), &back);
  front.SetActive(false);
  EXPECT_EQ(&events.Raycast({500, 500})->GetNode(), &child) << "a child lies over its parent";
  // An image that is no raycast target lets the hit through to what lies behind it, here its own
  // parent.
  child.GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(&events.Raycast({500, 500})->GetNode(), &back);
  back.GetComponent<Image>()->SetEnabled(false);
  // With nothing left to hit the result is null, not the root.
  EXPECT_EQ(events.Raycast({500, 500}), nullptr);
  EXPECT_EQ(&events.Raycast({900, 900})->GetNode(), &overlay);
  EXPECT_EQ(events.Raycast({1500, 100}), nullptr);
}

TEST_F(PointerTest, HitsFollowRotationAndScale) {
  Node& bar = scene.Panel(scene.root, "bar", {960, 540}, {400, 40});
  // Turned by 90 degrees, the 400 by 40 bar covers x 940 to 980 and y 340 to 740, so (960, 700) is
  // inside and (1100, 540) is out. No frame runs between a change and the raycast, so the hit test
  // must use the new transform at once.
  bar.SetRotation(90.0f);
  EventSystem& events = scene.world.Events();
  EXPECT_NE(events.Raycast({960, 700}), nullptr);
  EXPECT_EQ(events.Raycast({1100, 540}), nullptr);
  bar.SetRotation(0.0f);
  EXPECT_NE(events.Raycast({1100, 540}), nullptr);
  // Half scale shrinks the bar about its centre from x 760..1160 to 860..1060: 1100 falls outside,
  // 1050 stays in.
  bar.SetLocalScale(0.5f);
  EXPECT_EQ(events.Raycast({1100, 540}), nullptr);
  EXPECT_NE(events.Raycast({1050, 540}), nullptr);
}

TEST_F(PointerTest, AClippingViewportHidesWhatLiesOutsideIt) {
  Node& viewport = scene.Place(scene.root, "viewport", {500, 500}, {200, 200});
  viewport.AddComponent<RectClip>();
  // The cell spans x 550 to 850 and the viewport 400 to 600, so only 550 to 600 can be hit. The
  // second raycast aims at the cell's own centre and still misses.
  Node& inside = scene.Panel(viewport, "cell", {700, 500}, {300, 100});
  EventSystem& events = scene.world.Events();
  EXPECT_EQ(&events.Raycast({580, 500})->GetNode(), &inside);
  EXPECT_EQ(events.Raycast({700, 500}), nullptr) << "the part outside the viewport takes no hits";
}

TEST_F(PointerTest, DisabledHandlersHearNothingAndTheEventBubblesPastThem) {
  Node& parent = scene.Panel(scene.root, "parent", {500, 500}, {300, 300});
  scene.Record(parent, log);
  Node& tile = scene.Panel(parent, "tile", {500, 500}, {100, 100});
  // Only the recorder is disabled. The tile's image still takes the hit, and the search for a
  // handler then climbs from the tile to the parent.
  scene.Record(tile, log).SetEnabled(false);
  scene.Tap({500, 500});
  EXPECT_EQ(log, (Log{"parent:down", "parent:up", "parent:click"}));
}

TEST_F(PointerTest, ASecondFingerIsIgnoredUntilTheFirstLifts) {
  Node& a = scene.Panel(scene.root, "a", {300, 300}, {100, 100});
  Node& b = scene.Panel(scene.root, "b", {900, 300}, {100, 100});
  scene.Record(a, log);
  scene.Record(b, log);
  scene.Down({300, 300}, 1);
  scene.Frames();
  scene.Down({900, 300}, 2);
  scene.Frames();
  // The second finger's move and release are dropped along with its press; the release must not
  // end the first finger's hold.
  scene.Move({950, 330}, 2);
  scene.Up({900, 300}, 2);
  scene.Frames();
  EXPECT_TRUE(scene.world.Input().PrimaryPointerHeld()) << "the first finger still holds";
  scene.Up({300, 300}, 1);
  scene.Frames();
  // The ignored press is not replayed when the first finger lifts: b has heard nothing.
  EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click"}));
  // Once the first finger is up, any finger may press.
  scene.Down({900, 300}, 2);
  scene.Up({900, 300}, 2);
  scene.Frames();
  EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click", "b:down", "b:up", "b:click"}));
}

// Writes what Update reads of the input state each frame.
class HeldProbe final : public Component {
 public:
  // Update writes through both pointers, so they must be set before the probe's first frame.
  std::vector<bool>* held = nullptr;
  std::vector<bool>* left = nullptr;

 protected:
  void Update() override {
    held->push_back(GetWorld().Input().PrimaryPointerHeld());
    left->push_back(GetWorld().Input().KeyWentDown(Key::Left));
  }
};

TEST_F(PointerTest, UpdateReadsTheReleaseDeliveredInTheSameFrame) {
  Node& a = scene.Panel(scene.root, "a", {300, 300}, {100, 100});
  std::vector<bool> held, left;
  auto& probe = a.AddComponent<HeldProbe>();
  probe.held = &held;
  probe.left = &left;
  scene.Frames();  // the probe starts
  // Drops the entries of the starting frame, so that the vectors hold one entry for each frame
  // below.
  held.clear();
  left.clear();
  scene.Down({300, 300});
  // No key-up follows. The second frame still reads false, so KeyWentDown reports the moment of
  // the press, not that the key is held.
  scene.world.PushInput({InputEvent::Kind::KeyDown, {}, -1, Key::Left});
  scene.Frames();
  scene.Frames();
  scene.Up({300, 300});
  scene.Frames();
  // Pressed and released within one frame: Update already sees it released.
  scene.Down({300, 300});
  scene.Up({300, 300});
  scene.Frames();
  EXPECT_EQ(held, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(left, (std::vector<bool>{true, false, false, false})) << "a key goes down for one frame only";
}

TEST_F(PointerTest, ACancelledPointerEndsTheDragAsAReleaseWhereItWas) {
  TileAndField();
  scene.Down({300, 300});
  scene.Frames();
  scene.Move({800, 300});
  scene.Frames();
  // The event carries an empty position. The release uses the pointer's last known place, (800,
  // 300), which is why the field hears a drop.
  scene.world.PushInput({InputEvent::Kind::PointerCancel, {}, -1});
  scene.Frames();
  EXPECT_EQ(log, (Log{"tile:down", "tile:begin", "tile:up", "field:drop", "tile:end"}));
  EXPECT_FALSE(scene.world.Input().PrimaryPointerHeld());
  // A press cancelled before any drag ends as a release where it was: over the tile, a tap.
  log.clear();
  scene.Down({300, 300});
  scene.Frames();
  scene.world.PushInput({InputEvent::Kind::PointerCancel, {}, -1});
  scene.Frames();
  EXPECT_EQ(log, (Log{"tile:down", "tile:up", "tile:click"}));
}

// A release that never came: the same pointer presses again, or the backend says it was lost.
// The old press ends without a click or a drop (where it lifted is not known), and the new
// press is delivered as any other.
TEST_F(PointerTest, APressWhoseReleaseWasLostEndsWithoutAClickOrADrop) {
  TileAndField();
  scene.Down({300, 300}, 4);
  scene.Frames();
  scene.Move({800, 300}, 4);
  scene.Frames();
  scene.Down({300, 300}, 4);  // the same finger again: it lifted unseen over the field
  scene.Frames();
  // The old press is closed before the new one is delivered. There is no field:drop, although the
  // pointer was last seen over the field; a cancel in the same place would have dropped.
  EXPECT_EQ(log, (Log{"tile:down", "tile:begin", "tile:up", "tile:end", "tile:down"}));
  EXPECT_TRUE(scene.world.Input().PrimaryPointerHeld());
  // The pointer is over the tile, where a cancel would count as a tap; a lost pointer gives the up
  // without a click.
  scene.world.PushInput({InputEvent::Kind::PointerLost, {}, 4});
  scene.Frames();
  EXPECT_EQ(log, (Log{"tile:down", "tile:begin", "tile:up", "tile:end", "tile:down", "tile:up"}));
  EXPECT_FALSE(scene.world.Input().PrimaryPointerHeld());
}

// --- buttons ---

TEST_F(PointerTest, AButtonTintsWhilePressedAndClicksOnlyWhenInteractable) {
  Node& n = scene.Panel(scene.root, "button", {300, 300}, {100, 100});
  auto& button = n.AddComponent<Button>();
  auto* image = n.GetComponent<Image>();
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  scene.Down({300, 300});
  scene.Frames();
  EXPECT_LT(image->Tint().r, 1.0f);
  EXPECT_EQ(image->GetColor(), Color::White()) << "the tint leaves the colour alone";
  scene.Up({300, 300});
  scene.Frames();
  EXPECT_EQ(image->Tint(), Color::White());
  EXPECT_EQ(clicks, 1);
  // The flag blocks both routes to the listeners, the pointer and a direct Press, so the count
  // stays at 1.
  button.SetInteractable(false);
  scene.Tap({300, 300});
  button.Press();
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(true);
  button.Press();
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ListenersMayRemoveThemselvesWhileTheClickIsRaised) {
  Node& n = scene.Panel(scene.root, "button", {300, 300}, {100, 100});
  auto& button = n.AddComponent<Button>();
  std::vector<int> calls;
  // The key is made from an address and a number, so two listeners of one owner can be told apart
  // and removed singly.
  const ListenerKey first = ListenerKey::Of(&calls, 1);
  button.AddListener(first, [&] {
    calls.push_back(1);
    button.RemoveListener(first);
  });
  // This listener comes after the one that removes itself, so it would be skipped if the removal
  // shifted the list under the running call.
  button.AddListener(ListenerKey::Of(&calls, 2), [&] { calls.push_back(2); });
  scene.Tap({300, 300});
  scene.Tap({300, 300});
  // The first tap calls 1 and then 2; the second finds only 2 left.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
  button.RemoveAllListeners();
  scene.Tap({300, 300});
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
}  // namespace platform
