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
  // start next frame).
  const size_t startCount = _toStart.size();
  if (startCount > 0) {
    for (size_t i = 0; i < startCount; ++i) {
      Component* c = _toStart[i].Get();
      if (!c || c->_started || !c->_awoken || !c->IsActiveAndEnabled()) continue;
      c->_started = true;
      c->Start();
    }
    // Started and dead entries leave; those still waiting (disabled, inactive) stay in order.
    auto done = std::remove_if(_toStart.begin(), _toStart.begin() + static_cast<long>(startCount),
                               [](const Ref<Component>& r) { return !r || r->_started; });
    _toStart.erase(done, _toStart.begin() + static_cast<long>(startCount));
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
    std::erase_if(_toStart, [](const Ref<Component>& r) { return !r; });
    _deadComponents = 0;
  }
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
  BeginConstruction();
  builder(*this);
  EndConstruction();
}

Node& World::CreateRoot(std::string name) {
  _roots.push_back(std::make_unique<Node>(*this, std::move(name)));
  return *_roots.back();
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
  std::vector<Component*> queue;
  queue.swap(_constructionQueue);
  for (Component* c : queue) {
    c->_pendingConstruction = false;
    if (!Node::IsLiveComponent(c) || !c->_node->_activeInHierarchy) continue;
    if (!c->_awoken) {
      c->_awoken = true;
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
  // Canvases refit, and roots stretched over the screen take its new size.
  for (const auto& r : _roots)
    if (!r->_destroyed) r->ParentResized();
}

float World::CanvasScale() const {
  // Width and height matched halfway, in log space: the geometric mean of the two ratios.
  const float sx = _screenSize.x / 1920.0f;
  const float sy = _screenSize.y / 1080.0f;
  if (sx <= 0.0f || sy <= 0.0f) return 1.0f;
  return std::sqrt(sx * sy);
}

void World::RegisterComponent(Component& c, bool updates) {
  _toStart.emplace_back(&c);
  if (updates) _updatable.emplace_back(&c);
}

void World::QueueDestroy(Node& n) { _destroyQueue.push_back(&n); }

}  // namespace platform
