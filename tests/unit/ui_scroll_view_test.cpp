// The horizontal scroll view: position and content offset, when ValueChanged is raised, and the
// finger moving it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphic.h"
#include "platform/ui.h"
#include "ui_scene.h"

namespace platform {
namespace {

using testing_scene::Scene;

// Drives a horizontal scroll view from code and by simulated finger, and checks its normalised
// position, the content's offset and the notifications raised. The content is 2000 wider than the
// viewport, so position p puts it at x = -2000 × p from the view's left edge. The fixture's
// listener appends each raised position to a list, which tests compare from its first entry, so
// building the fixture must raise nothing. Pointer input is queued and handled by the next frame,
// while setting the position from code takes effect at once.
class ScrollViewTest : public testing::Test {
 protected:
  // A 1000 wide viewport centred on the screen (left edge at 460) over 3000 wide content.
  ScrollViewTest()
      : view(scene.Place(scene.root, "view", {960, 540}, {1000, 300})), content(scene.WideContent(view, 3000)) {
    // The image makes the content a target for pointer hits, so a finger pressed on bare content
    // can start a drag.
    content.AddComponent<Image>();
    scroll = &view.AddComponent<ScrollView>();
    scroll->content = &content;
    scroll->ValueChanged.Subscribe(ListenerKey::Of(this), [this](Vec2 v) { raised.push_back(v.x); });
    scene.Frames();
  }

  // The view is placed in the scene and the content is built inside the view, so these members
  // must be declared in this order.
  Scene scene;
  Node& view;
  Node& content;
  ScrollView* scroll;
  std::vector<float> raised;
};

TEST_F(ScrollViewTest, PositionMovesTheContentByItsOverhang) {
  struct Case {
    float set, stored, contentX;
  };
  // Values outside 0 to 1 are clamped before they are stored: 1.7 becomes 1 and moves the content
  // by the whole 2000. The last case must stay 0.1, because the world rectangle checked after the
  // loop expects its offset of 200.
  for (Case c : {Case{0.5f, 0.5f, -1000.0f}, Case{1.0f, 1.0f, -2000.0f}, Case{0.25f, 0.25f, -500.0f},
                 Case{1.7f, 1.0f, -2000.0f}, Case{-3.0f, 0.0f, 0.0f}, Case{0.1f, 0.1f, -200.0f}}) {
    scroll->SetHorizontalNormalizedPosition(c.set);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), c.stored) << c.set;
    EXPECT_NEAR(content.AnchoredPosition().x, c.contentX, 1e-3f) << c.set;
  }
  // Taking effect at once means the content's world rectangle has moved already.
  EXPECT_NEAR(content.WorldRect().x, 460.0f - 200.0f, 1e-3f);
}

TEST_F(ScrollViewTest, ValueChangedIsRaisedAtOnceAndOnlyOnAnExactChange) {
  scroll->SetHorizontalNormalizedPosition(0.3f);
  EXPECT_EQ(raised, (std::vector<float>{0.3f}));
  scroll->SetHorizontalNormalizedPosition(0.3f);
  // The position returns to 0 here, so the -1 that follows clamps to the value already held and
  // raises nothing. The last call is raised because it starts from 0, not from 0.3.
  scroll->SetHorizontalNormalizedPosition(0.0f);
  scroll->SetHorizontalNormalizedPosition(-1.0f);  // clamps to 0: no change
  scroll->SetHorizontalNormalizedPosition(0.30000001f);
  EXPECT_EQ(raised, (std::vector<float>{0.3f, 0.0f, 0.30000001f}));
  scene.Frames(5);
  EXPECT_EQ(raised.size(), 3u) << "a still view raises nothing by itself";
}

TEST_F(ScrollViewTest, ListenersMayMoveAnotherViewFromTheNotification) {
  Node& other = scene.Place(scene.root, "other", {960, 200}, {1000, 100});
  Node& otherContent = other.CreateChild("content");
  otherContent.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  otherContent.SetPivot({0.0f, 0.5f});
  otherContent.SetSizeDelta({2000, 100});
  auto& follower = other.AddComponent<ScrollView>();
  follower.content = &otherContent;
  std::vector<float> followed;
  follower.ValueChanged.Subscribe(ListenerKey::Of(&followed), [&](Vec2 v) { followed.push_back(v.x); });
  // The follower is moved while the first view is still notifying its listeners. Its overhang is
  // 2000 - 1000 = 1000, so 0.75 gives -750, and its own listener hears of the move exactly once
  // with no frame run.
  scroll->ValueChanged.Subscribe(ListenerKey::Of(&follower),
                                 [&](Vec2 v) { follower.SetHorizontalNormalizedPosition(v.x); });
  scroll->SetHorizontalNormalizedPosition(0.75f);
  EXPECT_EQ(followed, (std::vector<float>{0.75f}));
  EXPECT_NEAR(otherContent.AnchoredPosition().x, -750.0f, 1e-3f);
}

