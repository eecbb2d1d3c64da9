// The slider: its value, the fill and handle that show it, and tweens of its value and colours.

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphic.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui_scene.h"

namespace platform {
namespace {

using testing_scene::Scene;

// Sets a slider's value directly and through a tween, and checks the fill, the handle and the
// values raised. The track is 400 wide, so value v gives a fill of 400 × v and a handle at x = 760
// + 400 × v. Both parts are children of the track and are handed to the slider by pointer. A last
// test tweens the colour of a graphic on the same track.
class SliderTest : public testing::Test {
 protected:
  // A 400 wide track centred on the screen: its left edge is at x = 760.
  SliderTest() : track(scene.Place(scene.root, "track", {960, 540}, {400, 40})) {
    fill = &track.CreateChild("fill");
    fill->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    fill->SetSizeDelta({0, 0});
    handle = &track.CreateChild("handle");
    handle->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    handle->SetSizeDelta({20, 60});
    slider = &track.AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->ValueChanged.Subscribe(ListenerKey::Of(this), [this](float v) { raised.push_back(v); });
  }
  Scene scene;
  Node& track;
  Node* fill;
  Node* handle;
  Slider* slider;
  std::vector<float> raised;
};

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  struct Case {
    float set, value, fillWidth, handleX;
  };
  // The order matters: 3.0 clamps to the 1.0 already held and so raises nothing, which is why five
  // settings give four entries.
  for (Case c : {Case{0.25f, 0.25f, 100, 860}, Case{1.0f, 1.0f, 400, 1160}, Case{3.0f, 1.0f, 400, 1160},
                 Case{-0.5f, 0.0f, 0, 760}, Case{0.5f, 0.5f, 200, 960}}) {
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.set;
    EXPECT_FLOAT_EQ(fill->WorldRect().x, 760.0f) << c.set;
    EXPECT_FLOAT_EQ(fill->WorldRect().width, c.fillWidth) << c.set;
    EXPECT_FLOAT_EQ(handle->WorldPosition().x, c.handleX) << c.set;
  }
  EXPECT_EQ(raised, (std::vector<float>{0.25f, 1.0f, 0.0f, 0.5f})) << "only changes are raised";
}

TEST_F(SliderTest, ValueTweenRunsThroughTheSlider) {
  TweenSliderValue(*slider, 0.8f, 0.5f).SetEase(Ease::Linear);
  // Fifteen frames are 0.25 s, half of the tween, so the value has gone half of the way from 0 to
  // 0.8.
  scene.Frames(15);
  EXPECT_NEAR(slider->Value(), 0.4f, 1e-4f);
  scene.Frames(15);
  EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
  EXPECT_NEAR(fill->WorldRect().width, 320.0f, 1e-3f);
}

TEST_F(SliderTest, ColourTweenFadesAGraphicAndStopsWithIt) {
  Image& image = track.AddComponent<Image>();
  image.SetColor(Color::White());
  TweenColor(image, Color::White().WithAlpha(0.3f), 0.2f).SetEase(Ease::Linear);
  // Six frames are half of 0.2 s, so alpha is midway between 1 and 0.3, which is 0.65.
  scene.Frames(6);
  EXPECT_NEAR(image.GetColor().a, 0.65f, 1e-4f);
  scene.Frames(6);
  EXPECT_FLOAT_EQ(image.GetColor().a, 0.3f);
  int completed = 0;
  TweenColor(image, Color::Black(), 0.2f).OnComplete([&] { ++completed; });
  track.Destroy();
  // Twenty frames outlast the twelve the tween needs, so a tween that survived its node would have
  // completed by now.
  scene.Frames(20);
  EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace platform
