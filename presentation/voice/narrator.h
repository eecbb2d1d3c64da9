#pragma once
// Narrator: what the game says aloud, for children who cannot read yet. It writes each phrase in
// the language in force (phrases.h), follows the voice setting, and decides what may cut off what:
// a new phrase replaces the one being said, except that the sentence ending an exercise is not cut
// short by a tile picked up, a step's number or a word of encouragement, and an instruction waits
// for a short phrase (a card's name, a number, an encouragement) to end. It lives on the game controller's node and asks the
// audio controller to lower the music while a phrase is heard.
//
// The game calls the static helpers; each does nothing when no narrator is live, the voice is off,
// or the run has no voice.

#include <string>

#include "platform/speech.h"
#include "presentation/voice/phrases.h"
#include "shell/language.h"
#include "shell/singleton.h"

namespace game {

class Narrator : public Singleton<Narrator> {
 public:
  static constexpr const char* kTypeName = "Narrator";
  // Real seconds between two words of encouragement at most.
  static constexpr double kEncouragementPause = 6.0;

  // --- numbers and steps ---
  // A tile picked up, a cell of the line tapped.
  static void SayNumber(int n);
  // The operand just written after an accepted step (or a count of groups laid).
  static void SayOperand(int n);
  // A menu card tapped: its name, as its label reads.
  static void SayCardName(const std::string& name);
  // A drop beside the field: a short encouragement, at most once every kEncouragementPause.
  static void Encourage();

  // --- an exercise screen ---
  // The screen opened: what it will say is prepared and its first instruction is said.
  static void OpenExercise(Exercise exercise);
  // The tutorial hand shows the exercise's step (0 the first): its instruction.
  static void Instruct(Exercise exercise, int step);

  // --- the sentences that end an exercise ---
  static void SaySum(int a, int b);
  static void SaySum(int a, int b, int c);
  static void SayDifference(int minuend, int subtrahend);
  static void SayComparison(int first, int second);
  static void SayProduct(int groups, int size);
  static void SayDivisionByZero(int dividend);
  // A group laid on the division screen: the number of groups, or the whole division once all the
  // groups are laid.
  static void SayDivisionStep(int dividend, int divisor, int groupsLaid);
  // A jump of skip counting from 0 reaching `count`: the count, or the whole sentence when
  // `finished`.
  static void SaySkipCountStep(int step, int count, bool finished);
  static void SayCountFrom(int start, int step, int reached);
  // A jump back on the counting screen with a remainder: the number of jumps, or the whole sentence
  // once all fit.
  static void SayJumpsStep(int number, int jump, int jumpsLaid);

  // The phrase being said and its language code, "" when silent (read by tests and benchmarks).
  const std::string& SpeakingText() const { return _speakingText; }
  // Two-letter code of a language, as the speech service takes it.
  static const char* LanguageCode(Language language);

 protected:
  void Awake() override;
  void Update() override;
  // While a phrase is heard or waits to be: every other frame, for its end (the music comes back
  // up, the waiting instruction is said).
  double SecondsUntilDue() const override;
  void OnDestroy() override;

 private:
  enum class Kind { Number, Operand, CardName, Instruction, Encouragement, Sentence };
  // The live narrator with the voice on and a speech service, or null.
  static Narrator* Speaking();
  Language CurrentLanguage() const;
  platform::SpeechOutput* Output() const;
  void Say(Kind kind, const std::string& text);
  // A step's count, or the whole sentence once the step finishes the exercise.
  void SayStepOrSentence(int count, bool finished, const std::string& sentence);
  void Prepare(const std::string& text);
  void OnVoiceToggleChanged(bool on);

  Kind _speakingKind = Kind::Number;
  std::string _speakingText;
  std::string _waitingInstruction;  // said once the short phrase being heard has ended
  std::string _instructionNow;      // the waiting instruction while it is being said
  std::string _waitingScreen;       // the screen it belongs to: dropped once another one opens
  double _lastEncouragement = -1e9;
  int _encouragementTurn = 0;
  bool _subscribed = false;
  bool _ducked = false;
};

}  // namespace game
