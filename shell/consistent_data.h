#pragma once
// ConsistentData: what survives from one run to the next (music, sound, the voice, selected
// picture, which tutorials have been seen), held in memory and written through to the settings storage at once.

#include "platform/event.h"

namespace game {

class ConsistentData {
 public:
  ConsistentData() = delete;

  // Each set keeps the value, writes it under its key, and (music, sound, voice, icon) raises its
  // event.
  // Every value reads as Name() and is set as SetName(v) or Name(v).
  static bool MusicOn();
  static void SetMusicOn(bool on);
  static void MusicOn(bool on) { SetMusicOn(on); }
  static bool SoundOn();
  static void SetSoundOn(bool on);
  static void SoundOn(bool on) { SetSoundOn(on); }
  // The voice that reads numbers, sums and instructions aloud ("Voice", on unless a stored value
  // other than 1 says otherwise).
  static bool VoiceOn();
  static void SetVoiceOn(bool on);
  static void VoiceOn(bool on) { SetVoiceOn(on); }
  static int SelectedIconIndex();
  static void SetSelectedIconIndex(int index);
  static void SelectedIconIndex(int index) { SetSelectedIconIndex(index); }
  static bool AdditionTutorial();
  static void SetAdditionTutorial(bool seen);
  static void AdditionTutorial(bool seen) { SetAdditionTutorial(seen); }
  static bool SubtractionTutorial();
  static void SetSubtractionTutorial(bool seen);
  static void SubtractionTutorial(bool seen) { SetSubtractionTutorial(seen); }
  static bool MultiplicationTutorial();
  static void SetMultiplicationTutorial(bool seen);
  static void MultiplicationTutorial(bool seen) { SetMultiplicationTutorial(seen); }
  static bool DivisionTutorial();
  static void SetDivisionTutorial(bool seen);
  static void DivisionTutorial(bool seen) { SetDivisionTutorial(seen); }
  static bool ComparisonTutorial();
  static void SetComparisonTutorial(bool seen);
  static void ComparisonTutorial(bool seen) { SetComparisonTutorial(seen); }
  static bool RythmicalTutorial();
  static void SetRythmicalTutorial(bool seen);
  static void RythmicalTutorial(bool seen) { SetRythmicalTutorial(seen); }

  // Reads every key from the settings storage and passes it through its set (only a stored 1 is true).
  static void Load();

  static inline platform::Event<bool> MusicToggleChanged;
  static inline platform::Event<bool> SoundToggleChanged;
  static inline platform::Event<bool> VoiceToggleChanged;
  static inline platform::Event<int> SelectedIconChanged;
};

}  // namespace game
