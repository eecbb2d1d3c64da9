#pragma once
// World: the root of everything the game runs on — the node tree, the frame loop, time, input,
// tweens, routines, screens and services.
//
// World::Step(scaledDelta, unscaledDelta), always in this order:
//   1. Start of every component that has not started (in creation order);
//   2. routines resume (waits on a condition, on scaled or real seconds, on the next frame);
//   3. pointer and key input, delivered through the event system from one snapshot;
//   4. Update of every enabled component on an active node;
//   5. tweens and sequences advance, in creation order; completion callbacks run;
//   6. nodes destroyed during the frame go (their components' OnDestroy runs);
//   7. a screen opened during the frame replaces the current one.
// Rendering (BuildDrawList) reads the tree after step 7.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/draw_list.h"
#include "platform/event.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/screens.h"
#include "platform/settings_store.h"
#include "platform/speech.h"

namespace platform {

class Tween;
class BoxCollider;
class EventSystem;
class TweenEngine;
class RoutineScheduler;

struct WorldServices {
  std::unique_ptr<SettingsStore> settings;  // default: an in-memory store
  AudioOutput* audio = nullptr;             // default: silent (nothing recorded)
  SpeechOutput* speech = nullptr;           // default: no voice
  FontSource* font = nullptr;               // default: a fixed-advance font
  std::string culture = "en-US";
  uint32_t seed = 1;
  Vec2 screenSize{1920, 1080};              // window pixels
};

class World {
 public:
  explicit World(WorldServices services = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world in force (the last one constructed and not yet destroyed), for static accessors.
  static World& Current();
  static bool HasCurrent();

  // --- the frame ---
  void Step(float scaledDelta, float unscaledDelta);
  // Step with the unscaled delta, scaled by TimeScale().
  void Tick(float realDelta) { Step(realDelta * _timeScale, realDelta); }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float s) { _timeScale = s; }
  double Time() const { return _time; }
  float DeltaTime() const { return _deltaTime; }
  double UnscaledTime() const { return _unscaledTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  // Seconds of scaled time since the current screen was loaded.
  float TimeSinceScreenLoaded() const { return static_cast<float>(_time - _screenLoadedAt); }
  // Whether pointer presses count yet: not in the first kPressHoldOffSeconds after a screen was
  // opened by name (the tail of a double tap meant for the screen that went).
  bool PressesCount() const { return _time >= _pressesCountFrom; }
  // Presses stop counting for kPressHoldOffSeconds from now: what lay under a control that has
  // just gone away (a closed panel) must not take the second tap of a double tap.
  void HoldOffPresses() { _pressesCountFrom = _time + kPressHoldOffSeconds; }
  long long FrameCount() const { return _frame; }

  // --- nodes ---
  // A new root node (at the end of the roots).
  Node& CreateRoot(std::string name);
  const std::vector<std::unique_ptr<Node>>& Roots() const { return _roots; }
  // First live component of type T on any loaded node, persistent ones included, depth first in
  // root order; inactive nodes are skipped unless includeInactive.
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (auto& r : _roots)
      if (!r->Destroyed())
        if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // First live node of that name, depth first in root order.
  Node* FindNode(std::string_view name) const;
  int LiveNodeCount() const;
  // Inside a construction scope, components added get Awake/OnEnable when the outermost scope
  // ends. Instantiate and screen building open one.
  void BeginConstruction();
  void EndConstruction();

  // --- screens ---
  ScreenRegistry& Screens() { return _screens; }
  // Takes effect at step 7 of the current frame (or of the next Step when called between frames).
  void OpenScreen(std::string_view name);
  // Builds a screen at once, outside the frame (the start-up screen).
  void LoadFirstScreen(const ScreenBuilder& builder);
  const std::string& CurrentScreen() const { return _currentScreen; }

  // --- input ---
  void PushInput(const InputEvent& e) { _pendingInput.push_back(e); }
  const InputState& Input() const { return _input; }
  EventSystem& Events() { return *_events; }
  // The screen's back control (its back button; a panel's close button while the panel is open):
  // the back keys press it. The one added last among those active on screen is pressed.
  void AddBackControl(Node& node);
  Node* BackControl() const;

  // --- services ---
  SettingsStore& Settings() { return *_settings; }
  void ReplaceSettings(std::unique_ptr<SettingsStore> s) { _settings = std::move(s); }
  AudioOutput* Audio() const { return _audio; }
  // The voice that says phrases aloud, or null when this run has none.
  SpeechOutput* Speech() const { return _speech; }
  FontSource& Font() const { return *_font; }
  Log& GetLog() { return _log; }
  Random& Rng() { return _random; }
  const std::string& CultureName() const { return _culture; }
  // Begins quitting: raises Quitting at once (singletons stop handing out instances) and sets the
  // flag that the frame loop reads.
  void Quit();
  bool QuitRequested() const { return _quitRequested; }
  Event<> Quitting;
  Vec2 ScreenSize() const { return _screenSize; }
  // Canvases refit and roots stretched over the screen follow at the next placement read.
  void SetScreenSize(Vec2 pixels);
  // Scale of the reference layout in the window: width and height matched halfway.
  float CanvasScale() const;

  // --- resting ---
  // How long the world may be left alone, in seconds of real time, were no input to come: 0
  // while something moves by itself (a tween running, a routine waiting a frame, input, a
  // screen or a component's start waiting, a component whose Update animates); else the
  // nearest timed thing (a routine waiting on seconds, a tween's delay, a component's own
  // timer); kNothingDue when nothing is timed. A routine waiting on a condition waits on the
  // world: its condition can only turn true once something else happens.
  double SecondsUntilDue() const;

  // --- drawing ---
  void BuildDrawList(DrawList& out) const;
  // A number that changes whenever anything the draw list is built from may have changed: a
  // node made, moved, resized, turned, scaled, reordered, (de)activated or destroyed; a component
  // added or switched on or off; a colour, tint, picture or text set; the screen resized. A frame
  // whose number is the one the last list was built at would build the same list again.
  uint64_t DrawRevision() const { return _drawRevision; }
  void MarkDrawChanged() { ++_drawRevision; }

  // Engine internals (tween engine, routine scheduler, layout, collider registry); implemented in
  // the platform library, not for game code.
  TweenEngine& Tweens() { return *_tweens; }
  RoutineScheduler& Routines() { return *_routines; }
  std::vector<BoxCollider*>& Colliders() { return _colliders; }
  // Some row or canvas waits to be arranged (each marks itself; see platform/ui.h).
  void MarkLayoutDirty() { _layoutDirty = true; }
  // Arranges what waits, outer rows first; a clean layout costs one test.
  void EnsureLayout() const;
  // Every component starts; only one with an Update of its own (`updates`) joins the update pass.
  void RegisterComponent(Component& c, bool updates = true);
  void QueueDestroy(Node& n);

 private:
  friend class Node;
  void RunDestroyQueue();
  void SwitchScreen();
  void TearDownAll();
  static World* s_current;
  World* _previous = nullptr;
  std::vector<std::unique_ptr<Node>> _roots;
  ScreenRegistry _screens;
  std::string _currentScreen;
  std::string _pendingScreen;
  bool _hasPendingScreen = false;
  std::vector<InputEvent> _pendingInput;
  InputState _input;
  std::unique_ptr<EventSystem> _events;
  std::unique_ptr<TweenEngine> _tweens;
  std::unique_ptr<RoutineScheduler> _routines;
  std::vector<BoxCollider*> _colliders;
  std::vector<Ref<Node>> _backControls;
  // A component waiting for Start, with its place in creation order.
  struct StartEntry {
    unsigned long long order = 0;
    Ref<Component> component;
  };
  // Moves the awoken sleepers back among those to start, in creation order; returns how many of
  // them were made before `order` (and sets _asleepMoved to how many moved).
  size_t WakeAsleep(unsigned long long order);
  std::vector<StartEntry> _toStart;
  std::vector<StartEntry> _asleep;        // never awoken: no Start until Awake
  std::vector<StartEntry> _startScratch;  // reused by WakeAsleep
  unsigned long long _registered = 0;
  size_t _asleepMoved = 0;
  bool _asleepWoken = false;  // some component was awoken since the sleepers were last looked at
  std::vector<Ref<Component>> _updatable;
  std::vector<Node*> _destroyQueue;
  // From the block pool: a piece built in a frame hands its list over without asking the heap.
  std::vector<Component*, BlockAllocator<Component*>> _constructionQueue;
  int _constructionDepth = 0;
  mutable bool _layoutDirty = true;
  // Rows and canvases marked since the last layout pass (see platform/ui.cpp), and the pass's
  // own buffer.
  friend class HorizontalLayoutGroup;
  friend class Canvas;
  mutable std::vector<Ref<Component>> _pendingRows;
  mutable std::vector<Ref<Component>> _pendingCanvases;
  mutable std::vector<Ref<Component>> _layoutScratch;
  std::unique_ptr<SettingsStore> _settings;
  AudioOutput* _audio = nullptr;
  SpeechOutput* _speech = nullptr;
  FontSource* _font = nullptr;
  std::unique_ptr<FontSource> _ownedFont;
  Log _log;
  Random _random;
  std::string _culture;
  bool _quitRequested = false;
  Vec2 _screenSize;
  float _timeScale = 1.0f;
  double _time = 0.0;
  float _deltaTime = 0.0f;
  double _unscaledTime = 0.0;
  float _unscaledDeltaTime = 0.0f;
  double _screenLoadedAt = 0.0;
  double _pressesCountFrom = 0.0;
  long long _frame = 0;
  uint64_t _drawRevision = 1;
  std::vector<Node*> _destroyBatch;
  std::vector<Node*> _activeScratch;  // reused by Node::PropagateActive
  int _deadComponents = 0;  // dead entries waiting to be compacted out of the frame lists
};

}  // namespace platform
