// The slide-in: the jump out, the wait, the slide back, the buttons kept unusable meanwhile, and
// the hidden start.
#include "tests/behaviour/widgets/widget_support.h"

namespace widgets_test {
namespace {

struct SlideScene {
  explicit SlideScene(bool hideAtStart = false, bool playAtStart = false)
      : scene([this, hideAtStart, playAtStart](Node& root) {
          panel = &ui::MakeRect(root, "Panel", ui::Place::At({0.5f, 0.5f}, {0, 0}, {600, 400}));
          button = &ui::MakeButton(*panel, "Button", ui::Place::At({0.5f, 0.5f}, {}, {200, 120}), "");
          hiddenButton = &ui::MakeButton(*panel, "HiddenButton", ui::Place::At({0.5f, 0.0f}, {}, {200, 120}), "");
          // Has to happen before SlideIn is added: the first test relies on this button being
          // inactive when the component is created.
          hiddenButton->GetNode().SetActive(false);
          slide = &panel->AddComponent<SlideIn>();
          slide->offset = {0, -600};
          slide->delay = 0.2f;
          slide->duration = 0.5f;
          slide->hideAtStart = hideAtStart;
          slide->playAtStart = playAtStart;
          slide->easing = platform::Ease::OutCubic;
        }) {
    slide->SlideComplete.Subscribe(platform::ListenerKey::Of(this), [this] { ++completed; });
  }
  Vec2 Position() const { return panel->AnchoredPosition(); }

  Node* panel = nullptr;
  platform::Button* button = nullptr;
  platform::Button* hiddenButton = nullptr;
  SlideIn* slide = nullptr;
  int completed = 0;
  Scene scene;
};

TEST(SlideIn, ASlideJumpsOutWaitsThenSlidesBackAndOnlyThenFreesItsButtons) {
  SlideScene s;
  // One frame lets the component start, and shows that without either start flag the panel stays
  // at rest.
  s.scene.harness.RunFrames(1);
  EXPECT_EQ(s.Position(), (Vec2{0, 0}));
  s.slide->Slide();
  EXPECT_EQ(s.Position(), (Vec2{0, -600}));
  EXPECT_FALSE(s.button->Interactable());
  EXPECT_TRUE(s.hiddenButton->Interactable()) << "a button inactive at creation is left alone";
  // Still inside the 0.2 s delay, so the panel has not moved from its displaced place.
  s.scene.harness.RunSeconds(0.18f);
  EXPECT_EQ(s.Position(), (Vec2{0, -600}));
  // Now 0.48 s after the call, about 0.28 s into the movement. OutCubic has covered roughly 91
  // percent of the way by then, which puts y near -51.
  s.scene.harness.RunSeconds(0.3f);
  EXPECT_GT(s.Position().y, -600.0f);
  EXPECT_LT(s.Position().y, 0.0f);
  EXPECT_EQ(s.Position().y, std::round(s.Position().y)) << "snapped to whole units";
  EXPECT_FALSE(s.slide->IsSlideComplete());
  EXPECT_EQ(s.completed, 0);
  EXPECT_FALSE(s.button->Interactable());
  s.scene.harness.RunSeconds(0.25f);
  EXPECT_EQ(s.Position(), (Vec2{0, 0}));
  EXPECT_TRUE(s.slide->IsSlideComplete());
  EXPECT_EQ(s.completed, 1);
  EXPECT_TRUE(s.button->Interactable());
  // Extra time after the end, to show that one slide raises its event once.
  s.scene.harness.RunSeconds(1.0f);
  EXPECT_EQ(s.completed, 1);
  // A later slide: complete stays true while it runs.
  s.slide->Slide();
  EXPECT_TRUE(s.slide->IsSlideComplete());
  s.scene.harness.RunSeconds(0.8f);
  EXPECT_EQ(s.completed, 2);
  EXPECT_EQ(s.Position(), (Vec2{0, 0}));
}

TEST(SlideIn, AHiddenStartWaitsDisplacedUntilSlideBringsItIn) {
  SlideScene s(true);
  s.scene.harness.RunFrames(1);
  EXPECT_EQ(s.Position(), (Vec2{0, -600}));
  s.scene.harness.RunSeconds(1.0f);
  EXPECT_EQ(s.Position(), (Vec2{0, -600}));
  s.slide->Slide();
  // The panel was already displaced, so a jump added to the current position would land at -1200.
  // The jump is measured from the resting place instead.
  EXPECT_EQ(s.Position(), (Vec2{0, -600}));
  s.scene.harness.RunSeconds(0.8f);
  EXPECT_EQ(s.Position(), (Vec2{0, 0}));
  EXPECT_EQ(s.completed, 1);
}

TEST(SlideIn, PlayAtStartSlidesInOnTheFirstFrame) {
  SlideScene s(false, true);
  s.scene.harness.RunFrames(1);
  EXPECT_EQ(s.Position(), (Vec2{0, -600}));
  s.scene.harness.RunSeconds(0.8f);
  EXPECT_EQ(s.Position(), (Vec2{0, 0}));
  EXPECT_EQ(s.completed, 1);
}

struct Repeat {
  const char* name;
  std::function<void(SlideScene&)> moves;
};

class SlideInRepeats : public ::testing::TestWithParam<Repeat> {};

// Each sequence starts hidden and must end exactly at (0, 0) with the button usable. An
// implementation that took its resting place from wherever the panel happened to be would end
// short by some part of 600.
TEST_P(SlideInRepeats, RepeatedSlidesAndHidesNeverDrift) {
  SlideScene s(true);
  s.scene.harness.RunFrames(1);
  GetParam().moves(s);
  s.scene.harness.RunSeconds(1.0f);
  EXPECT_EQ(s.Position(), (Vec2{0, 0}));
  EXPECT_TRUE(s.button->Interactable());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SlideInRepeats,
    ::testing::Values(
        Repeat{"SlideTwiceAfterAHiddenStart",
               [](SlideScene& s) {
                 s.slide->Slide();
                 s.scene.harness.RunSeconds(1.0f);
                 s.slide->Slide();
               }},
        Repeat{"SlideWhileSliding",
               [](SlideScene& s) {
                 s.slide->Slide();
                 s.scene.harness.RunSeconds(0.4f);
                 s.slide->Slide();
                 // The two restarts hit different phases: the first comes 0.4 s in, during the
                 // movement, and this one 0.1 s after a restart, during the delay.
                 s.scene.harness.RunSeconds(0.1f);
                 s.slide->Slide();
               }},
        Repeat{"HideWhileSlidingThenSlide",
               [](SlideScene& s) {
                 s.slide->Slide();
                 s.scene.harness.RunSeconds(0.4f);
                 s.slide->Hide();
                 // Longer than the rest of the interrupted slide, so a slide that Hide had left
                 // running would have carried the panel away from -600.
                 s.scene.harness.RunSeconds(1.0f);
                 EXPECT_EQ(s.Position(), (Vec2{0, -600}));
                 s.slide->Slide();
               }},
        Repeat{"HideTwiceThenSlide",
               [](SlideScene& s) {
                 s.slide->Slide();
                 s.scene.harness.RunSeconds(1.0f);
                 s.slide->Hide();
                 // The second Hide finds the panel already displaced and must not push it a
                 // further 600 down.
                 s.slide->Hide();
                 s.slide->Slide();
               }}),
    [](const ::testing::TestParamInfo<Repeat>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace widgets_test
