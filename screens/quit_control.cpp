#include "screens/quit_control.h"

#include <cmath>

#include "platform/graphic.h"
#include "platform/world.h"
#include "presentation/hold_button.h"
#include "screens/theme.h"
#include "screens/ui_kit.h"
#include "shell/main_menu_controls.h"

namespace game {

namespace {

using platform::Color;
using platform::Image;
using platform::Node;
using platform::Ref;
using platform::Vec2;
using ui::Place;

constexpr Color kRingColor = Color::Hex(0xE76F51);  // the title's warm red
// Dots close enough to read as one smooth band as they light up, clockwise from the top.
constexpr int kRingDots = 96;
constexpr float kRingRadius = 84.0f;
constexpr float kRingDot = 20.0f;

}  // namespace

Node& BuildQuitControl(Node& root, MainMenuControls& controls) {
  Image& face = ui::MakeImage(root, "ExitButton", Place::At({1.0f, 0.0f}, {-118.0f, 118.0f}, {140.0f, 140.0f}), "button_quit");
  Node& node = face.GetNode();
  Image& track = ui::MakeImage(node, "RingTrack", Place::At({0.5f, 0.5f}, {}, {2 * kRingRadius + kRingDot, 2 * kRingRadius + kRingDot}),
                               "ring_track", theme::kInkSoft.WithAlpha(0.0f));
  track.SetRaycastTarget(false);
  HoldButton& hold = node.AddComponent<HoldButton>();
  hold.targetGraphic = Ref<platform::Graphic>(&face);
  hold.ringTrack = Ref<platform::Graphic>(&track);
  hold.ringColor = kRingColor;
  for (int i = 0; i < kRingDots; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kRingDots;
    const Vec2 at{kRingRadius * std::sin(angle), kRingRadius * std::cos(angle)};
    Image& dot = ui::MakeImage(node, "RingDot", Place::At({0.5f, 0.5f}, at, {kRingDot, kRingDot}), "ring_dot",
                               Color::Clear());
    dot.SetRaycastTarget(false);
    hold.ringDots.emplace_back(&dot);
  }
  Ref<MainMenuControls> menu(&controls);
  hold.onHeld = [menu] {
    if (MainMenuControls* m = menu.Get()) m->OnExitButtonClicked();
  };
  // The back keys hold it too; a short press of one does nothing, as a tap does nothing.
  root.GetWorld().AddBackControl(node);
  return node;
}

}  // namespace game
