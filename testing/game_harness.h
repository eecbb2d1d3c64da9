#pragma once
// GameHarness: drives the real game headless — the real screens, a manual clock (1/60 s frames),
// injected pointer and key events, recorded audio and log, and an in-memory or real settings file.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/headless/recording_audio.h"
#include "platform/headless/recording_speech.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"

class GameHarness {
 public:
  struct Options {
    std::string culture = "en-US";
    uint32_t seed = 1;
    std::string rhythm = "skip";        // skip | range | remainder
    std::map<std::string, int> stored{};  // settings present before start
    std::string settingsFile{};         // empty: in-memory store; else the real file store
    // The game's screens and the debug ones (WidgetGallery); false: an empty registry for engine tests.
    bool registerGameScreens = true;
    platform::Vec2 screenSize{1920, 1080};
    // True: every frame builds its draw list, as the application does (text geometry runs every
    // frame). False: frames only tick, and LastDrawList builds the list of the tree as it is.
    bool drawEveryFrame = true;
    // The font that lays out the text (not owned; it outlives the harness); null: the headless
    // fixed-advance font.
    platform::FontSource* font = nullptr;
  };
  GameHarness();
  explicit GameHarness(Options options);
  ~GameHarness();

  void Boot();                                  // start-up screen until "MainMenu" has opened
  void OpenScreen(std::string_view name);       // as the game opens it, then one frame
  void RunFrames(int frames);                   // 1/60 s each
  void RunSeconds(float seconds);               // at 60 frames a second
  // As the window's loop at rest: one step as long as the world's SecondsUntilDue (at most
  // `longest`, as the loop's longest rest; a frame when something is due within one); the
  // seconds stepped.
  float Rest(float longest = 1.0f);
  void Tap(platform::Node& node);               // press and release on the node's centre
  void Drag(platform::Node& node, platform::Vec2 screenPoint);  // press, move in steps, release
  void DragTo(platform::Node& node, platform::Node& target);
  void KeyDown(platform::Key key);
  void KeyUp(platform::Key key);                // the key comes up, then one frame
  void PressKey(platform::Key key);             // down, one frame, up, one frame
  void Quit();                                  // as the exit button's quit does
  platform::Node* Find(std::string_view name);  // first node of that name in the open screen
  template <class T>
  T* FindComponent() { return _world->FindFirst<T>(); }
  std::string CurrentScreen() const;
  const std::vector<platform::AudioEvent>& AudioLog() const;
  // The phrases the voice began to say, in order (the Speak lines of the audio log).
  std::vector<std::string> SpokenPhrases() const;
  // The recording voice (what was prepared, whether it is speaking now).
  platform::RecordingSpeech& Speech() { return *_speech; }
  void ClearAudioLog();  // a long play need not keep every cue
  const std::vector<platform::LogLine>& LogLines() const;
  std::map<std::string, int> StoredSettings() const;
  platform::World& World();

  // Tap, Drag and DragTo first let the frames pass in which a screen that has just opened ignores
  // presses (platform::kPressHoldOffSeconds), as a child's next touch comes a moment later.
  // Lower-level pointer control (for custom gestures); each call runs no frame by itself and
  // nothing waits: a press too early is ignored as the game ignores it.
  void PointerDown(platform::Vec2 screenPoint);
  void PointerMove(platform::Vec2 screenPoint);
  void PointerUp(platform::Vec2 screenPoint);
  // The centre of a node's rectangle in screen pixels.
  static platform::Vec2 CenterOf(const platform::Node& node);
  // What the tree as it stands after the last frame draws (built now when no frame built it).
  const platform::DrawList& LastDrawList();
  const Options& GetOptions() const { return _options; }
  // Switches Options::drawEveryFrame for the frames from now on.
  void SetDrawEveryFrame(bool on) { _options.drawEveryFrame = on; }

 private:
  Options _options;
  std::unique_ptr<platform::RecordingAudio> _audio;
  std::unique_ptr<platform::RecordingSpeech> _speech;
  std::unique_ptr<platform::World> _world;
  void BuildDrawList();
  void WaitUntilPressesCount();
  platform::DrawList _drawList;
  bool _drawListStale = true;  // a frame ran (or none did) since the list was built
};
