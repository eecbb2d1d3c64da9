// The tutorial hand: its glide and its pulse, stopping, the mirrored picture, and always being
// drawn on top. Also RTUtils.ScreenSpaceRect.
#include "tests/behaviour/widgets/widget_support.h"

namespace widgets_test {
namespace {

// Checks the tutorial hand, made from its real template, together with the rectangle helper
// RTUtils::ScreenSpaceRect. Tests start a glide with MoveTo or a pulse with HoverOver, advance the
// harness by frames or seconds, and read the hand's world position and horizontal scale. The scene
// also places a node after the hand among its siblings, which the drawing-order test needs. The
// scene member comes last because building it sets the two pointers declared before it.
struct HandScene {
  HandScene()
      : scene([this](Node& root) {
          Node& hand = platform::Instantiate(templates::TutorialHand(), root);
          this->hand = hand.GetComponent<TutorialHand>();
          after = &ui::MakeRect(root, "DrawnAfterTheHand", ui::Place::At({0.5f, 0.5f}, {}, {10, 10}));
        }) {}
  Vec2 Position() const { return hand->GetNode().WorldPosition(); }
  float Scale() const { return hand->GetNode().LocalScale().x; }

  TutorialHand* hand = nullptr;
  Node* after = nullptr;
  Scene scene;
};

TEST(TutorialHand, MoveToStandsGlidesStandsAndStartsOverFromTheOrigin) {
  HandScene s;
  s.hand->MoveTo({100, 200}, {700, 200});
  EXPECT_EQ(s.Position(), (Vec2{100, 200})) << "the hand is put at the origin at once";
  struct Sample {
    int frame;  // frames since MoveTo
    float x;
  };
  // 0.4 s standing, 1.0 s gliding (in-out-sine: halfway at half time), 0.4 s standing: 1.8 s a loop.
  const Sample samples[] = {{18, 100.0f}, {24, 100.0f}, {54, 400.0f}, {84, 700.0f}, {90, 700.0f}, {105, 700.0f},
                            {111, 100.0f}, {132, 100.0f}, {162, 400.0f}};
  int frame = 0;
  for (const Sample& sample : samples) {
    // Sample frames count from MoveTo, so only the difference to the previous sample is run. Frame
    // 54 is 0.9 s: 0.4 s standing and half of the glide, hence x = 400. The loop restarts at frame
    // 108, so frame 162 shows the same point again.
    s.scene.harness.RunFrames(sample.frame - frame);
    frame = sample.frame;
    // At mid-glide the hand covers about 16 units a frame, so this tolerance still catches timing
    // that is off by a single frame.
    EXPECT_NEAR(s.Position().x, sample.x, 0.6f) << "frame " << sample.frame;
    EXPECT_NEAR(s.Position().y, 200.0f, 1e-3f) << "frame " << sample.frame;
  }
}

TEST(TutorialHand, ASecondHoverOverJumpsAtOnceAndPulsesFromTheScaleReached) {
  HandScene s;
  s.hand->HoverOver({500, 500});
  s.scene.harness.RunSeconds(0.25f);
  const float reached = s.Scale();
  EXPECT_GT(reached, 1.0f);
  EXPECT_LT(reached, 1.5f);
  s.hand->HoverOver({900, 300});
  EXPECT_EQ(s.Position(), (Vec2{900, 300}));
  // A new HoverOver moves the hand but keeps its scale, so the picture does not snap back to 1 in
  // mid-pulse.
  EXPECT_FLOAT_EQ(s.Scale(), reached);
  float high = 0.0f;
  // 24 frames are 0.4 s, enough to grow to 1.5; the next 24 shrink back. The lower end of the
  // pulse is the scale at the time of the call, not 1.
  for (int i = 0; i < 24; ++i) {
    s.scene.harness.RunFrames(1);
    high = std::max(high, s.Scale());
    EXPECT_GE(s.Scale(), reached - 1e-4f);
  }
  EXPECT_NEAR(high, 1.5f, 1e-3f);
  // Starts above any scale the pulse reaches, so the first frame replaces it.
  float low = 10.0f;
  for (int i = 0; i < 24; ++i) {
    s.scene.harness.RunFrames(1);
    low = std::min(low, s.Scale());
  }
  EXPECT_NEAR(low, reached, 1e-3f) << "the pulse shrinks back to where it started";
  EXPECT_EQ(s.Position(), (Vec2{900, 300}));
}

TEST(TutorialHand, StopTweenFreezesTheHandAndIsHarmlessWithoutAnimation) {
  HandScene s;
  s.hand->StopTween();
  s.hand->MoveTo({100, 200}, {700, 200});
  // Half-way through the glide, where the hand moves fastest, so a tween that kept running would
  // show clearly in the position.
  s.scene.harness.RunSeconds(0.9f);
  s.hand->StopTween();
  const Vec2 stopped = s.Position();
  s.scene.harness.RunSeconds(1.0f);
  EXPECT_EQ(s.Position(), stopped);
  s.hand->StopTween();
}

TEST(TutorialHand, TheRegularHandHangsBelowLeftAndTheMirroredAboveRightOfItsTarget) {
  HandScene s;
  EXPECT_FALSE(s.hand->Mirrored());
  // Equal origin and target keep the hand still, so its rectangle can be compared with the point.
  // With the pivot at (1, 1) the top right corner lies on the target; with (0, 0), once mirrored,
  // the bottom left one does.
  s.hand->MoveTo({800, 600}, {800, 600});
  platform::Rect r = s.hand->GetNode().WorldRect();
  EXPECT_NEAR(r.XMax(), 800.0f, 1e-3f);
  EXPECT_NEAR(r.YMax(), 600.0f, 1e-3f);
  s.hand->Mirrored(true);
  EXPECT_TRUE(s.hand->Mirrored());
  EXPECT_EQ(s.hand->GetNode().Pivot(), (Vec2{0, 0}));
  EXPECT_EQ(s.hand->_image->GetSprite(), s.hand->_mirroredPicture);
  s.hand->MoveTo({800, 600}, {800, 600});
  r = s.hand->GetNode().WorldRect();
  EXPECT_NEAR(r.x, 800.0f, 1e-3f);
  EXPECT_NEAR(r.y, 600.0f, 1e-3f);
  s.hand->Mirrored(false);
  EXPECT_EQ(s.hand->GetNode().Pivot(), (Vec2{1, 1}));
  EXPECT_EQ(s.hand->_image->GetSprite(), s.hand->_regularPicture);
  EXPECT_FALSE(s.hand->_image->RaycastTarget()) << "the hand never catches the child's finger";
}

TEST(TutorialHand, TheHandIsDrawnAboveItsSiblings) {
  HandScene s;
  // Makes sure the hand really starts below another node; otherwise the final check would hold
  // without the hand being raised.
  ASSERT_GT(s.after->SiblingIndex(), s.hand->GetNode().SiblingIndex());
  s.scene.harness.RunFrames(1);
  EXPECT_EQ(s.hand->GetNode().SiblingIndex(), s.hand->GetNode().Parent()->ChildCount() - 1);
}

TEST(RTUtils, ScreenSpaceRectMeasuresFromTheTopOfTheScreen) {
  Node* box = nullptr;
  Scene scene([&](Node& root) {
    box = &ui::MakeRect(root, "Box", ui::Place::At({0, 0}, {300, 200}, {120, 80}));
    box->SetLocalScale({2, 0.5f});
  });
  const platform::Rect r = game::RTUtils::ScreenSpaceRect(*box);
  const Vec2 world = box->WorldPosition();
  // The size includes the node's scale: 120 * 2 = 240 wide and 80 * 0.5 = 40 high.
  EXPECT_FLOAT_EQ(r.width, 240.0f);
  EXPECT_FLOAT_EQ(r.height, 40.0f);
  EXPECT_FLOAT_EQ(r.x, world.x + 300.0f);
  EXPECT_FLOAT_EQ(r.y, 1080.0f - world.y - 200.0f);
}

}  // namespace
}  // namespace widgets_test
