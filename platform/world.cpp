#include "platform/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/component.h"
#include "platform/event_system.h"
#include "platform/routine_scheduler.h"
#include "platform/tween_engine.h"

namespace platform {

World* World::s_current = nullptr;

World::World(WorldServices services)
    : _previous(s_current),
      _events(std::make_unique<EventSystem>(*this)),
      _tweens(std::make_unique<TweenEngine>(*this)),
      _routines(std::make_unique<RoutineScheduler>(*this)),
      _settings(std::move(services.settings)),
      _audio(services.audio),
      _speech(services.speech),
      _font(services.font),
      _random(services.seed),
      _culture(std::move(services.culture)),
      _screenSize(services.screenSize) {
  if (!_settings) _settings = std::make_unique<MemorySettingsStore>();
  if (!_font) {
    _ownedFont = std::make_unique<FixedAdvanceFont>();
    _font = _ownedFont.get();
  }
  s_current = this;
}

World::~World() {
  TearDownAll();
  if (s_current == this) s_current = _previous;
}

void World::TearDownAll() {
  // Every component whose Awake ran hears OnDestroy while the whole world still stands (a panel
  // unsubscribes from the settings' events, a source lets go of its voices).
  for (size_t i = 0; i < _roots.size(); ++i) _roots[i]->MarkTeardown();
  for (size_t i = 0; i < _roots.size(); ++i) {
    Node* root = _roots[i].get();
    if (!root->_destroyed) root->MarkDestroyedRecursive();
    root->RunDestroyHooks();
  }
  _destroyQueue.clear();
  _toStart.clear();
  _asleep.clear();
  _updatable.clear();
  _constructionQueue.clear();
  while (!_roots.empty()) _roots.pop_back();
  _colliders.clear();
}

World& World::Current() {
  if (!s_current) {
    std::fputs("World::Current() called with no world in force\n", stderr);
    std::abort();
  }
  return *s_current;
}

bool World::HasCurrent() { return s_current != nullptr; }

void World::Step(float scaledDelta, float unscaledDelta) {
  ++_frame;
  _deltaTime = scaledDelta;
  _unscaledDeltaTime = unscaledDelta;
  _time += scaledDelta;
  _unscaledTime += unscaledDelta;
  _routines->SetClock(_frame, _time, _unscaledTime);

  // 1. Start, for components that were alive before this frame began (those made during this pass
  // start next frame), in creation order. Components never awoken wait apart (their node has never
  // been active): they come back in order once awoken.
  if (_asleepWoken) WakeAsleep(0);
  size_t startCount = _toStart.size();
  if (startCount > 0) {
    bool changed = false;
    for (size_t i = 0; i < startCount; ++i) {
      Component* c = _toStart[i].component.Get();
      if (!c || c->_started || !c->_awoken) {
        changed = true;
        continue;
      }
      if (!c->IsActiveAndEnabled()) continue;
      c->_started = true;
      c->Start();
      changed = true;
      if (_asleepWoken) {
        // Start woke some that were asleep: those made after this one start in this pass, as
        // they would have had they waited in the list.
        const size_t before = WakeAsleep(_toStart[i].order);
        startCount += _asleepMoved;
        i += before;
      }
    }
    if (changed) {
      // Started and dead entries leave; those never awoken wait apart; those still waiting
      // (disabled, inactive) stay in order.
      size_t keep = 0;
      for (size_t i = 0; i < startCount; ++i) {
        StartEntry& e = _toStart[i];
        const Component* c = e.component.Get();
        if (!c || c->_started) continue;
        if (!c->_awoken) {
          _asleep.push_back(std::move(e));
          continue;
        }
        if (keep != i) _toStart[keep] = std::move(e);
        ++keep;
      }
      _toStart.erase(_toStart.begin() + static_cast<long>(keep), _toStart.begin() + static_cast<long>(startCount));
    }
  }

  // 2. Routines, before input: what a handler writes is read by a waiting routine a frame later.
  _routines->ResumeReady();

  // 3. Input, from one snapshot.
  _input._keysDown.clear();
  // Process takes the events it delivers; any that a handler pushes wait for the next frame.
  _events->Process(_pendingInput, _input);

  // 4. Update. Components added during the pass have not started, so they wait for next frame.
  for (size_t i = 0; i < _updatable.size(); ++i) {
    Component* c = _updatable[i].Get();
    if (c && c->_started && c->_enabled && c->_node->_activeInHierarchy) c->Update();
  }

  // 5. Tweens and sequences.
  _tweens->Advance(scaledDelta, unscaledDelta, _frame);

  // 6. Nodes destroyed during the frame go.
  RunDestroyQueue();

  // 7. A screen opened during the frame replaces the current one.
  if (_hasPendingScreen) SwitchScreen();

  if (_deadComponents > 0) {
    std::erase_if(_updatable, [](const Ref<Component>& r) { return !r; });
    std::erase_if(_toStart, [](const StartEntry& e) { return !e.component; });
    std::erase_if(_asleep, [](const StartEntry& e) { return !e.component; });
    _deadComponents = 0;
  }
}

double World::SecondsUntilDue() const {
  if (!_pendingInput.empty() || _hasPendingScreen || !_destroyQueue.empty()) return 0.0;
  for (const StartEntry& e : _toStart)
    if (const Component* c = e.component.Get(); c && !c->_started && c->_awoken && c->IsActiveAndEnabled()) return 0.0;
  double due = std::min(_tweens->SecondsUntilDue(_timeScale), _routines->SecondsUntilDue(_timeScale));
  for (const Ref<Component>& ref : _updatable) {
    const Component* c = ref.Get();
    if (!c || !c->_started || !c->_enabled || !c->_node->_activeInHierarchy) continue;
    due = std::min(due, c->SecondsUntilDue());
    if (due <= 0.0) return 0.0;
  }
  return due;
}

void World::RunDestroyQueue() {
  while (!_destroyQueue.empty()) {
    _destroyBatch.clear();
    _destroyBatch.swap(_destroyQueue);
    // A node whose ancestor goes in the same batch goes with it; dropping it here keeps the walk
    // from touching a node that its ancestor's removal already freed.
    std::erase_if(_destroyBatch, [this](Node* n) {
      for (Node* p = n->_parent; p; p = p->_parent)
        if (p->_destroyed && std::find(_destroyBatch.begin(), _destroyBatch.end(), p) != _destroyBatch.end())
          return true;
      return false;
    });
    for (size_t i = 0; i < _destroyBatch.size(); ++i) {
      Node* n = _destroyBatch[i];
      n->MarkTeardown();
      n->RunDestroyHooks();
      std::unique_ptr<Node> gone = n->DetachFromOwner();
      gone.reset();
    }
    _destroyBatch.clear();
  }
}

void World::SwitchScreen() {
  _hasPendingScreen = false;
  std::string name = std::move(_pendingScreen);
  _pendingScreen.clear();
  const ScreenBuilder* found = _screens.Find(name);
  if (!found) {
    _log.Warning("Screen '" + name + "' is not registered; staying on '" + _currentScreen + "'");
    return;
  }
  ScreenBuilder builder = *found;  // a builder may register screens; keep our own copy
  for (size_t i = 0; i < _roots.size(); ++i)
    if (!_roots[i]->_persistent) _roots[i]->Destroy();
  RunDestroyQueue();
  _currentScreen = name;
  _screenLoadedAt = _time;
  HoldOffPresses();
  BeginConstruction();
  builder(*this);
  EndConstruction();
}

Node& World::CreateRoot(std::string name) {
  _roots.push_back(std::make_unique<Node>(*this, std::move(name)));
  return *_roots.back();
}

void World::AddBackControl(Node& node) {
  std::erase_if(_backControls, [](const Ref<Node>& r) { return !r; });
  _backControls.emplace_back(&node);
}

Node* World::BackControl() const {
  for (size_t i = _backControls.size(); i-- > 0;) {
    Node* n = _backControls[i].Get();
    if (n && !n->Destroyed() && n->ActiveInHierarchy()) return n;
  }
  return nullptr;
}

Node* World::FindNode(std::string_view name) const {
  for (auto& r : _roots) {
    if (r->Destroyed()) continue;
    if (r->Name() == name) return r.get();
    if (Node* n = r->FindDescendant(name)) return n;
  }
  return nullptr;
}

namespace {
int CountLive(const Node& n) {
  if (n.Destroyed()) return 0;
  int count = 1;
  for (auto& c : n.Children()) count += CountLive(*c);
  return count;
}
}  // namespace

int World::LiveNodeCount() const {
  int count = 0;
  for (auto& r : _roots) count += CountLive(*r);
  return count;
}

void World::BeginConstruction() { ++_constructionDepth; }

void World::EndConstruction() {
  if (_constructionDepth <= 0) return;
  if (--_constructionDepth > 0) return;
  // A woken component may instantiate more (its own scope): take this scope's list out first.
  std::vector<Component*, BlockAllocator<Component*>> queue;
  queue.swap(_constructionQueue);
  for (Component* c : queue) {
    c->_pendingConstruction = false;
    if (!Node::IsLiveComponent(c) || !c->_node->_activeInHierarchy) continue;
    if (!c->_awoken) {
      c->_awoken = true;
      _asleepWoken = true;
      c->Awake();
    }
    if (c->_enabled && !c->_onEnableCalled && !c->_destroyed && c->_node->_activeInHierarchy) {
      c->_onEnableCalled = true;
      c->OnEnable();
    }
  }
}

void World::OpenScreen(std::string_view name) {
  _pendingScreen = std::string(name);
  _hasPendingScreen = true;
}

void World::LoadFirstScreen(const ScreenBuilder& builder) {
  _screenLoadedAt = _time;
  BeginConstruction();
  builder(*this);
  EndConstruction();
}

void World::Quit() {
  if (_quitRequested) return;
  _quitRequested = true;
  Quitting.Raise();
}

void World::SetScreenSize(Vec2 pixels) {
  if (pixels == _screenSize) return;
  _screenSize = pixels;
  MarkDrawChanged();
  // Canvases refit, and roots stretched over the screen take its new size.
  for (const auto& r : _roots) {
    r->ForgetSizes();
    if (!r->_destroyed) r->ParentResized();
  }
}

float World::CanvasScale() const {
  // Width and height matched halfway, in log space: the geometric mean of the two ratios.
  const float sx = _screenSize.x / 1920.0f;
  const float sy = _screenSize.y / 1080.0f;
  if (sx <= 0.0f || sy <= 0.0f) return 1.0f;
  return std::sqrt(sx * sy);
}

void World::RegisterComponent(Component& c, bool updates) {
  _toStart.push_back({_registered++, Ref<Component>(&c)});
  if (updates) _updatable.emplace_back(&c);
}

size_t World::WakeAsleep(unsigned long long order) {
  _asleepWoken = false;
  _asleepMoved = 0;
  // The awoken ones leave the sleepers (in order); the rest stay.
  _startScratch.clear();
  size_t keep = 0;
  for (size_t i = 0; i < _asleep.size(); ++i) {
    StartEntry& e = _asleep[i];
    const Component* c = e.component.Get();
    if (c && !c->_awoken) {
      if (keep != i) _asleep[keep] = std::move(e);
      ++keep;
    } else if (c) {
      _startScratch.push_back(std::move(e));
    }
  }
  _asleep.erase(_asleep.begin() + static_cast<long>(keep), _asleep.end());
  if (_startScratch.empty()) return 0;
  // Both lists are in creation order: merge them, counting the woken made before `order`.
  size_t before = 0;
  for (const StartEntry& e : _startScratch)
    if (e.order < order) ++before;
  _asleepMoved = _startScratch.size();
  const size_t old = _toStart.size();
  _toStart.resize(old + _startScratch.size());
  std::move_backward(_toStart.begin(), _toStart.begin() + static_cast<long>(old), _toStart.end());
  std::merge(std::make_move_iterator(_toStart.begin() + static_cast<long>(_startScratch.size())),
             std::make_move_iterator(_toStart.end()), std::make_move_iterator(_startScratch.begin()),
             std::make_move_iterator(_startScratch.end()), _toStart.begin(),
             [](const StartEntry& a, const StartEntry& b) { return a.order < b.order; });
  _startScratch.clear();
  return before;
}

void World::QueueDestroy(Node& n) { _destroyQueue.push_back(&n); }

}  // namespace platform
