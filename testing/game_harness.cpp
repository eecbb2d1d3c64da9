/*
 * Builds a world on recording audio and speech and moves its time forward by hand. Input calls put
 * events in the world's queue, and the ticks of RunFrames or Rest let the game act on them. Tap,
 * Drag and the key calls run their own frames, while the bare pointer calls leave that to the
 * caller. Each tick marks the draw list stale, and it is rebuilt either at once or when
 * LastDrawList asks for it.
 */
#include "testing/game_harness.h"

#include <cmath>
#include <stdexcept>

#include "platform/settings_store.h"
#include "screens/screen_builders.h"

using platform::InputEvent;
using platform::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Boot gives the start-up screen this many frames (ten seconds) to open the main menu.
constexpr int kBootFrameLimit = 600;
// A drag moves the pointer in this many steps, one frame each.
constexpr int kDragSteps = 8;

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

// The order follows the dependencies: speech records into the audio, the world receives plain
// pointers to both, and the audio learns of the world once it exists.
GameHarness::GameHarness(Options options) : _options(std::move(options)) {
  _audio = std::make_unique<platform::RecordingAudio>();
  _speech = std::make_unique<platform::RecordingSpeech>(*_audio);
  platform::WorldServices services;
  if (_options.settingsFile.empty())
    services.settings = std::make_unique<platform::MemorySettingsStore>(_options.stored);
  services.audio = _audio.get();
  services.speech = _speech.get();
  services.culture = _options.culture;
  services.seed = _options.seed;
  services.screenSize = _options.screenSize;
  services.font = _options.font;
  _world = std::make_unique<platform::World>(std::move(services));
  _audio->SetWorld(_world.get());
  if (!_options.settingsFile.empty()) {
    // The real file store needs the world's log for its warnings, so it comes in second.
    _world->ReplaceSettings(std::make_unique<platform::FileSettingsStore>(_options.settingsFile, _world->GetLog()));
    // These are written over what the file holds, so for a key present in both, the value from the
    // options wins.
    for (const auto& [key, value] : _options.stored) _world->Settings().SetInt(key, value);
  }
  if (_options.registerGameScreens) {
    game::RegisterGameScreens(_world->Screens(), game::GameConfig{_options.rhythm});
    game::RegisterDebugScreens(_world->Screens());
  }
}

// Members are destroyed in reverse order of declaration, so the world goes before the speech and
// audio it points to. Keep that order in the header.
GameHarness::~GameHarness() = default;

void GameHarness::Boot() {
  _world->LoadFirstScreen(game::BuildStartupScreen);
  // The screen is checked before each frame, so no further frame runs once the menu is open.
  for (int i = 0; i < kBootFrameLimit && _world->CurrentScreen() != "MainMenu"; ++i) RunFrames(1);
  if (_world->CurrentScreen() != "MainMenu") {
    throw std::runtime_error("GameHarness::Boot: the screen \"MainMenu\" did not open within " +
                             std::to_string(kBootFrameLimit) + " frames (current screen: \"" +
                             _world->CurrentScreen() + "\")");
  }
}

void GameHarness::OpenScreen(std::string_view name) {
  _world->OpenScreen(name);
  RunFrames(1);
}

void GameHarness::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    _world->Tick(kFrame);
    _drawListStale = true;
    // Like the application, every frame is drawn: text geometry and its modifiers run as they would.
    if (_options.drawEveryFrame) BuildDrawList();
  }
}

// Makes a single tick, whatever its length. With longest at 1, something due in 0.4 s gives a step
// of 0.4, due in 5 s gives 1, and due in 0.01 s or overdue gives 1/60.
float GameHarness::Rest(float longest) {
  const double due = _world->SecondsUntilDue();
  // Something due within a frame: the loop does not rest, it runs the next frame.
  const float step = due <= kFrame ? kFrame : static_cast<float>(due < longest ? due : longest);
  _world->Tick(step);
  _drawListStale = true;
  if (_options.drawEveryFrame) BuildDrawList();
  return step;
}

void GameHarness::BuildDrawList() {
  _drawList.Clear();
  _world->BuildDrawList(_drawList);
  _drawListStale = false;
}

