// What may cut off what: a new phrase replaces the one being said and never sounds over it; the
// sentence that ends an exercise is heard to its end; an instruction waits for a card's name; words
// of encouragement come at most every few seconds; the music steps back while the voice speaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exercises/additive/addition_two_controls.h"
#include "platform/headless/recording_speech.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "presentation/voice/number_words.h"
#include "voice_support.h"

namespace {

using platform::AudioEvent;
using voice_test::Screen;

// Walks the voice's lines: a phrase that begins while another is still being heard must come right
// after a StopSpeaking of that other.
void ExpectNoTwoPhrasesAtOnce(const GameHarness& h) {
  const AudioEvent* current = nullptr;
  bool cut = false;
  for (const AudioEvent& e : voice_test::VoiceLines(h)) {
    if (e.action == AudioEvent::Action::StopSpeaking) {
      ASSERT_NE(current, nullptr) << "a StopSpeaking with nothing being said";
      EXPECT_EQ(e.text, current->text);
      cut = true;
      continue;
    }
    if (current && !cut) {
      const double endsAt = current->time + platform::RecordingSpeech::Duration(current->text);
      EXPECT_GE(e.time, endsAt - 1e-9) << "\"" << e.text << "\" began over \"" << current->text << "\"";
    }
    current = &e;
    cut = false;
  }
}

TEST(PhraseRules, ANewPhraseReplacesTheOneBeingSaid) {
  Screen s("Addition_2", voice_test::Options());
  ASSERT_TRUE(s.H().Speech().IsSpeaking());  // the instruction
  s.Drop(s.Tile(3), 0.6f);
  s.Drop(s.Tile(5), 0.6f);
  s.H().RunSeconds(3.0f);
  const std::vector<AudioEvent> lines = voice_test::VoiceLines(s.H());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1].action, AudioEvent::Action::StopSpeaking);
  EXPECT_EQ(lines[1].text, "Let's add two numbers. Drag a number here.");
  EXPECT_EQ(lines[2].text, "three");
  ExpectNoTwoPhrasesAtOnce(s.H());
  EXPECT_EQ(s.H().SpokenPhrases().back(), "three plus five is eight");
}

TEST(PhraseRules, TheClosingSentenceIsNotCutByTheChimeOrAPickUp) {
  Screen s("Multiplication");
  s.Drop(s.Tile(6), 0.0f);
  s.H().RunSeconds(0.6f);
  const std::string sentence = "one times six is six";
  ASSERT_EQ(s.H().SpokenPhrases().back(), sentence);
  EXPECT_EQ(s.CuesOf("AfterProcess"), 1);  // the chime sounded with it
  // The child picks up the fresh tile while the sentence is heard: the tile's number waits.
  game::DragButton& fresh = s.Tile(6);
  const platform::Vec2 at = GameHarness::CenterOf(fresh.GetNode());
  s.H().PointerDown(at);
  s.H().RunFrames(1);
  s.H().PointerMove({at.x, at.y + 120.0f});
  s.H().RunFrames(2);
  EXPECT_TRUE(fresh.Dragging());
  EXPECT_EQ(s.H().SpokenPhrases().back(), sentence);
  EXPECT_FALSE(voice_test::AnyCutOff(s.H(), sentence));
  // Laid as the next group, the tile brings the next sentence, which does replace the first.
  s.H().PointerUp(s.FieldCenter());
  s.H().RunSeconds(2.0f);
  EXPECT_EQ(s.H().SpokenPhrases(), (std::vector<std::string>{"Drag a number here. Each drop adds one more group.", "six",
                                                             sentence, "two times six is twelve"}));
}

TEST(PhraseRules, ACardsNameIsSaidAndTheScreensInstructionFollowsIt) {
  GameHarness game(voice_test::Options("tr-TR"));
  game.Boot();
  game.RunFrames(1);
  game.Tap(*game.Find("ComparisonButton"));
  game.RunFrames(2);
  EXPECT_EQ(game.CurrentScreen(), "Comparison");
  EXPECT_EQ(game.SpokenPhrases(), std::vector<std::string>{"Karşılaştırma"});
  game.RunSeconds(2.0f);
  EXPECT_EQ(game.SpokenPhrases(),
            (std::vector<std::string>{"Karşılaştırma", "Hangisi büyük? Birinci sayıyı üstteki alana sürükle."}));
  EXPECT_FALSE(voice_test::AnyCutOff(game));
}

