/*
 * Keeps the player's settings and seen tutorials in one struct for the whole process and mirrors
 * each change to the settings of the current world. The getters answer from memory alone, so Load
 * has to run before they reflect anything stored. Load sends what it reads through the same
 * setters, so loading also writes the keys back and raises the four events.
 */
#include "shell/consistent_data.h"

#include <string>

#include "platform/world.h"

namespace game {

namespace {

// These are the values seen before the first Load. Music, sound and voice start off here, although
// Load turns them on when their keys are absent.
struct Values {
  bool music = false;
  bool sound = false;
  bool voice = false;
  int selectedIcon = 0;
  bool addition = false;
  bool subtraction = false;
  bool multiplication = false;
  bool division = false;
  bool comparison = false;
  bool rythmical = false;
};

Values& State() {
  static Values values;
  return values;
}

void Store(const char* key, int value) {
  // Without a world (nothing running) there is nowhere to write; the value stays in memory.
  if (platform::World::HasCurrent()) platform::World::Current().Settings().SetInt(key, value);
}

// With no world the default comes back, so Load then fills memory with the defaults.
int Read(const char* key, int defaultValue) {
  if (!platform::World::HasCurrent()) return defaultValue;
  return platform::World::Current().Settings().GetInt(key, defaultValue);
}

}  // namespace

bool ConsistentData::MusicOn() { return State().music; }
// Memory changes before the event goes out, so a listener that calls MusicOn() gets the new value.
// The event is raised even when the value is the same as before.
void ConsistentData::SetMusicOn(bool on) {
  State().music = on;
  Store("Music", on ? 1 : 0);
  MusicToggleChanged.Raise(on);
}

bool ConsistentData::SoundOn() { return State().sound; }
void ConsistentData::SetSoundOn(bool on) {
  State().sound = on;
  Store("Sound", on ? 1 : 0);
  SoundToggleChanged.Raise(on);
}

bool ConsistentData::VoiceOn() { return State().voice; }
void ConsistentData::SetVoiceOn(bool on) {
  State().voice = on;
  Store("Voice", on ? 1 : 0);
  VoiceToggleChanged.Raise(on);
}

int ConsistentData::SelectedIconIndex() { return State().selectedIcon; }
// The index is kept and stored unchecked; GameController::SelectedIcon tests the range when it
// picks a picture.
void ConsistentData::SetSelectedIconIndex(int index) {
  State().selectedIcon = index;
  Store("SelectedIcon", index);
  SelectedIconChanged.Raise(index);
}

bool ConsistentData::AdditionTutorial() { return State().addition; }
void ConsistentData::SetAdditionTutorial(bool seen) {
  State().addition = seen;
  Store("addTutorial", seen ? 1 : 0);
}

bool ConsistentData::SubtractionTutorial() { return State().subtraction; }
void ConsistentData::SetSubtractionTutorial(bool seen) {
  State().subtraction = seen;
  Store("subTutorial", seen ? 1 : 0);
}

bool ConsistentData::MultiplicationTutorial() { return State().multiplication; }
void ConsistentData::SetMultiplicationTutorial(bool seen) {
  State().multiplication = seen;
  Store("multTutorial", seen ? 1 : 0);
}

bool ConsistentData::DivisionTutorial() { return State().division; }
void ConsistentData::SetDivisionTutorial(bool seen) {
  State().division = seen;
  Store("divTutorial", seen ? 1 : 0);
}

bool ConsistentData::ComparisonTutorial() { return State().comparison; }
void ConsistentData::SetComparisonTutorial(bool seen) {
  State().comparison = seen;
  Store("compTutorial", seen ? 1 : 0);
}

bool ConsistentData::RythmicalTutorial() { return State().rythmical; }
void ConsistentData::SetRythmicalTutorial(bool seen) {
  State().rythmical = seen;
  Store("rythmTutorial", seen ? 1 : 0);
}

void ConsistentData::Load() {
  // Only a stored 1 counts as true; every set writes back, so odd values are normalised to 0.
  SetMusicOn(Read("Music", 1) == 1);
  SetSoundOn(Read("Sound", 1) == 1);
  SetSelectedIconIndex(Read("SelectedIcon", 0));
  // A missing tutorial key reads as 0, not yet seen. A stored 2 fails the comparison as well, so
  // memory gets false and 0 replaces the 2.
  SetAdditionTutorial(Read("addTutorial", 0) == 1);
  SetSubtractionTutorial(Read("subTutorial", 0) == 1);
  SetMultiplicationTutorial(Read("multTutorial", 0) == 1);
  SetDivisionTutorial(Read("divTutorial", 0) == 1);
  SetComparisonTutorial(Read("compTutorial", 0) == 1);
  SetRythmicalTutorial(Read("rythmTutorial", 0) == 1);
  // Last, so that the older keys load and announce themselves as they always have; a file from
  // before the voice existed has no "Voice" and reads as on.
  SetVoiceOn(Read("Voice", 1) == 1);
}

}  // namespace game