// Rounds to the nearest whole frame: 0.25 s is 15 frames and 0.005 s is none. Cutting off instead
// would lose frames, since 0.7f times 60 comes out just under 42.
void GameHarness::RunSeconds(float seconds) {
  RunFrames(static_cast<int>(std::lround(static_cast<double>(seconds) * 60.0)));
}

// Gives up quietly after 120 frames, two seconds of game time, and the gesture then goes ahead
// anyway.
void GameHarness::WaitUntilPressesCount() {
  for (int i = 0; i < 120 && !_world->PressesCount(); ++i) RunFrames(1);
}

void GameHarness::Tap(platform::Node& node) {
  WaitUntilPressesCount();
  // The centre is taken after the wait, because the node may have moved during those frames.
  const Vec2 p = CenterOf(node);
  PointerDown(p);
  RunFrames(1);
  PointerUp(p);
  RunFrames(1);
}

// After the wait a drag takes 11 frames: one for the press, eight for the moves and two after the
// release.
void GameHarness::Drag(platform::Node& node, Vec2 screenPoint) {
  WaitUntilPressesCount();
  const Vec2 start = CenterOf(node);
  PointerDown(start);
  RunFrames(1);
  for (int i = 1; i <= kDragSteps; ++i) {
    // The cast keeps the division in floating point; whole numbers would give 0 until the last
    // step. The fractions run from 1/8 to 1, so the pointer is at the target before it is
    // released.
    PointerMove(platform::Lerp(start, screenPoint, static_cast<float>(i) / kDragSteps));
    RunFrames(1);
  }
  PointerUp(screenPoint);
  // The drop is handled in the frame after the release; one more lets its first reactions run.
  RunFrames(2);
}

// The target's centre is read before Drag starts waiting, so the target should already be at rest.
void GameHarness::DragTo(platform::Node& node, platform::Node& target) { Drag(node, CenterOf(target)); }

void GameHarness::KeyDown(platform::Key key) {
  InputEvent e{InputEvent::Kind::KeyDown};
  e.key = key;
  _world->PushInput(e);
  RunFrames(1);
}

void GameHarness::KeyUp(platform::Key key) {
  InputEvent e{InputEvent::Kind::KeyUp};
  e.key = key;
  _world->PushInput(e);
  RunFrames(1);
}

void GameHarness::PressKey(platform::Key key) {
  KeyDown(key);
  KeyUp(key);
}

void GameHarness::Quit() { _world->Quit(); }

platform::Node* GameHarness::Find(std::string_view name) { return _world->FindNode(name); }

std::string GameHarness::CurrentScreen() const { return _world->CurrentScreen(); }

const std::vector<platform::AudioEvent>& GameHarness::AudioLog() const { return _audio->Events(); }

// The phrases are picked out of the audio log on each call, so ClearAudioLog empties this list
// too.
std::vector<std::string> GameHarness::SpokenPhrases() const {
  std::vector<std::string> phrases;
  for (const platform::AudioEvent& e : _audio->Events())
    if (e.action == platform::AudioEvent::Action::Speak) phrases.push_back(e.text);
  return phrases;
}

void GameHarness::ClearAudioLog() { _audio->Clear(); }

const std::vector<platform::LogLine>& GameHarness::LogLines() const { return _world->GetLog().Lines(); }

std::map<std::string, int> GameHarness::StoredSettings() const { return _world->Settings().All(); }

platform::World& GameHarness::World() { return *_world; }

void GameHarness::PointerDown(Vec2 screenPoint) { _world->PushInput({InputEvent::Kind::PointerDown, screenPoint}); }

void GameHarness::PointerMove(Vec2 screenPoint) { _world->PushInput({InputEvent::Kind::PointerMove, screenPoint}); }

void GameHarness::PointerUp(Vec2 screenPoint) { _world->PushInput({InputEvent::Kind::PointerUp, screenPoint}); }

Vec2 GameHarness::CenterOf(const platform::Node& node) { return node.LocalToWorld(node.LocalRect().Center()); }

// Changes made to the tree since the last build show up only after another tick. The reference is
// to the harness's own list, which the next build overwrites.
const platform::DrawList& GameHarness::LastDrawList() {
  if (_drawListStale) BuildDrawList();
  return _drawList;
}