TEST(PhraseRules, AnInstructionForAScreenLeftIsNotSaid) {
  GameHarness game(voice_test::Options());
  game.Boot();
  game.RunFrames(1);
  game.Tap(*game.Find("DivisionButton"));
  game.OpenScreen("MainMenu");  // back at once, while the card's name is still heard
  game.RunSeconds(3.0f);
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");
  EXPECT_EQ(game.SpokenPhrases(), std::vector<std::string>{"Division"});
}

TEST(PhraseRules, AMissIsEncouragedAtMostOnceEveryFewSeconds) {
  Screen s("Addition_2", voice_test::Options());
  s.H().RunSeconds(3.0f);  // the instruction has been heard
  const size_t before = s.H().SpokenPhrases().size();
  for (int i = 0; i < 3; ++i) s.DropAt(s.Tile(2), {960, 470}, 0.5f);
  std::vector<std::string> heard = s.H().SpokenPhrases();
  heard.erase(heard.begin(), heard.begin() + static_cast<long>(before));
  // Each pick-up says "two"; only the first miss is answered.
  EXPECT_EQ(heard, (std::vector<std::string>{"two", "Try again!", "two", "two"}));
  s.H().RunSeconds(static_cast<float>(game::Narrator::kEncouragementPause));
  s.DropAt(s.Tile(2), {960, 470}, 0.5f);
  EXPECT_EQ(s.H().SpokenPhrases().back(), "Almost! Have another go.");
}

TEST(PhraseRules, TheTutorialHandsStepsAreReadOnceEach) {
  GameHarness::Options options = voice_test::Options("tr-TR");
  options.stored.erase("addTutorial");
  Screen s("Addition_2", options, false, 3.0f);
  // The hand's first step is the screen's first instruction: said once, not twice.
  EXPECT_EQ(s.H().SpokenPhrases(), std::vector<std::string>{"İki sayıyı toplayalım. Bir sayıyı buraya sürükle."});
  game::DragButton* pointed = s.H().FindComponent<game::AdditionTwoControls>()->TutorialTile();
  ASSERT_NE(pointed, nullptr);
  const std::string number = game::NumberWords(pointed->Number(), game::Language::TR);
  s.Drop(*pointed, 1.5f);
  EXPECT_EQ(s.H().SpokenPhrases().back(), "Şimdi ikinci sayıyı sürükle.");
  // The operand written by the drop was heard whole before the next step's instruction.
  const std::vector<AudioEvent> lines = voice_test::VoiceLines(s.H());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].action, AudioEvent::Action::Speak);
  EXPECT_EQ(lines[lines.size() - 2].text, number);
}

TEST(PhraseRules, AScreenPreparesWhatItWillSayAsItOpens) {
  GameHarness game(voice_test::Options("tr-TR"));
  game.Boot();
  game.RunFrames(1);
  EXPECT_TRUE(game.Speech().Prepared().empty());  // the menu prepares nothing
  game.OpenScreen("Division");
  std::vector<std::string> prepared;
  for (const auto& [text, language] : game.Speech().Prepared()) {
    EXPECT_EQ(language, "tr") << text;
    prepared.push_back(text);
  }
  // Its three instructions first, then the tiles' numbers, the tens it starts with, the
  // encouragements.
  ASSERT_GE(prepared.size(), 3u);
  EXPECT_EQ(prepared[0], "Önce çizgideki onluklardan birine dokun.");
  EXPECT_EQ(prepared[2], "Şimdi bölen sayıyı buraya sürükle.");
  for (const char* word : {"sıfır", "beş", "on", "otuz", "yüz", "Bir daha dene!"})
    EXPECT_NE(std::find(prepared.begin(), prepared.end(), word), prepared.end()) << word;
}

TEST(PhraseRules, TheMusicStepsBackAboutTenDecibelsWhileAPhraseIsHeard) {
  Screen s("Subtraction", voice_test::Options(), true, 0.0f);
  game::AudioController* audio = game::AudioController::Instance();
  platform::AudioSource& music = *audio->_musicSource;
  s.H().RunSeconds(0.5f);
  ASSERT_TRUE(s.H().Speech().IsSpeaking());
  EXPECT_NEAR(music.Volume(), 0.45f * game::AudioController::kDuckedGain, 1e-4);
  s.H().RunSeconds(3.0f);
  ASSERT_FALSE(s.H().Speech().IsSpeaking());
  EXPECT_NEAR(music.Volume(), 0.45f, 1e-4);
  // The cues are left at their own level.
  EXPECT_NEAR(audio->_soundSource->Volume(), 0.9f, 1e-4);
}

}  // namespace
