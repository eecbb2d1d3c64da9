// Live and asleep tiles, through the real exercise screens: a tile that cannot be taken falls
// asleep under a grey veil (its icons with it), wiggles with a soft cue when touched, and the one
// tile to take glows; the pause after each step stays awake; a faded tile fades its icons too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testing/screen_look.h"
#include "widgets/tile_look.h"

namespace {

using game::DragButton;
using game::TileLook;
using game::TileMood;
using look_test::StackTiles;
using platform::Rect;

TileLook& LookOf(DragButton& tile) { return *tile.GetComponent<TileLook>(); }
platform::Image& Veil(DragButton& tile) { return *LookOf(tile).veil; }

std::vector<std::string> CuesFrom(GameHarness& game, size_t from) {
  std::vector<std::string> cues;
  const auto& log = game.AudioLog();
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].action == platform::AudioEvent::Action::PlayOneShot) cues.push_back(log[i].clip);
  return cues;
}

// The colour a veiled tile shows, blended as the renderer blends it.
platform::Color Veiled(platform::Color face, const platform::Image& veil) {
  const platform::Color v = veil.GetColor();
  const float a = v.a * veil.Tint().a;
  return {face.r * (1 - a) + v.r * a, face.g * (1 - a) + v.g * a, face.b * (1 - a) + v.b * a, 1.0f};
}

float Saturation(platform::Color c) {
  const float hi = std::fmax(c.r, std::fmax(c.g, c.b)), lo = std::fmin(c.r, std::fmin(c.g, c.b));
  return hi > 0.0f ? (hi - lo) / hi : 0.0f;
}

TEST(TileLook, DuringATutorialTheOtherTilesSleepUnderAGreyVeilAndTheOneToTakeGlows) {
  auto game = look_test::Open({"Addition_2"}, {1920, 1080}, "en-US", {});  // no tutorial seen
  game->RunSeconds(1.5f);
  int live = 0;
  for (DragButton* tile : StackTiles(*game)) {
    if (tile->Draggable()) {
      ++live;
      EXPECT_EQ(LookOf(*tile).Mood(), TileMood::Inviting) << tile->Number();
      EXPECT_FALSE(Veil(*tile).GetNode().ActiveInHierarchy()) << tile->Number();
      ASSERT_TRUE(LookOf(*tile).glow->GetNode().ActiveInHierarchy()) << tile->Number();
      // It breathes: its glow is not the same from one moment to the next.
      const float now = LookOf(*tile).glow->Tint().a;
      game->RunSeconds(0.5f);
      EXPECT_GT(std::fabs(LookOf(*tile).glow->Tint().a - now), 0.2f) << tile->Number();
      continue;
    }
    EXPECT_EQ(LookOf(*tile).Mood(), TileMood::Asleep) << tile->Number();
    platform::Image& veil = Veil(*tile);
    ASSERT_TRUE(veil.GetNode().ActiveInHierarchy()) << tile->Number();
    EXPECT_FLOAT_EQ(LookOf(*tile).Sleepiness(), 1.0f) << tile->Number();
    // Grey, over the whole tile and drawn last, over its numeral and its icons.
    EXPECT_EQ(veil.GetNode().WorldRect(), tile->GetNode().WorldRect()) << tile->Number();
    EXPECT_EQ(veil.GetNode().Parent(), &tile->GetNode());
    EXPECT_EQ(&veil.GetNode(), tile->GetNode().Children().back().get()) << tile->Number();
    const platform::Color v = veil.GetColor();
    EXPECT_NEAR(v.r, v.g, 0.05f);
    EXPECT_NEAR(v.g, v.b, 0.05f);
    EXPECT_GE(v.a * veil.Tint().a, 0.5f) << tile->Number();
    // Its colours are taken down by two fifths or more, and a bright tile is dimmed.
    const platform::Color face = tile->ButtonColor();
    const platform::Color shown = Veiled(face, veil);
    EXPECT_LE(Saturation(shown), 0.6f * Saturation(face) + 1e-3f) << tile->Number();
    if (face.r + face.g + face.b > 2.0f) {
      EXPECT_LT(shown.r + shown.g + shown.b, face.r + face.g + face.b) << tile->Number();
    }
  }
  EXPECT_EQ(live, 1);
}

