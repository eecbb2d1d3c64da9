#include "tests/robustness/monkey.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "exercises/additive/addition_controls.h"
#include "exercises/additive/addition_two_controls.h"
#include "exercises/additive/subtraction_controls.h"
#include "exercises/frame/exercise_controls.h"
#include "exercises/groups/division_controls.h"
#include "exercises/groups/multiplication_controls.h"
#include "exercises/groups/rhytmical_controls_v2.h"
#include "platform/graphic.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/read_file.h"
#include "platform/settings_text.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "shell/consistent_data.h"
#include "testing/game_harness.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define MONKEY_LEAK_CHECK 1
#endif

namespace monkey {

namespace {

using platform::InputEvent;
using platform::Node;
using platform::Vec2;

constexpr int kInvariantExit = 3;
// After a pause this long every flight back, placement and pop-in has ended.
constexpr float kSettledSeconds = 1.5f;

// What a child play leaves for its parent, in memory shared across fork.
// The nine keys the game stores, in the order the main menu writes them.
const char* const kKeys[] = {"Music",       "Sound",       "SelectedIcon", "addTutorial", "subTutorial",
                             "multTutorial", "divTutorial", "compTutorial", "rythmTutorial"};
constexpr int kKeyCount = 9;

struct Shared {
  std::atomic<long> current;
  std::atomic<int> failed;
  std::atomic<long> failedAt;
  long screenOpenedAt;
  char screen[64];
  int storedAtOpen[kKeyCount];
  char category[64];
  char what[8192];
  Figures figures;
  bool inProcess = false;  // a broken invariant is told on stdout before the process ends
  std::function<bool(GameHarness&, long)> afterEvent;
};

Figures g_lastFigures;

void CopyText(char* out, size_t size, const std::string& text) {
  size_t n = std::min(size - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

std::string Fmt(Vec2 v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", v.x, v.y);
  return buffer;
}

// A whole decimal integer (optional minus), or false.
bool ReadInt(const std::string& text, long long& out) {
  if (text.empty() || text.size() > 12) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  out = text[0] == '-' ? -v : v;
  return true;
}

std::string TextOf(const platform::Ref<platform::Text>& label) { return label ? label->GetText() : std::string(); }

// A folder of the play's own for its settings file, on tmpfs where there is one (the store syncs
// every save); removed when the play ends, however it ends.
class PlayFolder {
 public:
  explicit PlayFolder(bool wanted) {
    if (!wanted) return;
    std::string pattern = (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
                          "/numberpath-monkey-XXXXXX";
    if (::mkdtemp(pattern.data())) _path = pattern;
  }
  ~PlayFolder() { Remove(); }
  void Remove() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    _path.clear();
  }
  std::string SettingsFile() const { return _path.empty() ? std::string() : _path + "/settings.txt"; }

 private:
  std::string _path;
};

GameHarness::Options HarnessOptions(const Config& config, const PlayFolder& folder) {
  GameHarness::Options options{.culture = config.culture, .seed = config.seed, .rhythm = config.rhythm,
                               .stored = config.stored};
  options.settingsFile = folder.SettingsFile();
  return options;
}

// Where each exercise is opened on the main menu.
const std::pair<const char*, const char*> kMenuButtons[] = {
    {"AdditionTwoButton", "Addition_2"},   {"AdditionThreeButton", "Addition_3"}, {"SubtractionButton", "Subtraction"},
    {"ComparisonButton", "Comparison"},    {"MultiplicationButton", "Multiplication"},
    {"DivisionButton", "Division"},        {"RythmicalButton", "Rythmical"},
};

int ScreenIndex(const std::string& screen) {
  for (int i = 0; i < kPlayedScreenCount; ++i)
    if (screen == kPlayedScreens[i]) return i;
  return -1;
}

class Player {
 public:
  Player(const Config& config, Shared& shared, long narrateFrom)
      : _config(config), _shared(shared), _narrateFrom(narrateFrom), _folder(config.fileStore),
        _harness(HarnessOptions(config, _folder)) {
    _harness.World().GetLog().SetKeep(false);
  }

  void Run(const std::vector<Event>& events) {
    _harness.Boot();
    if (!_config.startScreen.empty()) {
      _harness.OpenScreen(_config.startScreen);
      _harness.RunFrames(2);
    }
    _lastScreen = _harness.CurrentScreen();
    NoteScreenOpened();
    for (size_t i = 0; i < events.size(); ++i) {
      _index = static_cast<long>(i);
      _shared.current.store(_index);
      const int screen = ScreenIndex(_harness.CurrentScreen());
      if (screen >= 0) ++_shared.figures.eventsOn[screen];
      if (_config.evenScreens && VisitIsOver())
        Leave(events[i]);
      else
        Play(events[i]);
      // The child found the way out after all (a scribble that began on the menu's exit): the
      // game ends there, as the application's loop would.
      if (_harness.World().QuitRequested()) {
        Say("the game quit");
        ++_shared.figures.quits;
        return;
      }
      CheckAll();
      ++_shared.figures.events;
      if (_shared.afterEvent && !_shared.afterEvent(_harness, _index)) return;
    }
  }

 private:
  // --- what the screen offers ------------------------------------------------------------------

  template <class T>
  std::vector<T*> Live() {
    std::vector<T*> out;
    for (auto& root : _harness.World().Roots())
      if (!root->Destroyed()) root->GetComponentsInChildren(out, false);
    return out;
  }

  Vec2 Screen() { return _harness.World().ScreenSize(); }
  bool OnScreen(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= Screen().x && p.y <= Screen().y; }
  static Vec2 Center(const Node& n) { return GameHarness::CenterOf(n); }

  struct Target {
    Vec2 point;
    std::string name;
  };

  std::vector<Target> Buttons() {
    std::vector<Target> out;
    const bool onMenu = _harness.CurrentScreen() == "MainMenu";
    for (auto* b : Live<platform::Button>()) {
      if (!b->IsActiveAndEnabled() || !b->Interactable()) continue;
      const Node& n = b->GetNode();
      // The menu's exit ends the game; the child's session goes on.
      if (onMenu && n.Name() == "ExitButton") continue;
      // A steered play opens the exercises itself, each in its turn.
      if (onMenu && _config.evenScreens && IsMenuButton(n.Name())) continue;
      // Cells are tapped by their own events.
      if (b->GetComponent<game::Number>() || n.GetComponentInParent<game::Number>()) continue;
      Vec2 p = Center(n);
      if (!OnScreen(p)) continue;
      out.push_back({p, n.Name()});
      // Leaving a screen is one button among several; everything else is tapped three times as often.
      if (n.Name().find("Exit") == std::string::npos) {
        out.push_back(out.back());
        out.push_back(out.back());
      }
    }
    return out;
  }

  std::vector<game::DragButton*> Tiles() {
    std::vector<game::DragButton*> out;
    for (auto* t : Live<game::DragButton>())
      if (OnScreen(Center(t->GetNode()))) out.push_back(t);
    return out;
  }

  std::vector<Target> Cells() {
    std::vector<Target> out;
    for (auto* c : Live<game::Number>()) {
      Vec2 p = Center(c->GetNode());
      if (OnScreen(p)) out.push_back({p, "cell " + c->Label()});
    }
    return out;
  }

  // Every box that is not a tile's: the drop fields.
  std::vector<Target> Fields() {
    std::vector<Target> out;
    for (auto* box : _harness.World().Colliders()) {
      if (!box || !box->IsActiveAndEnabled()) continue;
      if (box->GetNode().GetComponentInParent<game::DragButton>()) continue;
      Vec2 p = box->WorldBox().Center();
      if (OnScreen(p)) out.push_back({p, "field " + box->GetNode().Name()});
    }
    return out;
  }

  Vec2 RandomPoint(uint32_t r) {
    std::mt19937 rng(r);
    return {std::uniform_real_distribution<float>(0, Screen().x)(rng),
            std::uniform_real_distribution<float>(0, Screen().y)(rng)};
  }

  // A press that would land on the menu's exit (which ends the game) lands beside it instead.
  Vec2 Press(Vec2 p) {
    if (_harness.CurrentScreen() != "MainMenu") return p;
    const Node* exit = _harness.Find("ExitButton");
    if (!exit) return p;
    platform::Rect r = exit->WorldRect();
    const float margin = 40.0f;
    if (p.x >= r.x - margin && p.x <= r.XMax() + margin && p.y >= r.y - margin && p.y <= r.YMax() + margin)
      return {r.XMax() + margin + 1.0f + (p.x - r.x), p.y};
    return p;
  }

  // --- playing --------------------------------------------------------------------------------

  void Say(const std::string& line) {
    if (_narrateFrom >= 0 && _index >= _narrateFrom)
      std::printf("  #%ld on \"%s\": %s\n", _index, _harness.CurrentScreen().c_str(), line.c_str());
  }

  // Frames of 1/60 s. Only the last one is drawn: drawing every frame costs most of a frame's
  // time, and one drawing per event still runs what drawing runs (the text modifiers).
  void Frames(int n) {
    for (int i = 1; i < n; ++i) _harness.World().Tick(1.0f / 60.0f);
    if (n > 0) {
      _harness.RunFrames(1);
      CheckDrawRevision();
    }
  }

  void Tap(Vec2 p, int framesAfter) {
    p = Press(p);
    _harness.PointerDown(p);
    Frames(1);
    _harness.PointerUp(p);
    Frames(framesAfter);
  }

  // A tap on the a-th thing of a kind, falling back to a button when the screen has none.
  void TapSomething(const std::vector<Target>& targets, uint32_t a, uint32_t c, const char* what) {
    if (targets.empty()) {
      TapButton(a, c);
      return;
    }
    const Target& t = targets[a % targets.size()];
    Say(std::string("tap ") + what + " '" + t.name + "' at " + Fmt(t.point));
    Tap(t.point, 1 + static_cast<int>(c % 3));
  }

  void TapButton(uint32_t a, uint32_t c) {
    auto buttons = Buttons();
    if (buttons.empty()) {
      Say("no button to tap; waiting");
      Frames(10);
      return;
    }
    const Target& t = buttons[a % buttons.size()];
    Say("tap button '" + t.name + "' at " + Fmt(t.point));
    Tap(t.point, 1 + static_cast<int>(c % 3));
  }

  void DragTile(uint32_t a, uint32_t b, uint32_t c) {
    auto tiles = Tiles();
    if (tiles.empty()) {
      TapButton(a, c);
      return;
    }
    game::DragButton& tile = *tiles[a % tiles.size()];
    const Vec2 start = Center(tile.GetNode());
    Vec2 end;
    std::string where;
    const uint32_t pick = b % 100;
    auto fields = Fields();
    auto cells = Cells();
    if (pick < 50 && !fields.empty()) {
      const Target& f = fields[(b / 100) % fields.size()];
      // Not always dead centre: a child's drop lands somewhere on the field.
      std::mt19937 rng(c);
      end = f.point + Vec2{std::uniform_real_distribution<float>(-60, 60)(rng),
                           std::uniform_real_distribution<float>(-40, 40)(rng)};
      where = f.name;
    } else if (pick < 62 && !cells.empty()) {
      const Target& t = cells[(b / 100) % cells.size()];
      end = t.point;
      where = t.name;
    } else if (pick < 72 && tiles.size() > 1) {
      game::DragButton& other = *tiles[(b / 100) % tiles.size()];
      end = Center(other.GetNode());
      where = "tile '" + other.GetNode().Name() + "'";
    } else if (pick < 94) {
      end = RandomPoint(b ^ c);
      where = "anywhere";
    } else {
      // Off the edge of the screen, as a finger sliding off the glass.
      end = RandomPoint(c) + Vec2{(c % 2 ? 1.0f : -1.0f) * Screen().x, 0};
      where = "off the screen";
    }
    const int steps = 2 + static_cast<int>(c % 11);
    const bool fling = c % 5 == 0;               // every move within one frame
    const bool secondFinger = (c / 7) % 9 == 0;  // another finger lands during the drag
    Say("drag tile '" + tile.GetNode().Name() + "' (" + std::to_string(tile.Number()) + ") from " + Fmt(start) +
        " to " + where + " " + Fmt(end) + (fling ? ", flung" : "") + (secondFinger ? ", a second finger lands" : ""));

    auto push = [&](InputEvent::Kind kind, Vec2 p, long long id) {
      InputEvent e{kind, p};
      e.pointerId = id;
      _harness.World().PushInput(e);
    };
    const long long finger = secondFinger ? 1 : -1;
    push(InputEvent::Kind::PointerDown, start, finger);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      push(InputEvent::Kind::PointerMove, platform::Lerp(start, end, static_cast<float>(i) / steps), finger);
      if (secondFinger && i == steps / 2) push(InputEvent::Kind::PointerDown, RandomPoint(a ^ b), 2);
      if (!fling) Frames(1);
    }
    push(InputEvent::Kind::PointerUp, end, finger);
    if (secondFinger) push(InputEvent::Kind::PointerUp, RandomPoint(a ^ b), 2);
    Frames(2 + static_cast<int>(b % 3));
    ++_shared.figures.tilesDropped;
  }

  void Scribble(uint32_t a, uint32_t b, uint32_t c) {
    std::mt19937 rng(a ^ (b << 1) ^ (c << 2));
    Vec2 p = Press(RandomPoint(a));
    const int moves = 1 + static_cast<int>(b % 20);
    Say("scribble from " + Fmt(p) + ", " + std::to_string(moves) + " moves");
    _harness.PointerDown(p);
    Frames(1);
    std::uniform_real_distribution<float> step(-150, 150);
    for (int i = 0; i < moves; ++i) {
      p = p + Vec2{step(rng), step(rng)};
      _harness.PointerMove(p);
      if (rng() % 3) Frames(1);
    }
    _harness.PointerUp(p);
    Frames(1 + static_cast<int>(c % 2));
  }

  void Key(uint32_t a) {
    static const platform::Key keys[] = {platform::Key::Left, platform::Key::Right, platform::Key::Left,
                                         platform::Key::Right, platform::Key::Up, platform::Key::Escape};
    platform::Key key = keys[a % 6];
    // Back on the menu is its exit, which ends the game; the child's session goes on.
    if (key == platform::Key::Escape && _harness.CurrentScreen() == "MainMenu") key = platform::Key::Left;
    Say("key " + std::to_string(static_cast<int>(key)));
    _harness.KeyDown(key);
  }

  void Burst(uint32_t a, uint32_t b, uint32_t c) {
    std::mt19937 rng(a ^ b ^ c);
    const int parts = 2 + static_cast<int>(a % 5);
    Say("burst of " + std::to_string(parts));
    for (int i = 0; i < parts; ++i) {
      std::vector<Target> targets = Buttons();
      for (auto* t : Tiles()) targets.push_back({Center(t->GetNode()), t->GetNode().Name()});
      for (auto& t : Fields()) targets.push_back(t);
      Vec2 p = Press(targets.empty() ? RandomPoint(rng()) : targets[rng() % targets.size()].point);
      Vec2 q = (rng() % 2) ? p : Press(RandomPoint(rng()));
      // Press and release inside one frame, or a quick swipe across two.
      _harness.PointerDown(p);
      if (rng() % 2) Frames(1);
      _harness.PointerMove(q);
      _harness.PointerUp(q);
      if (rng() % 3 == 0) Frames(1);
    }
    Frames(1);
  }

  void Pause(uint32_t a) {
    const float seconds = (a % 10 < 7) ? 0.1f + static_cast<float>(a % 9) * 0.1f : 1.5f + static_cast<float>(a % 5);
    Say("pause " + std::to_string(seconds) + " s");
    Frames(static_cast<int>(std::lround(seconds * 60.0f)));
    if (seconds >= kSettledSeconds) _settled = true;
  }

  void Hold(uint32_t a, uint32_t b) {
    std::vector<Target> targets = Buttons();
    for (auto* t : Tiles()) targets.push_back({Center(t->GetNode()), t->GetNode().Name()});
    for (auto& t : Cells()) targets.push_back(t);
    Vec2 p = Press(targets.empty() ? RandomPoint(a) : targets[a % targets.size()].point);
    const int frames = 10 + static_cast<int>(b % 110);
    Say("hold at " + Fmt(p) + " for " + std::to_string(frames) + " frames");
    _harness.PointerDown(p);
    Frames(frames);
    _harness.PointerUp(p);
    Frames(1);
  }

  static bool IsMenuButton(const std::string& name) {
    for (auto& [button, screen] : kMenuButtons)
      if (name == button) return true;
    return false;
  }

  long FewestExerciseEvents() const {
    long fewest = -1;
    for (auto& [button, screen] : kMenuButtons) {
      const long events = _shared.figures.eventsOn[ScreenIndex(screen)];
      if (fewest < 0 || events < fewest) fewest = events;
    }
    return fewest;
  }

  // A visit lasts its budget of events; the menu's also ends once it has had as many events as
  // the exercise that has had the fewest.
  bool VisitIsOver() {
    if (++_visitEvents > _visitBudget) return true;
    return _harness.CurrentScreen() == "MainMenu" && _shared.figures.eventsOn[0] > FewestExerciseEvents();
  }

  // The visit has had its share: the menu opens the exercise with the fewest events so far, an
  // exercise goes back to the menu. A panel in the way gets a random tap every other try.
  void Leave(const Event& e) {
    _settled = false;
    const bool onMenu = _harness.CurrentScreen() == "MainMenu";
    const char* target = "ExitButton";
    if (onMenu) {
      const long fewest = FewestExerciseEvents();
      for (auto& [button, screen] : kMenuButtons)
        if (_shared.figures.eventsOn[ScreenIndex(screen)] == fewest) {
          target = button;
          break;
        }
    }
    Node* node = _harness.Find(target);
    if (node && node->ActiveInHierarchy() && OnScreen(Center(*node)) && ++_leaveTries % 2 == 1) {
      Say(std::string("leave by '") + target + "'");
      Tap(Center(*node), 2);
    } else {
      TapButton(e.a, e.c);
    }
    AfterEvent();
  }

  void Play(const Event& e) {
    _settled = false;
    switch (e.kind) {
      case Kind::TapButton: TapButton(e.a, e.c); break;
      case Kind::DragTile: DragTile(e.a, e.b, e.c); break;
      case Kind::TapCell: TapSomething(Cells(), e.a, e.c, "cell"); break;
      case Kind::TapTile: {
        std::vector<Target> tiles;
        for (auto* t : Tiles()) tiles.push_back({Center(t->GetNode()), t->GetNode().Name()});
        TapSomething(tiles, e.a, e.c, "tile");
        break;
      }
      case Kind::Scribble: Scribble(e.a, e.b, e.c); break;
      case Kind::Key: Key(e.a); break;
      case Kind::Burst: Burst(e.a, e.b, e.c); break;
      case Kind::Pause: Pause(e.a); break;
      case Kind::Hold: Hold(e.a, e.b); break;
      case Kind::Count: break;
    }
    AfterEvent();
  }

  void AfterEvent() {
    // A screen that has just opened gets its first frames before anything is counted on it, and
    // the moment in which it lets presses pass (the tail of a double tap).
    if (_harness.CurrentScreen() != _lastScreen) {
      Frames(2);
      for (int i = 0; i < 60 && !_harness.World().PressesCount(); ++i) Frames(1);
      ++_shared.figures.screensOpened;
      NoteScreenOpened();
      // The next visit's share: short on the menu, where little is to be done but choose.
      const uint32_t r = static_cast<uint32_t>(_index) * 2654435761u ^ _config.seed;
      _visitBudget = _harness.CurrentScreen() == "MainMenu" ? 2 + static_cast<long>(r % 10) : 25 + static_cast<long>(r % 50);
      _visitEvents = 0;
      _leaveTries = 0;
    }
  }

  // What a shrinker needs to begin a play right on this screen.
  void NoteScreenOpened() {
    _shared.screenOpenedAt = _index;
    CopyText(_shared.screen, sizeof _shared.screen, _harness.CurrentScreen());
    const std::map<std::string, int> stored = _harness.StoredSettings();
    for (int k = 0; k < kKeyCount; ++k) {
      auto it = stored.find(kKeys[k]);
      _shared.storedAtOpen[k] = it == stored.end() ? -1 : it->second;
    }
  }

  // --- the invariants -------------------------------------------------------------------------

  [[noreturn]] void Fail(const std::string& category, const std::string& what) {
    CopyText(_shared.category, sizeof _shared.category, category);
    CopyText(_shared.what, sizeof _shared.what,
             what + " (on \"" + _harness.CurrentScreen() + "\", after event " + std::to_string(_index) + ")");
    _shared.failedAt.store(_index);
    _shared.failed.store(1);
    if (_shared.inProcess) std::printf("monkey: %s: %s\n", category.c_str(), _shared.what);
    std::fflush(stdout);
    _folder.Remove();
    _exit(kInvariantExit);
  }

  // A draw list built while the world's draw revision stays where the last one was built shows
  // the same: the window builds and presents nothing then, so a change the revision misses
  // would never reach the screen.
  void CheckDrawRevision() {
    const platform::DrawList& list = _harness.LastDrawList();
    const uint64_t revision = _harness.World().DrawRevision();
    if (revision == _drawnRevision && !list.SameAs(_drawn))
      Fail("draw-revision", "the draw list changed while the world's draw revision did not");
    _drawn = list;
    _drawnRevision = revision;
  }

  void CheckAll() {
    ++_shared.figures.checks;
    CheckPointer();
    CheckNoTileVanished();
    CheckTiles();
    CheckTexts();
    CheckSettings();
    CheckMenuNodes();
    _lastScreen = _harness.CurrentScreen();
  }

  // Every event ends with the finger lifted: nothing may still be held or dragged.
  void CheckPointer() {
    const platform::InputState& input = _harness.World().Input();
    if (input.PrimaryPointerHeld()) Fail("pointer-held", "the pointer reads as held after the finger lifted");
    if (input.Dragging()) Fail("drag-held", "a drag is still going on after the finger lifted");
    for (auto* t : Live<game::DragButton>())
      if (t->Dragging())
        Fail("tile-stuck", "tile '" + t->GetNode().Name() + "' still follows a lifted finger");
  }

  // A tile the child can take (one in a stack slot, or one of the screen's own) is never
  // destroyed or hidden away while its screen stays open: laid, refused or frozen, it is
  // somewhere the child can see it. (The plates a screen shows for counting are not tiles to take.)
  void CheckNoTileVanished() {
    // A screen opened anew (its refresh button) has tiles of its own.
    const float sinceLoaded = _harness.World().TimeSinceScreenLoaded();
    if (_harness.CurrentScreen() != _lastScreen || sinceLoaded < _sinceLoaded) _seenTiles.clear();
    _sinceLoaded = sinceLoaded;
    for (auto& [tile, name] : _seenTiles) {
      if (!tile) Fail("tile-vanished", name + " is gone while its screen is open");
      if (!tile->GetNode().ActiveInHierarchy()) Fail("tile-vanished", name + " is hidden away while its screen is open");
    }
    std::vector<game::DragButton*> takeable;
    for (auto* stack : Live<game::NumberStackControls>())
      for (int i = 0; i < stack->SlotCount(); ++i)
        if (game::DragButton* t = stack->Slot(i)) takeable.push_back(t);
    for (auto* controls : Live<game::ExerciseControls>())
      for (auto& ref : controls->_draggableButtons)
        if (ref) takeable.push_back(ref.Get());
    for (game::DragButton* t : takeable) {
      const bool known = std::any_of(_seenTiles.begin(), _seenTiles.end(), [t](auto& seen) { return seen.first.Get() == t; });
      if (!known && t->GetNode().ActiveInHierarchy())
        _seenTiles.emplace_back(platform::Ref<game::DragButton>(t),
                                "tile '" + t->GetNode().Name() + "' (" + std::to_string(t->Number()) + ")");
    }
  }

  // Every tile is in a slot, laid on a line, or one of the screen's own tiles (a zero tile);
  // none is in two slots; once things have settled, every tile in a slot that is not laid on a
  // line rests at its slot on the screen, and no two tiles rest on the same spot. (The tile of an
  // exercise's last step is laid on the line but keeps its slot, by design.)
  void CheckTiles() {
    std::vector<const Node*> areas;
    for (auto* line : Live<game::NumberLineController>())
      if (line->_numberArea) areas.push_back(line->_numberArea.Get());
    std::map<const game::DragButton*, int> slotted;
    for (auto* stack : Live<game::NumberStackControls>())
      for (int i = 0; i < stack->SlotCount(); ++i)
        if (game::DragButton* t = stack->Slot(i)) ++slotted[t];
    std::set<const game::DragButton*> configured;
    for (auto* controls : Live<game::ExerciseControls>())
      for (auto& ref : controls->_draggableButtons)
        if (ref) configured.insert(ref.Get());

    std::vector<std::pair<std::string, Vec2>> resting;
    for (auto* t : Live<game::DragButton>()) {
      const Node& n = t->GetNode();
      const std::string name = "tile '" + n.Name() + "' (" + std::to_string(t->Number()) + ")";
      const int slots = slotted.count(t) ? slotted[t] : 0;
      bool onLine = false;
      for (const Node* area : areas) onLine = onLine || n.IsDescendantOf(*area);
      if (slots > 1) Fail("tile-twice", name + " sits in " + std::to_string(slots) + " slots");
      if (slots == 0 && !onLine && !configured.count(t))
        Fail("tile-lost", name + " is in no slot and on no line, at " + Fmt(Center(n)));
      // A laid tile may be scrolled out of view sideways, never above or below the screen.
      if (_settled && onLine && (Center(n).y < 0 || Center(n).y > Screen().y))
        Fail("tile-off-screen", name + " lies on a line but off the screen at " + Fmt(Center(n)));
      if (_settled && !onLine && !t->Dragging()) {
        const Vec2 c = Center(n);
        for (auto& [other, at] : resting)
          if (std::fabs(at.x - c.x) < 1.0f && std::fabs(at.y - c.y) < 1.0f)
            Fail("tile-twice", name + " rests on the same spot as tile '" + other + "', at " + Fmt(c));
        resting.emplace_back(n.Name(), c);
      }
      if (_settled && slots == 1 && !onLine && !t->Dragging()) {
        Vec2 at = t->AnchoredPosition();
        Vec2 slot = t->OriginalPosition();
        if (std::fabs(at.x - slot.x) > 1.0f || std::fabs(at.y - slot.y) > 1.0f)
          Fail("tile-astray", name + " rests at " + Fmt(at) + ", its slot is at " + Fmt(slot));
        if (!OnScreen(Center(n))) Fail("tile-off-screen", name + " in its slot is off the screen at " + Fmt(Center(n)));
      }
    }
  }

  // What the labels show agrees with the exercise's arithmetic.
  void CheckTexts() {
    for (auto* controls : Live<game::ExerciseControls>()) {
      const std::string l = TextOf(controls->lhs), r = TextOf(controls->rhs), s = TextOf(controls->result);
      long long a = 0, b = 0, sum = 0;
      const bool numbers = ReadInt(l, a) && ReadInt(r, b) && ReadInt(s, sum);
      auto says = [&] { return "lhs \"" + l + "\", rhs \"" + r + "\", result \"" + s + "\""; };
      if (dynamic_cast<game::AdditionTwoControls*>(controls)) {
        if (!s.empty() && !(numbers && sum == a + b)) Fail("text-sum", "the sum does not add up: " + says());
      } else if (auto* three = dynamic_cast<game::AdditionControls*>(controls)) {
        long long c = 0;
        const std::string r2 = TextOf(three->rhs2);
        if (!s.empty() && !(numbers && ReadInt(r2, c) && sum == a + b + c))
          Fail("text-sum", "the sum of three does not add up: " + says() + ", rhs2 \"" + r2 + "\"");
      } else if (dynamic_cast<game::SubtractionControls*>(controls)) {
        if (!s.empty() && !(numbers && sum == a - b)) Fail("text-difference", "the difference is wrong: " + says());
      } else if (dynamic_cast<game::MultiplicationControls*>(controls)) {
        if (numbers && sum != a * b) Fail("text-product", "the product is wrong: " + says());
      } else if (auto* division = dynamic_cast<game::DivisionControls*>(controls)) {
        if (!division->IsComplete()) continue;
        const std::string rem = TextOf(division->reminder);
        // What the child reads decides: the undefined word goes with a divisor of 0, and a
        // quotient must agree with dividend, divisor and remainder (a zero tile dropped before
        // the last group leaves the flag set while the last group writes the quotient).
        const std::string word = _config.culture == "tr-TR" ? "Tanımsız" : "Undefined";
        if (s == word || s == "Undefined" || s == "Tanımsız") {
          if (s != word || r != "0") Fail("text-division", "dividing by zero shows " + says());
          continue;
        }
        long long q = 0;
        if (!(ReadInt(l, a) && ReadInt(r, b) && ReadInt(s, q) && ReadInt(rem, sum)) || b <= 0 ||
            a != b * q + sum || sum < 0 || sum >= b)
          Fail("text-division", "quotient and remainder disagree: " + says() + ", remainder \"" + rem + "\"");
      } else if (auto* jumps = dynamic_cast<game::RhytmicalControlsv2*>(controls)) {
        if (!jumps->IsComplete()) continue;
        const std::string rem = TextOf(jumps->reminder);
        long long q = 0;
        if (!(ReadInt(l, a) && ReadInt(r, b) && ReadInt(s, q) && ReadInt(rem, sum)) || b <= 0 ||
            a != b * q + sum || sum < 0 || sum >= b)
          Fail("text-division", "jumps and remainder disagree: " + says() + ", remainder \"" + rem + "\"");
      }
    }
  }

  // The stored settings are the values in memory (every set writes through), and with a real
  // file so is what lies on disk.
  void CheckSettings() {
    const std::map<std::string, int> stored = _harness.StoredSettings();
    if (const std::string file = _folder.SettingsFile(); !file.empty()) {
      std::string bytes;
      if (platform::ReadFileSafely(file, platform::kSettingsFileLimit, bytes) != platform::ReadResult::Ok)
        Fail("settings-file", "the settings file cannot be read");
      const platform::SettingsText onDisk = platform::ReadSettingsText(bytes);
      if (onDisk.Damaged() || onDisk.values != stored)
        Fail("settings-file", "the settings file does not hold what the store holds");
    }
    const std::pair<const char*, int> expected[] = {
        {"Music", game::ConsistentData::MusicOn()},
        {"Sound", game::ConsistentData::SoundOn()},
        {"SelectedIcon", game::ConsistentData::SelectedIconIndex()},
        {"addTutorial", game::ConsistentData::AdditionTutorial()},
        {"subTutorial", game::ConsistentData::SubtractionTutorial()},
        {"multTutorial", game::ConsistentData::MultiplicationTutorial()},
        {"divTutorial", game::ConsistentData::DivisionTutorial()},
        {"compTutorial", game::ConsistentData::ComparisonTutorial()},
        {"rythmTutorial", game::ConsistentData::RythmicalTutorial()},
    };
    for (auto& [key, value] : expected) {
      auto it = stored.find(key);
      if (it == stored.end()) Fail("settings", std::string("\"") + key + "\" is not stored");
      if (it->second != value)
        Fail("settings", std::string("\"") + key + "\" is stored as " + std::to_string(it->second) +
                             " but reads " + std::to_string(value) + " in memory");
    }
  }

  // Every return to the main menu finds the same number of live nodes: nothing of a closed
  // screen stays behind.
  void CheckMenuNodes() {
    const std::string screen = _harness.CurrentScreen();
    if (screen != "MainMenu" || _lastScreen == "MainMenu") return;
    ++_shared.figures.menuReturns;
    const int live = _harness.World().LiveNodeCount();
    if (_menuNodes < 0) {
      _menuNodes = live;
    } else if (live != _menuNodes) {
      Fail("live-nodes", "the main menu has " + std::to_string(live) + " live nodes, at first it had " +
                             std::to_string(_menuNodes));
    }
  }

  Config _config;
  Shared& _shared;
  long _narrateFrom;
  PlayFolder _folder;
  GameHarness _harness;
  long _visitEvents = 0;
  long _visitBudget = 40;
  long _leaveTries = 0;
  // Every tile seen on the open screen since it opened: none may vanish while it stays open.
  std::vector<std::pair<platform::Ref<game::DragButton>, std::string>> _seenTiles;
  float _sinceLoaded = 0;
  long _index = -1;
  bool _settled = false;
  std::string _lastScreen;
  platform::DrawList _drawn;
  uint64_t _drawnRevision = 0;
  int _menuNodes = -1;
};

// How long a play may take before it counts as hung: generous, sanitizers are slow.
std::chrono::seconds PlayTimeLimit(size_t events) {
  return std::chrono::seconds(120 + static_cast<long>(events / 20));
}

}  // namespace

std::vector<Event> MakeEvents(uint32_t seed, int count) {
  // Weights: mostly tiles, buttons and cells, with the rest of a child's habits mixed in.
  static const std::pair<Kind, int> kWeights[] = {
      {Kind::DragTile, 34}, {Kind::TapButton, 18}, {Kind::TapCell, 10}, {Kind::TapTile, 5}, {Kind::Scribble, 7},
      {Kind::Key, 7},       {Kind::Burst, 5},      {Kind::Pause, 9},    {Kind::Hold, 5},
  };
  int total = 0;
  for (auto& [kind, w] : kWeights) total += w;
  std::mt19937 rng(seed);
  std::vector<Event> events;
  events.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    int pick = static_cast<int>(rng() % static_cast<uint32_t>(total));
    Kind kind = Kind::Pause;
    for (auto& [k, w] : kWeights) {
      if (pick < w) {
        kind = k;
        break;
      }
      pick -= w;
    }
    Event e{kind};
    e.a = rng();
    e.b = rng();
    e.c = rng();
    events.push_back(e);
  }
  return events;
}

Outcome PlayInChild(const Config& config, const std::vector<Event>& events, long narrateFrom) {
  auto* shared = static_cast<Shared*>(
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  Outcome outcome;
  if (shared == MAP_FAILED) {
    outcome.failed = true;
    outcome.category = outcome.what = "mmap failed";
    return outcome;
  }
  new (shared) Shared{};
  shared->current.store(-1);
  shared->screenOpenedAt = -1;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 0;
    try {
      {
        Player player(config, *shared, narrateFrom);
        player.Run(events);
      }
#ifdef MONKEY_LEAK_CHECK
      // Everything the game made is gone with the harness; what is still allocated and unreachable leaked.
      if (__lsan_do_recoverable_leak_check() != 0) {
        CopyText(shared->category, sizeof shared->category, "leak");
        CopyText(shared->what, sizeof shared->what, "LeakSanitizer found memory that nothing points to");
        shared->failedAt.store(static_cast<long>(events.size()) - 1);
        shared->failed.store(1);
        code = kInvariantExit;
      }
#endif
    } catch (const std::exception& e) {
      CopyText(shared->category, sizeof shared->category, "exception");
      CopyText(shared->what, sizeof shared->what, std::string("exception: ") + e.what());
      shared->failedAt.store(shared->current.load());
      shared->failed.store(1);
      code = kInvariantExit;
    }
    std::fflush(stdout);
    _exit(code);
  }

  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + PlayTimeLimit(events.size());
  bool hung = false;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  g_lastFigures = shared->figures;
  auto noteScreen = [&](Outcome& o) {
    o.screenOpenedAt = shared->screenOpenedAt;
    o.screen = shared->screen;
    for (int k = 0; k < kKeyCount; ++k)
      if (shared->storedAtOpen[k] >= 0) o.storedAtOpen[kKeys[k]] = shared->storedAtOpen[k];
  };
  if (hung) {
    outcome = {true, shared->current.load(), "the play did not end in time (an endless loop?)", "hang"};
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    outcome.failed = false;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == kInvariantExit && shared->failed.load()) {
    outcome = {true, shared->failedAt.load(), shared->what, shared->category};
  } else if (WIFSIGNALED(status)) {
    outcome = {true, shared->current.load(), "the game died of signal " + std::to_string(WTERMSIG(status)) +
                                                 " during event " + std::to_string(shared->current.load()),
               "crash"};
  } else {
    outcome = {true, shared->current.load(), "the game exited with code " + std::to_string(WEXITSTATUS(status)) +
                                                 " during event " + std::to_string(shared->current.load()) +
                                                 " (a sanitizer report is above)",
               "crash"};
  }
  if (outcome.failed) noteScreen(outcome);
  munmap(shared, sizeof(Shared));
  return outcome;
}

void PlayHere(const Config& config, const std::vector<Event>& events,
              const std::function<bool(GameHarness&, long)>& afterEvent) {
  auto shared = std::make_unique<Shared>();
  shared->current.store(-1);
  shared->screenOpenedAt = -1;
  shared->inProcess = true;
  shared->afterEvent = afterEvent;
  {
    Player player(config, *shared, -1);
    player.Run(events);
  }
  g_lastFigures = shared->figures;
}

std::vector<Event> Shrink(Config& config, std::vector<Event> events, const Outcome& failure, int maxPlays,
                          double maxSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  auto inTime = [&] { return std::chrono::steady_clock::now() < deadline; };
  if (failure.failedAt >= 0 && static_cast<size_t>(failure.failedAt) + 1 < events.size())
    events.resize(static_cast<size_t>(failure.failedAt) + 1);
  int plays = 0;
  // Everything of a screen begins when it opens, but for the stored settings (and the random
  // numbers drawn so far): a play that opens the failing screen at once, with those settings,
  // often fails alike in a few events.
  if (failure.screenOpenedAt >= 0 && !failure.screen.empty() && failure.screen != "MainMenu" &&
      failure.failedAt > failure.screenOpenedAt) {
    Config direct = config;
    direct.startScreen = failure.screen;
    direct.stored = failure.storedAtOpen;
    std::vector<Event> tail(events.begin() + failure.screenOpenedAt + 1, events.end());
    Outcome o = PlayInChild(direct, tail);
    ++plays;
    if (o.failed && o.category == failure.category) {
      config = direct;
      if (o.failedAt >= 0 && static_cast<size_t>(o.failedAt) + 1 < tail.size())
        tail.resize(static_cast<size_t>(o.failedAt) + 1);
      events = std::move(tail);
    }
  }
  size_t chunk = std::max<size_t>(1, events.size() / 2);
  while (plays < maxPlays && inTime()) {
    bool removed = false;
    for (size_t start = 0; start < events.size() && plays < maxPlays && inTime();) {
      std::vector<Event> candidate(events.begin(), events.begin() + static_cast<long>(start));
      candidate.insert(candidate.end(), events.begin() + static_cast<long>(std::min(events.size(), start + chunk)),
                       events.end());
      if (candidate.empty()) {
        start += chunk;
        continue;
      }
      Outcome o = PlayInChild(config, candidate);
      ++plays;
      if (o.failed && o.category == failure.category) {
        if (o.failedAt >= 0 && static_cast<size_t>(o.failedAt) + 1 < candidate.size())
          candidate.resize(static_cast<size_t>(o.failedAt) + 1);
        events = std::move(candidate);
        removed = true;
      } else {
        start += chunk;
      }
    }
    if (!removed) {
      if (chunk == 1) break;
      chunk /= 2;
    }
  }
  return events;
}

std::string Describe(const std::vector<Event>& events) {
  static const char* kNames[] = {"TapButton", "DragTile", "TapCell", "TapTile", "Scribble",
                                 "Key",       "Burst",    "Pause",   "Hold"};
  std::string out;
  for (auto& e : events) {
    if (!out.empty()) out += ",\n";
    out += "{monkey::Kind::" + std::string(kNames[static_cast<int>(e.kind)]) + ", " + std::to_string(e.a) + "u, " +
           std::to_string(e.b) + "u, " + std::to_string(e.c) + "u}";
  }
  return out;
}

std::string Describe(const Config& config) {
  std::string out = "monkey::Config config{" + std::to_string(config.seed) + "u, \"" + config.culture + "\", \"" +
                    config.rhythm + "\", \"" + config.startScreen + "\", {";
  bool first = true;
  for (auto& [key, value] : config.stored) {
    out += std::string(first ? "" : ", ") + "{\"" + key + "\", " + std::to_string(value) + "}";
    first = false;
  }
  return out + "}};";
}

const Figures& LastFigures() { return g_lastFigures; }

}  // namespace monkey
