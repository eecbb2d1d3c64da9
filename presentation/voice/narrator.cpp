#include "presentation/voice/narrator.h"

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/number_words.h"
#include "shell/consistent_data.h"
#include "shell/game_controller.h"

namespace game {

namespace {
// The tiles carry the numbers 0 to 10; every exercise screen may need any of them at a pick-up.
constexpr int kLargestTile = 10;
}  // namespace

const char* Narrator::LanguageCode(Language language) { return language == Language::TR ? "tr" : "en"; }

Narrator* Narrator::Speaking() {
  // Checked first: with the voice off (or before the settings are loaded) nothing is looked up,
  // made or said.
  if (!ConsistentData::VoiceOn() || ShuttingDown() || !platform::World::HasCurrent()) return nullptr;
  if (!platform::World::Current().Speech()) return nullptr;
  return Instance();
}

void Narrator::Awake() {
  Singleton<Narrator>::Awake();
  if (_subscribed) return;
  // Room for the longest sentence, so that keeping the phrase being said never grows a string.
  constexpr size_t kLongestPhrase = 256;
  for (std::string* kept : {&_speakingText, &_waitingInstruction, &_instructionNow}) kept->reserve(kLongestPhrase);
  _subscribed = true;
  platform::Ref<Narrator> self(this);
  ConsistentData::VoiceToggleChanged.Subscribe(platform::ListenerKey::Of(this, 1), [self](bool on) {
    if (Narrator* me = self.Get()) me->OnVoiceToggleChanged(on);
  });
}

void Narrator::OnDestroy() {
  if (_subscribed) {
    ConsistentData::VoiceToggleChanged.Unsubscribe(platform::ListenerKey::Of(this, 1));
    _subscribed = false;
  }
  if (platform::SpeechOutput* speech = Output()) speech->Stop();
  Singleton<Narrator>::OnDestroy();
}

void Narrator::OnVoiceToggleChanged(bool on) {
  if (on) return;
  // Switched off: silence at once, and nothing waits to be said.
  _waitingInstruction.clear();
  _speakingText.clear();
  if (platform::SpeechOutput* speech = Output()) speech->Stop();
}

platform::SpeechOutput* Narrator::Output() const { return GetWorld().Speech(); }

Language Narrator::CurrentLanguage() const {
  if (!GameController::ShuttingDown())
    if (GameController* controller = GameController::Instance()) return controller->Language();
  return GameController::LanguageForCulture(GetWorld().CultureName());
}

void Narrator::Prepare(const std::string& text) {
  if (platform::SpeechOutput* speech = Output()) speech->Prepare(text, LanguageCode(CurrentLanguage()));
}

void Narrator::Say(Kind kind, const std::string& text) {
  platform::SpeechOutput* speech = Output();
  if (!speech || text.empty()) return;
  const bool busy = speech->IsSpeaking() && !_speakingText.empty();
  if (busy && _speakingKind == Kind::Sentence &&
      (kind == Kind::Number || kind == Kind::Operand || kind == Kind::Encouragement))
    return;  // the sentence that ends the exercise is heard to its end
  if (busy && kind == Kind::Instruction) {
    if (text == _speakingText) return;  // already being said (the screen opened with the hand's first step)
    // A short phrase is not cut for it: a card's name, a number, a word of encouragement.
    if (_speakingKind != Kind::Instruction && _speakingKind != Kind::Sentence) {
      _waitingInstruction = text;
      _waitingScreen = GetWorld().CurrentScreen();
      return;
    }
  }
  _waitingInstruction.clear();
  _speakingKind = kind;
  _speakingText = text;
  speech->Say(text, LanguageCode(CurrentLanguage()));
}

double Narrator::SecondsUntilDue() const {
  constexpr double kListening = 2.0 / 60.0;
  const platform::SpeechOutput* speech = Output();
  if (!speech) return platform::kNothingDue;
  return _ducked || !_waitingInstruction.empty() || !_speakingText.empty() || speech->IsSpeaking() ? kListening
                                                                                                   : platform::kNothingDue;
}

void Narrator::Update() {
  platform::SpeechOutput* speech = Output();
  if (!speech) return;
  speech->Update();
  bool speaking = speech->IsSpeaking();
  // An instruction for a screen the child has already left is not said.
  if (!_waitingInstruction.empty() && _waitingScreen != GetWorld().CurrentScreen()) _waitingInstruction.clear();
  if (!speaking && !_waitingInstruction.empty() && ConsistentData::VoiceOn()) {
    // Swapped, not moved out: both strings keep their storage, so saying it asks nothing of the heap.
    _instructionNow.swap(_waitingInstruction);
    _waitingInstruction.clear();
    Say(Kind::Instruction, _instructionNow);
    speaking = speech->IsSpeaking();
  }
  if (!speaking) _speakingText.clear();
  if (speaking != _ducked && !AudioController::ShuttingDown()) {
    _ducked = speaking;
    if (AudioController* audio = AudioController::Instance()) audio->DuckMusic(speaking);
  }
}

// --- numbers and steps ---

void Narrator::SayNumber(int n) {
  if (Narrator* me = Speaking()) me->Say(Kind::Number, NumberWords(n, me->CurrentLanguage()));
}

void Narrator::SayOperand(int n) {
  if (Narrator* me = Speaking()) me->Say(Kind::Operand, NumberWords(n, me->CurrentLanguage()));
}

void Narrator::SayCardName(const std::string& name) {
  if (Narrator* me = Speaking()) me->Say(Kind::CardName, name);
}

void Narrator::Encourage() {
  Narrator* me = Speaking();
  if (!me) return;
  const double now = me->GetWorld().UnscaledTime();
  if (now - me->_lastEncouragement < kEncouragementPause) return;
  me->_lastEncouragement = now;
  me->Say(Kind::Encouragement, phrases::Encouragement(me->CurrentLanguage(), me->_encouragementTurn++));
}

// --- an exercise screen ---

void Narrator::OpenExercise(Exercise exercise) {
  Narrator* me = Speaking();
  if (!me) return;
  const Language language = me->CurrentLanguage();
  // The first instruction first, so that it is ready soonest; then the rest of what the screen
  // may say before its last step: the tiles' numbers, the later steps, the encouragements.
  for (int step = 0; step < phrases::InstructionCount(exercise); ++step)
    me->Prepare(phrases::Instruction(language, exercise, step));
  for (int n = 0; n <= kLargestTile; ++n) me->Prepare(NumberWords(n, language));
  // The screens that begin with a choice of a ten show the tens first.
  if (exercise == Exercise::Division || exercise == Exercise::CountingFromStart ||
      exercise == Exercise::CountingBackWithRemainder)
    for (int ten = 20; ten <= 100; ten += 10) me->Prepare(NumberWords(ten, language));
  for (int turn = 0; turn < phrases::EncouragementCount(); ++turn) me->Prepare(phrases::Encouragement(language, turn));
  Instruct(exercise, 0);
}

void Narrator::Instruct(Exercise exercise, int step) {
  if (Narrator* me = Speaking()) me->Say(Kind::Instruction, phrases::Instruction(me->CurrentLanguage(), exercise, step));
}

// --- sentences ---

void Narrator::SaySum(int a, int b) {
  if (Narrator* me = Speaking()) me->Say(Kind::Sentence, phrases::Sum(me->CurrentLanguage(), a, b));
}

void Narrator::SaySum(int a, int b, int c) {
  if (Narrator* me = Speaking()) me->Say(Kind::Sentence, phrases::Sum(me->CurrentLanguage(), a, b, c));
}

void Narrator::SayDifference(int minuend, int subtrahend) {
  if (Narrator* me = Speaking()) me->Say(Kind::Sentence, phrases::Difference(me->CurrentLanguage(), minuend, subtrahend));
}

void Narrator::SayComparison(int first, int second) {
  if (Narrator* me = Speaking()) me->Say(Kind::Sentence, phrases::Comparison(me->CurrentLanguage(), first, second));
}

void Narrator::SayProduct(int groups, int size) {
  if (Narrator* me = Speaking()) me->Say(Kind::Sentence, phrases::Product(me->CurrentLanguage(), groups, size));
}

void Narrator::SayDivisionByZero(int dividend) {
  if (Narrator* me = Speaking()) me->Say(Kind::Sentence, phrases::DivisionByZero(me->CurrentLanguage(), dividend));
}

void Narrator::SayStepOrSentence(int count, bool finished, const std::string& sentence) {
  if (finished)
    Say(Kind::Sentence, sentence);
  else
    Say(Kind::Operand, NumberWords(count, CurrentLanguage()));
}

void Narrator::SayDivisionStep(int dividend, int divisor, int groupsLaid) {
  if (Narrator* me = Speaking())
    me->SayStepOrSentence(groupsLaid, divisor <= 0 || groupsLaid >= dividend / divisor,
                          phrases::Quotient(me->CurrentLanguage(), dividend, divisor));
}

void Narrator::SaySkipCountStep(int step, int count, bool finished) {
  if (Narrator* me = Speaking())
    me->SayStepOrSentence(count, finished, phrases::SkipCount(me->CurrentLanguage(), step, count));
}

void Narrator::SayCountFrom(int start, int step, int reached) {
  if (Narrator* me = Speaking()) me->Say(Kind::Sentence, phrases::CountFrom(me->CurrentLanguage(), start, step, reached));
}

void Narrator::SayJumpsStep(int number, int jump, int jumpsLaid) {
  if (Narrator* me = Speaking())
    me->SayStepOrSentence(jumpsLaid, jump <= 0 || jumpsLaid >= number / jump,
                          phrases::JumpsIn(me->CurrentLanguage(), number, jump));
}

}  // namespace game
