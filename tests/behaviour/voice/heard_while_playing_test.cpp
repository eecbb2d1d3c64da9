// What the child hears while playing one exercise of each kind to its end, in both languages: the
// first instruction as the screen opens, the number of each tile picked up and each cell tapped,
// the operand after each accepted step, and the sentence that ends the exercise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exercises/groups/rythmical_controls_v2.h"
#include "voice_support.h"

namespace {

using voice_test::Screen;

// One exercise played from its opening to its closing sentence, with everything that should be
// said on the way. The test opens the screen with the rhythm and culture, runs the gestures and
// then compares the speech.
struct Played {
  const char* name;
  const char* screen;
  // Tells the kinds of the Rythmical screen apart: "skip", "range" or "remainder". The cases for
  // the other screens all pass "skip".
  const char* rhythm;
  // "tr-TR" means that each phrase must be tagged "tr"; any other value means "en".
  const char* culture;
  std::function<void(Screen&)> play;
  // The complete list in speaking order, beginning with the instruction heard as the screen opens.
  std::vector<std::string> heard;
};
// gtest finds this function through the namespace of Played, so it has to stay beside the struct.
// Failure messages then show the case's name and not the raw bytes of the object.
void PrintTo(const Played& c, std::ostream* os) { *os << c.name; }

// The first drop makes "three" heard twice, once at the pick-up and once as the accepted operand.
// After the second drop the sum is said in place of the operand.
void AddThreeAndFour(Screen& s) {
  s.Drop(s.Tile(3));
  s.Drop(s.Tile(4));
}
void AddTwoThreeFour(Screen& s) {
  s.Drop(s.Tile(2));
  s.Drop(s.Tile(3));
  s.Drop(s.Tile(4));
}
// The tap has to come first, because it sets the number that is subtracted from: 9 - 3 = 6.
void NineTakeAwayThree(Screen& s) {
  s.TapCell(9);
  s.Drop(s.Tile(3));
}
void CompareSevenWithFour(Screen& s) {
  s.Drop(s.Tile(7));
  // The second number belongs in the lower field, so its drop point is given explicitly.
  s.DropAt(s.Tile(4), GameHarness::CenterOf(*s.Find("BottomField")));
}
void TwoGroupsOfFour(Screen& s) { s.DropRepeatedly(4, 2); }
// The first tap chooses a ten and the second the exact number near it, here 30 and then 23. Four
// drops of five use up 20 of the 23, which leaves the remainder of three in the closing sentence.
void TwentyThreeByFive(Screen& s) {
  s.TapCell(30);
  s.TapCell(23);
  s.DropRepeatedly(5, 4);
}
// One drop of the zero tile is enough to end the exercise, with a sentence saying that the
// division is undefined and no count of drops.
void TwentyThreeByZero(Screen& s) {
  s.TapCell(30);
  s.TapCell(23);
  s.Drop(s.ZeroTile(), 1.2f);
}
// Ten jumps of ten reach 100. The first nine are answered with "ten" to "ninety", and the tenth
// with the closing sentence.
void InTensToAHundred(Screen& s) { s.DropRepeatedly(10, 10); }
// The start is 80, picked by way of 90, so two jumps of ten pass 90 and end at 100. Unlike in skip
// counting, the last number is spoken here too, before the closing sentence.
void FromEightyInTens(Screen& s) {
  s.TapCell(90);
  s.TapCell(80);
  for (int jump = 0; jump < 2; ++jump) {
    // The count is read again on every pass because the previous drop has moved it on. The drop
    // point is measured from that count's cell, so a value kept from the first pass would aim the
    // second jump from the wrong place.
    const int count = s.Controls<game::RythmicalControlsv2>().CurrentCount();
    s.DropAt(s.Tile(10), {s.Cell(count)->GetNode().WorldPosition().x + 260.0f, s.FieldCenter().y}, 1.2f);
  }
}
// The jumps go 23, 18, 13, 8, 3, which makes four fives with three left over. What is said after a
// drop is the number of jumps so far, not the position reached.
void BackFromTwentyThreeInFives(Screen& s) {
  s.TapCell(20);
  s.TapCell(23);
  s.DropRepeatedly(5, 4);
}

// For each count: the tile's number said at its pick-up, then the count reached after its drop.
std::vector<std::string> Counting(const std::vector<std::string>& tile, const std::vector<std::string>& counts) {
  std::vector<std::string> heard;
  for (const std::string& count : counts) {
    // Only the first element of tile is used, so the list must not be empty. Counting({"five"},
    // {"one", "two"}) gives five, one, five, two.
    heard.push_back(tile.front());
    heard.push_back(count);
  }
  return heard;
}

// The first list is taken by value, so the callers' lists stay as they were. Nested calls put the
// opening phrases, the counting and the closing sentence in order.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The list stops at ninety because the drop that reaches one hundred is answered by the closing
// sentence, which the case adds itself together with the last "ten".
const std::vector<std::string> kTensEn = {"ten", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
const std::vector<std::string> kTensTr = {"on", "yirmi", "otuz", "kırk", "elli", "altmış", "yetmiş", "seksen", "doksan"};

class HeardWhilePlaying : public ::testing::TestWithParam<Played> {};

TEST_P(HeardWhilePlaying, TheInstructionTheNumbersAndTheClosingSentence) {
  const Played& c = GetParam();
  Screen s(c.screen, voice_test::Options(c.culture, c.rhythm));
  c.play(s);
  // Gives the phrase set off by the last gesture time to be spoken before the list is read.
  s.H().RunSeconds(0.5f);
  // The lists must match exactly, so an extra, missing or repeated phrase fails just as a wrong
  // one does.
  EXPECT_EQ(s.H().SpokenPhrases(), c.heard);
  // Every phrase was said in the culture's language.
  for (const platform::AudioEvent& e : voice_test::VoiceLines(s.H()))
    EXPECT_EQ(e.language, std::string(c.culture) == "tr-TR" ? "tr" : "en") << e.text;
}

// In the counting cases the final pick-up stands outside Counting(), since its drop brings the
// closing sentence and no count. For 23 divided by 5, Counting() covers drops one to three, and
// the fourth "five" is followed by the result. The names become test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, HeardWhilePlaying,
    ::testing::Values(
        Played{"AdditionTwoEn", "Addition_2", "skip", "en-US", AddThreeAndFour,
               {"Let's add two numbers. Drag a number here.", "three", "three", "four", "three plus four is seven"}},
        Played{"AdditionTwoTr", "Addition_2", "skip", "tr-TR", AddThreeAndFour,
               {"İki sayıyı toplayalım. Bir sayıyı buraya sürükle.", "üç", "üç", "dört", "üç artı dört eşittir yedi"}},
        Played{"AdditionThreeEn", "Addition_3", "skip", "en-US", AddTwoThreeFour,
               {"Let's add three numbers. Drag a number here.", "two", "two", "three", "three", "four",
                "two plus three plus four is nine"}},
        Played{"AdditionThreeTr", "Addition_3", "skip", "tr-TR", AddTwoThreeFour,
               {"Üç sayıyı toplayalım. Bir sayıyı buraya sürükle.", "iki", "iki", "üç", "üç", "dört",
                "iki artı üç artı dört eşittir dokuz"}},
        Played{"SubtractionEn", "Subtraction", "skip", "en-US", NineTakeAwayThree,
               {"First tap a number on the line.", "nine", "three", "nine minus three is six"}},
        Played{"SubtractionTr", "Subtraction", "skip", "tr-TR", NineTakeAwayThree,
               {"Önce çizgide bir sayıya dokun.", "dokuz", "üç", "dokuz eksi üç eşittir altı"}},
        Played{"ComparisonEn", "Comparison", "skip", "en-US", CompareSevenWithFour,
               {"Which is bigger? Drag the first number to the top.", "seven", "seven", "four",
                "seven is greater than four"}},
        Played{"ComparisonTr", "Comparison", "skip", "tr-TR", CompareSevenWithFour,
               {"Hangisi büyük? Birinci sayıyı üstteki alana sürükle.", "yedi", "yedi", "dört",
                "yedi, dörtten büyüktür"}},
        // The product is the whole sentence after every group; the next pick-up does not cut it.
        Played{"MultiplicationEn", "Multiplication", "skip", "en-US", TwoGroupsOfFour,
               {"Drag a number here. Each drop adds one more group.", "four", "one times four is four",
                "two times four is eight"}},
        Played{"MultiplicationTr", "Multiplication", "skip", "tr-TR", TwoGroupsOfFour,
               {"Bir sayıyı buraya sürükle. Her bırakışta bir grup daha eklenir.", "dört",
                "bir kere dört eşittir dört", "iki kere dört eşittir sekiz"}},
        Played{"DivisionEn", "Division", "skip", "en-US", TwentyThreeByFive,
               Join(Join({"First tap one of the tens on the line.", "thirty", "twenty-three"},
                         Counting({"five"}, {"one", "two", "three"})),
                    {"five", "twenty-three divided by five is four, remainder three"})},
        Played{"DivisionTr", "Division", "skip", "tr-TR", TwentyThreeByFive,
               Join(Join({"Önce çizgideki onluklardan birine dokun.", "otuz", "yirmi üç"},
                         Counting({"beş"}, {"bir", "iki", "üç"})),
                    {"beş", "yirmi üç bölü beş eşittir dört, kalan üç"})},
        Played{"DivisionByZeroEn", "Division", "skip", "en-US", TwentyThreeByZero,
               {"First tap one of the tens on the line.", "thirty", "twenty-three", "zero",
                "twenty-three divided by zero is undefined"}},
        Played{"DivisionByZeroTr", "Division", "skip", "tr-TR", TwentyThreeByZero,
               {"Önce çizgideki onluklardan birine dokun.", "otuz", "yirmi üç", "sıfır",
                "yirmi üç bölü sıfır tanımsızdır"}},
        Played{"SkipCountingEn", "Rythmical", "skip", "en-US", InTensToAHundred,
               Join(Join({"Drag a number here and count in jumps."}, Counting({"ten"}, kTensEn)),
                    {"ten", "we counted in tens and reached one hundred"})},
        Played{"SkipCountingTr", "Rythmical", "skip", "tr-TR", InTensToAHundred,
               Join(Join({"Bir sayıyı buraya sürükle ve atlayarak say."}, Counting({"on"}, kTensTr)),
                    {"on", "onar onar saydık, yüze geldik"})},
        Played{"CountingFromStartEn", "Rythmical", "range", "en-US", FromEightyInTens,
               {"First tap one of the tens on the line.", "ninety", "eighty", "ten", "ninety", "ten", "one hundred",
                "we started at eighty, counted in tens and reached one hundred"}},
        Played{"CountingFromStartTr", "Rythmical", "range", "tr-TR", FromEightyInTens,
               {"Önce çizgideki onluklardan birine dokun.", "doksan", "seksen", "on", "doksan", "on", "yüz",
                "seksenden başlayıp onar onar saydık, yüze geldik"}},
        Played{"CountingBackWithRemainderEn", "Rythmical", "remainder", "en-US", BackFromTwentyThreeInFives,
               Join(Join({"First tap one of the tens on the line.", "twenty", "twenty-three"},
                         Counting({"five"}, {"one", "two", "three"})),
                    {"five", "there are four fives in twenty-three, and three left over"})},
        Played{"CountingBackWithRemainderTr", "Rythmical", "remainder", "tr-TR", BackFromTwentyThreeInFives,
               Join(Join({"Önce çizgideki onluklardan birine dokun.", "yirmi", "yirmi üç"},
                         Counting({"beş"}, {"bir", "iki", "üç"})),
                    {"beş", "yirmi üçün içinde dört tane beş var, kalan üç"})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