TEST_F(ScrollViewTest, ContentThatFitsKeepsThePositionAtZero) {
  scroll->SetHorizontalNormalizedPosition(0.5f);
  raised.clear();
  // Content narrower than the view has no overhang, so the position reads 0 right away, and the
  // notification has arrived once the next frame is done.
  content.SetSizeDelta({800, 300});
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
  scene.Frames();
  EXPECT_EQ(raised, (std::vector<float>{0.0f})) << "shrinking the content re-clamps once";
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, 0.0f);
  // With nothing to scroll, a requested 0.7 stays 0, so no second notification is raised.
  scroll->SetHorizontalNormalizedPosition(0.7f);
  scene.Frames();
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
  EXPECT_EQ(raised.size(), 1u);
  // Growing again keeps 0 until something moves it; the content follows a later width at once.
  content.SetSizeDelta({2000, 300});
  scroll->SetHorizontalNormalizedPosition(1.0f);
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, -1000.0f);
  // The position stays at 1 while the overhang falls from 1000 to 500, so the content has to move
  // to -500 to keep its right edge on the view's.
  content.SetSizeDelta({1500, 300});
  scene.Frames();
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, -500.0f);
}

TEST_F(ScrollViewTest, DraggingTheContentMovesItWithTheFinger) {
  scene.Down({900, 540});
  scene.Frames();
  for (int i = 1; i <= 6; ++i) {
    // Six steps of 50 make 300. The whole way from the press counts, including the step on which
    // the drag began, or the position would fall short of 0.15.
    scene.Move({900.0f - 50.0f * i, 540});
    scene.Frames();
  }
  // 300 pixels left over an overhang of 2000.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.15f, 1e-5f);
  EXPECT_NEAR(content.AnchoredPosition().x, -300.0f, 1e-3f);
  ASSERT_FALSE(raised.empty());
  EXPECT_FLOAT_EQ(raised.back(), scroll->HorizontalNormalizedPosition());
  // Holding still before letting go leaves nothing to glide with.
  scene.Frames(60);
  scene.Up({600, 540});
  scene.Frames(30);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.15f, 1e-3f);
}

TEST_F(ScrollViewTest, AFlickGlidesOnAfterReleaseAndComesToRest) {
  scene.Down({1300, 540});
  scene.Frames();
  for (int i = 1; i <= 5; ++i) {
    // Moving 40 units a frame right up to the release leaves the view with speed, unlike the drag
    // that holds still for a second first.
    scene.Move({1300.0f - 40.0f * i, 540});
    scene.Frames();
  }
  scene.Up({1100, 540});
  scene.Frames();
  const float atRelease = scroll->HorizontalNormalizedPosition();
  scene.Frames(10);
  const float gliding = scroll->HorizontalNormalizedPosition();
  EXPECT_GT(gliding, atRelease);
  // Ten seconds are enough for the glide to die out, and the 30 frames after it prove that the
  // view really rests.
  scene.Frames(600);
  const float rest = scroll->HorizontalNormalizedPosition();
  scene.Frames(30);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), rest);
  EXPECT_LE(rest, 1.0f);
  // Setting from code stops a glide at once.
  scene.Down({1300, 540});
  scene.Frames();
  for (int i = 1; i <= 5; ++i) {
    scene.Move({1300.0f - 40.0f * i, 540});
    scene.Frames();
  }
  scene.Up({1100, 540});
  scene.Frames();
  // Set while the second flick is still gliding. Any speed left over would carry the view away
  // from 0.05 during the next 20 frames.
  scroll->SetHorizontalNormalizedPosition(0.05f);
  scene.Frames(20);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.05f);
}

TEST_F(ScrollViewTest, ADragThatBeginsOnAButtonMovesTheViewInsteadOfClicking) {
  Node& cell = scene.Panel(content, "cell", {700, 540}, {150, 150});
  auto& button = cell.AddComponent<Button>();
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  scroll->inertia = false;  // so that the view stays where the finger left it
  // The press lands on the button, but the 200 units of movement go to the view around it: 200 /
  // 2000 = 0.1.
  scene.Drag({700, 540}, {500, 540});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.1f, 1e-3f);
  // A tap on the same button still clicks.
  scroll->SetHorizontalNormalizedPosition(0.0f);
  // Going back to 0 first is needed, because the drag left the button centred at x = 500, out of
  // reach of a tap at 700.
  scene.Tap({700, 540});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