TEST(TileLook, WithoutATutorialEveryTileIsAwakeAndNoneGlowsAndThePauseAfterAStepStaysAwake) {
  auto game = look_test::Open({"Addition_2"});
  for (DragButton* tile : StackTiles(*game)) {
    EXPECT_EQ(LookOf(*tile).Mood(), TileMood::Live) << tile->Number();
    EXPECT_FALSE(LookOf(*tile).glow->GetNode().ActiveInHierarchy()) << tile->Number();
  }
  // The first tile is laid; the stack is frozen for the half second of the placement.
  DragButton& three = *StackTiles(*game)[2];
  game->Drag(three.GetNode(), GameHarness::CenterOf(*game->Find("Field")));
  for (int frame = 0; frame < 60; ++frame) {
    for (DragButton* tile : StackTiles(*game)) EXPECT_FLOAT_EQ(LookOf(*tile).Sleepiness(), 0.0f) << tile->Number();
    game->RunFrames(1);
  }
  // The last tile ends the exercise: the stack falls asleep.
  game->Drag(StackTiles(*game)[4]->GetNode(), GameHarness::CenterOf(*game->Find("Field")));
  game->RunSeconds(1.5f);
  for (DragButton* tile : StackTiles(*game)) {
    if (LookOf(*tile).Mood() == TileMood::Laid) continue;  // the last tile, still counted in its slot
    EXPECT_EQ(LookOf(*tile).Mood(), TileMood::Asleep) << tile->Number();
    EXPECT_FLOAT_EQ(LookOf(*tile).Sleepiness(), 1.0f) << tile->Number();
  }
  // A laid tile is left as the line makes it.
  EXPECT_EQ(LookOf(three).Mood(), TileMood::Laid);
  EXPECT_FALSE(Veil(three).GetNode().ActiveInHierarchy());
}

TEST(TileLook, TouchingASleepingTileMakesItWiggleWithASoftCueAndALiveOneDoesNot) {
  auto game = look_test::Open({"Addition_2"}, {1920, 1080}, "en-US", {});
  game->RunSeconds(1.5f);
  DragButton* asleep = nullptr;
  DragButton* live = nullptr;
  for (DragButton* tile : StackTiles(*game)) (tile->Draggable() ? live : asleep) = tile;
  ASSERT_NE(asleep, nullptr);
  ASSERT_NE(live, nullptr);

  size_t from = game->AudioLog().size();
  const platform::Vec2 at = GameHarness::CenterOf(asleep->GetNode());
  game->PointerDown(at);
  game->RunSeconds(0.1f);
  EXPECT_TRUE(LookOf(*asleep).Wiggling());
  EXPECT_GT(std::fabs(asleep->GetNode().Rotation()), 0.5f);
  game->PointerUp(at);
  game->RunSeconds(0.5f);
  EXPECT_FALSE(LookOf(*asleep).Wiggling());
  EXPECT_FLOAT_EQ(asleep->GetNode().Rotation(), 0.0f) << "it ends straight";
  EXPECT_EQ(CuesFrom(*game, from), std::vector<std::string>{"TileAsleep"});

  from = game->AudioLog().size();
  const platform::Vec2 liveAt = GameHarness::CenterOf(live->GetNode());
  game->PointerDown(liveAt);
  game->RunSeconds(0.2f);
  game->PointerUp(liveAt);
  game->RunSeconds(0.3f);
  EXPECT_FALSE(LookOf(*live).Wiggling());
  EXPECT_TRUE(CuesFrom(*game, from).empty());
}

TEST(TileLook, AFadedTileFadesItsIconsTheirBandAndItsBadgesWithItsFace) {
  auto game = look_test::Open({"Multiplication"});
  // A group of three: every other tile fades but the three.
  game->Drag(StackTiles(*game)[2]->GetNode(), GameHarness::CenterOf(*game->Find("Field")));
  game->RunSeconds(1.0f);
  int faded = 0;
  for (DragButton* tile : StackTiles(*game)) {
    if (!tile->Hidden()) continue;
    ++faded;
    const float face = tile->BackgroundImage()->GetColor().a;
    EXPECT_NEAR(face, 0.3f, 1e-3f) << tile->Number();
    EXPECT_EQ(LookOf(*tile).Mood(), TileMood::Faded);
    for (const auto& icon : tile->_icons) EXPECT_NEAR(icon->GetColor().a, face, 1e-3f) << tile->Number();
    for (const auto& part : LookOf(*tile).followers) EXPECT_NEAR(part->GetColor().a, face, 1e-3f) << tile->Number();
    EXPECT_FALSE(Veil(*tile).GetNode().ActiveInHierarchy()) << "faded, not asleep: " << tile->Number();
  }
  EXPECT_GE(faded, 8);
}

}  // namespace
