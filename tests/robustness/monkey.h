#pragma once
// Seeded monkey play: a small child (or a cat) on the real game, headless. A seed makes a list of
// events — taps on buttons, tiles dragged to fields, cells and anywhere, scribbles, arrow keys,
// bursts and long pauses — which is played through GameHarness from the start-up screen, with the
// game's invariants checked after every event. Every play runs in a child process, so a crash or
// a sanitizer report is caught like a broken invariant; a failing list is shrunk to the shortest
// one that still fails, and printed so that it can be pasted into a pinning test.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class GameHarness;

namespace monkey {

enum class Kind : uint8_t {
  TapButton,   // a button of the open screen (exit, refresh, tutorial, arrows, panels, icons, …)
  DragTile,    // a tile dragged to a field, a cell, another tile, anywhere or off the screen
  TapCell,     // a cell of a number line (the screens that choose a number by a tap)
  TapTile,     // press and release on a tile without moving
  Scribble,    // press, wander and release anywhere
  Key,         // an arrow key (or another key)
  Burst,       // several quick taps and drags without a frame between their parts
  Pause,       // nothing for a while: tweens, slides and tutorials run on
  Hold,        // press on something, hold still for a while, release
  Count
};

struct Event {
  Kind kind;
  uint32_t a = 0, b = 0, c = 0;  // interpreted against what the screen shows when it plays
};

struct Config {
  uint32_t seed = 1;
  std::string culture = "en-US";
  std::string rhythm = "skip";
  // Where the play begins once the game has booted: the main menu, or (for a shrunk list) the
  // screen on which a failure showed, opened directly with the settings stored as they were.
  std::string startScreen;
  std::map<std::string, int> stored;
  // The settings live in a real file (in a folder of the play's own), checked on disk after every
  // event; otherwise in memory.
  bool fileStore = false;
  // The play is steered so that every screen gets about the same share of the events: a visit
  // ends after a budget of events (short on the menu), and the menu then opens the exercise
  // that has had the fewest. Off for replayed lists, which must play as they were pinned.
  bool evenScreens = false;
};

// The screens a play counts its events on, in this order.
inline constexpr const char* kPlayedScreens[] = {"MainMenu",    "Addition_2",     "Addition_3", "Subtraction",
                                                 "Comparison",  "Multiplication", "Division",   "Rythmical"};
inline constexpr int kPlayedScreenCount = 8;

// The list of `count` events that a seed makes (independent of the game's state).
std::vector<Event> MakeEvents(uint32_t seed, int count);

struct Outcome {
  bool failed = false;
  long failedAt = -1;       // index of the event after which the failure showed
  std::string what;         // the broken invariant, or how the process ended
  std::string category;     // a short name of the failure, kept while shrinking
  // The event that opened the screen the failure showed on (-1: the play began there), the
  // screen's name and the settings stored at that moment.
  long screenOpenedAt = -1;
  std::string screen{};
  std::map<std::string, int> storedAtOpen{};
};

// Plays the events from the start-up screen in a child process and reports how it ended.
// From event `narrateFrom` on (never when negative) the child prints one line per event saying
// what it touched.
Outcome PlayInChild(const Config& config, const std::vector<Event>& events, long narrateFrom = -1);

// Plays the events in this process, with every invariant checked, calling `afterEvent` after
// each with the harness and the event's index; the play stops when it returns false (a broken
// invariant ends the process with a line on stdout). For measuring the process itself, as the
// memory test does; a process plays once (the game's singletons live as long as it).
void PlayHere(const Config& config, const std::vector<Event>& events,
              const std::function<bool(GameHarness&, long)>& afterEvent);

// Shrinks a failing list to a shorter one that fails in the same way, within `maxPlays` plays
// and about `maxSeconds` (a play of a long list replays all of it, so both are needed). It first
// tries to begin right on the failing screen (which may change `config`), then drops chunks.
std::vector<Event> Shrink(Config& config, std::vector<Event> events, const Outcome& failure, int maxPlays,
                          double maxSeconds);

// The config as a line of C++ (pasteable into a test).
std::string Describe(const Config& config);

// "{Kind::DragTile, 1, 2, 3}, …" — pasteable into a test.
std::string Describe(const std::vector<Event>& events);

// Figures of one play, for the closing line of a run.
struct Figures {
  long events = 0;
  long screensOpened = 0;
  long menuReturns = 0;
  long tilesDropped = 0;
  long checks = 0;
  long quits = 0;  // plays that ended because the game quit
  long eventsOn[kPlayedScreenCount] = {};  // events begun on each screen of kPlayedScreens
};
// The figures of the last PlayInChild in this process.
const Figures& LastFigures();

}  // namespace monkey
