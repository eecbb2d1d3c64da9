// The game harness itself: booting the real game, and driving screens a test registers itself
// with taps, drags, keys, time, settings and the recorded audio and log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/graphic.h"
#include "platform/input.h"
#include "platform/settings_text.h"
#include "platform/ui.h"
#include "screens/ui_kit.h"
#include "testing/game_harness.h"

namespace {

using platform::Node;
using platform::PointerEventData;
using platform::Vec2;
using platform::World;
namespace ui = game::ui;

TEST(HarnessBoot, BootRunsTheStartUpScreenUntilTheMainMenuHasOpened) {
  GameHarness game;
  game.Boot();
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");
  // The start-up screen's controller survives as a persistent root.
  bool persistentRoot = false;
  // The |= keeps an earlier true, so one persistent root among the roots is enough, wherever it
  // stands in the list.
  for (auto& root : game.World().Roots()) persistentRoot |= root->IsPersistent();
  EXPECT_TRUE(persistentRoot);
}

// Boot is expected to give up by throwing std::runtime_error; another exception type would pass
// this catch and fail the test.
TEST(HarnessBoot, BootFailsClearlyWhenTheMainMenuNeverOpens) {
  GameHarness::Options options;
  options.registerGameScreens = false;  // "MainMenu" cannot open: nothing is registered under it
  GameHarness game(options);
  try {
    game.Boot();
    // By default FAIL records a fatal failure and returns instead of throwing, so the catch below
    // does not swallow it.
    FAIL() << "Boot returned although the main menu never opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("MainMenu"), std::string::npos) << e.what();
  }
}

// Records the pointer events a node receives.
class PointerProbe : public platform::Component,
                     public platform::IBeginDragHandler,
                     public platform::IDragHandler,
                     public platform::IEndDragHandler,
                     public platform::IDropHandler {
 public:
  std::vector<std::string> seen;
  Vec2 lastDrag;
  void OnBeginDrag(PointerEventData&) override { seen.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    // Runs of drag events collapse into one entry: begin, drag, drag, drag is kept as begin, drag.
    // The expected list then does not depend on how many moves the harness makes on the way.
    if (seen.empty() || seen.back() != "drag") seen.push_back("drag");
    lastDrag = e.position;  // stays put, so that what lies under the release is the zone
  }
  void OnEndDrag(PointerEventData&) override { seen.push_back("end"); }
  void OnDrop(PointerEventData&) override { seen.push_back("drop"); }
};

// A screen of the test's own: a button, a draggable block and a drop zone.
class OwnScreens : public ::testing::Test {
 protected:
  // Registering must come before OpenScreen, which looks the builder up by name. The builder and
  // its listener capture this, which holds because the harness is a member of the fixture.
  OwnScreens() : game(Options()) {
    game.World().Screens().Register("Probe", [this](World& world) {
      Node& root = ui::MakeCanvasRoot(world, "ProbeRoot");
      // Anchored to the middle of the screen with no offset, which gives the centre of (960, 540)
      // that the tap test expects.
      platform::Button& button = ui::MakeButton(root, "Button", ui::Place::At({0.5f, 0.5f}, {0, 0}, {200, 120}), "");
      button.AddListener([this] { ++clicks; });
      platform::Image& block = ui::MakeImage(root, "Block", ui::Place::At({0, 0}, {200, 200}, {100, 100}), "");
      block.GetNode().AddComponent<PointerProbe>();
      platform::Image& zone = ui::MakeImage(root, "Zone", ui::Place::At({1, 0}, {-300, 300}, {300, 300}), "");
      zone.GetNode().AddComponent<PointerProbe>();
      zone.GetNode().SetAsFirstSibling();  // under the block, so the block stays on top while dragged
    });
    game.OpenScreen("Probe");
  }
  // Static because it runs in the initializer list, before game exists. The stored values are
  // compared as a whole map in StoredSettingsArePresentFromTheStart, so a key added here must be
  // added there too.
  static GameHarness::Options Options() {
    GameHarness::Options o;
    o.registerGameScreens = false;
    o.stored = {{"Music", 0}, {"SelectedIcon", 2}};
    return o;
  }
  // Declared before game, so it is already zero when the constructor opens the screen, and it
  // outlives the harness whose button listener writes to it.
  int clicks = 0;
  GameHarness game;
};

TEST_F(OwnScreens, OpenScreenBuildsTheScreenWithinOneFrame) {
  EXPECT_EQ(game.CurrentScreen(), "Probe");
  ASSERT_NE(game.Find("Button"), nullptr);
  EXPECT_NE(game.FindComponent<platform::Button>(), nullptr);
  EXPECT_EQ(game.Find("NoSuchNode"), nullptr);
}

TEST_F(OwnScreens, TapPressesAndReleasesOnTheNodesCentre) {
  Node* button = game.Find("Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(GameHarness::CenterOf(*button), Vec2(960, 540));
  game.Tap(*button);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(game.World().Input().PrimaryPointerHeld());
}

TEST_F(OwnScreens, DragBeginsDragsEndsAndDropsOnWhatLiesUnderTheRelease) {
  Node* block = game.Find("Block");
  Node* zone = game.Find("Zone");
  ASSERT_NE(block, nullptr);
  ASSERT_NE(zone, nullptr);
  game.DragTo(*block, *zone);
  auto* blockProbe = block->GetComponent<PointerProbe>();
  auto* zoneProbe = zone->GetComponent<PointerProbe>();
  // The block hears the drag and its end but no drop; the drop goes to the node under the release.
  // This relies on the probe leaving the block where it was, since the block is drawn above the
  // zone and would otherwise be hit first.
  EXPECT_EQ(blockProbe->seen, (std::vector<std::string>{"begin", "drag", "end"}));
  EXPECT_EQ(zoneProbe->seen, (std::vector<std::string>{"drop"}));
  EXPECT_EQ(blockProbe->lastDrag, GameHarness::CenterOf(*zone));
  EXPECT_EQ(clicks, 0);
}

TEST_F(OwnScreens, KeyDownIsSeenByTheFrameItIsDeliveredIn) {
  struct KeyWatcher : platform::Component {
    int lefts = 0;
    void Update() override { lefts += GetWorld().Input().KeyWentDown(platform::Key::Left); }
  };
  auto& watcher = game.Find("ProbeRoot")->AddComponent<KeyWatcher>();
  game.RunFrames(1);  // its first frame: Start
  game.KeyDown(platform::Key::Left);
  // Three frames rather than one: a key that still read as just pressed in the later frames would
  // push the count past 1.
  game.RunFrames(3);
  EXPECT_EQ(watcher.lefts, 1);
}

TEST_F(OwnScreens, RunSecondsRunsSixtyFramesASecond) {
  // Opening the screen has already run frames, so the test counts the difference: 0.5 s at 60
  // frames a second is 30.
  const long long before = game.World().FrameCount();
  game.RunSeconds(0.5f);
  EXPECT_EQ(game.World().FrameCount() - before, 30);
  // The screen was built at the end of OpenScreen's frame: its clock starts there.
  EXPECT_NEAR(game.World().TimeSinceScreenLoaded(), 0.5f, 1e-4f);
}

TEST_F(OwnScreens, StoredSettingsArePresentFromTheStart) {
  EXPECT_EQ(game.StoredSettings(), (std::map<std::string, int>{{"Music", 0}, {"SelectedIcon", 2}}));
  // No frame runs between the write and the check, so a set value has to show in StoredSettings at
  // once.
  game.World().Settings().SetInt("Sound", 1);
  EXPECT_EQ(game.StoredSettings().at("Sound"), 1);
}

TEST_F(OwnScreens, AudioAndLogLinesAreRecorded) {
  Node* root = game.Find("ProbeRoot");
  auto& source = root->AddComponent<platform::AudioSource>();
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = "Beep";
  clip->samples.assign(4410, 0.0f);  // a tenth of a second
  // Muting comes first so that it is event 0 and the one-shot is recorded as muted. A muted source
  // still plays its clip to the end.
  source.SetMute(true);
  source.PlayOneShot(clip);
  EXPECT_TRUE(source.IsPlaying());
  // Twice the clip's length, so the one-shot has run out by the next check. Running out adds no
  // event: the log still holds just the mute and the play.
  game.RunSeconds(0.2f);
  EXPECT_FALSE(source.IsPlaying());
  ASSERT_EQ(game.AudioLog().size(), 2u);
  EXPECT_EQ(game.AudioLog()[0].action, platform::AudioEvent::Action::Mute);
  EXPECT_EQ(game.AudioLog()[1].action, platform::AudioEvent::Action::PlayOneShot);
  EXPECT_EQ(game.AudioLog()[1].clip, "Beep");
  EXPECT_EQ(game.AudioLog()[1].source, "ProbeRoot");
  EXPECT_TRUE(game.AudioLog()[1].muted);
  game.World().GetLog().Info("hello");
  ASSERT_FALSE(game.LogLines().empty());
  EXPECT_EQ(game.LogLines().back().text, "hello");
}

TEST_F(OwnScreens, QuitRaisesQuitting) {
  bool quitting = false;
  game.World().Quitting.Subscribe(platform::ListenerKey::Of(&quitting), [&] { quitting = true; });
  game.Quit();
  // The event and the flag are checked separately, as a listener may be told without the world
  // recording the request, or the reverse.
  EXPECT_TRUE(quitting);
  EXPECT_TRUE(game.World().QuitRequested());
}

TEST(HarnessSettingsFile, TheRealFileStoreIsUsedWhenAFileIsGiven) {
  // A writable array, because mkdtemp replaces the X characters in place with the name of the
  // folder it made.
  char pattern[] = "/tmp/np_harness_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string file = std::string(pattern) + "/settings.txt";
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // harness opens the file.
  std::ofstream(file) << "Music=0\n";
  {
    // The inner scope destroys the harness before the file is read back below.
    GameHarness::Options options;
    options.registerGameScreens = false;
    options.settingsFile = file;
    options.stored = {{"Sound", 0}};
    GameHarness game(options);
    // Music comes from the file and Sound from the options: the given settings are added to what
    // the file holds.
    EXPECT_EQ(game.StoredSettings(), (std::map<std::string, int>{{"Music", 0}, {"Sound", 0}}));
    game.World().Settings().SetInt("SelectedIcon", 3);
  }
  std::ifstream in(file);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Comparing parsed values leaves the order and layout of the lines free.
  EXPECT_EQ(platform::ReadSettingsText(text).values, (std::map<std::string, int>{{"Music", 0}, {"SelectedIcon", 3}, {"Sound", 0}}));
  std::filesystem::remove_all(pattern);
}

}  // namespace
