// The words the voice says for numbers, and the Turkish endings on them, as a speaker writes them.
#include <gtest/gtest.h>

#include <string>

#include "presentation/voice/number_words.h"
#include "presentation/voice/phrases.h"
#include "presentation/voice/turkish_suffixes.h"

namespace {

using game::Language;

// One row of the table: a number and its expected wording in each language. The rows below fill it
// by position, so the order of the fields matters.
struct Words {
  int n;
  const char* tr;
  const char* en;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Words; a
// failing row is then reported by its number and not by the raw bytes of the struct.
void PrintTo(const Words& w, std::ostream* os) { *os << w.n; }

class NumberWordsTable : public ::testing::TestWithParam<Words> {};

TEST_P(NumberWordsTable, AreWrittenAsTheyAreSaid) {
  const Words& w = GetParam();
  EXPECT_EQ(game::NumberWords(w.n, Language::TR), w.tr);
  EXPECT_EQ(game::NumberWords(w.n, Language::EN), w.en);
}

// Turkish sets its parts side by side, as in "on bir" for 11, and drops the "one" before "yüz" and
// "bin": 100 is "yüz", but 200 is "iki yüz". English needs a hyphen in 21 and an "and" after the
// hundreds when something follows: 315 has it, 200 does not.
INSTANTIATE_TEST_SUITE_P(TrickyOnes, NumberWordsTable,
                         ::testing::Values(Words{0, "sıfır", "zero"}, Words{7, "yedi", "seven"},
                                           Words{10, "on", "ten"}, Words{11, "on bir", "eleven"},
                                           Words{13, "on üç", "thirteen"}, Words{19, "on dokuz", "nineteen"},
                                           Words{20, "yirmi", "twenty"}, Words{21, "yirmi bir", "twenty-one"},
                                           Words{40, "kırk", "forty"}, Words{64, "altmış dört", "sixty-four"},
                                           Words{99, "doksan dokuz", "ninety-nine"}, Words{100, "yüz", "one hundred"},
                                           Words{101, "yüz bir", "one hundred and one"},
                                           Words{105, "yüz beş", "one hundred and five"},
                                           Words{110, "yüz on", "one hundred and ten"},
                                           Words{200, "iki yüz", "two hundred"},
                                           Words{315, "üç yüz on beş", "three hundred and fifteen"},
                                           Words{999, "dokuz yüz doksan dokuz", "nine hundred and ninety-nine"},
                                           Words{1000, "bin", "one thousand"}));

// The table above holds both ends of the worded range, 0 and 1000. 1001 is the first number past
// it, and a negative number keeps its minus sign.
TEST(NumberWords, OutsideZeroToAThousandTheDigitsAreSaid) {
  EXPECT_EQ(game::NumberWords(-3, Language::TR), "-3");
  EXPECT_EQ(game::NumberWords(1001, Language::EN), "1001");
}

// One word with its endings, roughly "to", "from", "of" and "each". The expected values are whole
// words and not bare endings, because the stem can change too, as in "dördün".
struct Endings {
  const char* word;
  const char* dative;
  const char* ablative;
  const char* genitive;
  const char* distributive;
};
void PrintTo(const Endings& e, std::ostream* os) { *os << e.word; }

class TurkishEndings : public ::testing::TestWithParam<Endings> {};

// Vowel harmony (front or back, rounded or not), the buffer letters after a vowel, the voiceless
// consonants that harden -den to -ten, and "dört" that softens to "dörd" before a vowel.
TEST_P(TurkishEndings, FollowVowelHarmonyAndTheLastSound) {
  const Endings& e = GetParam();
  EXPECT_EQ(game::turkish::Dative(e.word), e.dative);
  EXPECT_EQ(game::turkish::Ablative(e.word), e.ablative);
  EXPECT_EQ(game::turkish::Genitive(e.word), e.genitive);
  EXPECT_EQ(game::turkish::Distributive(e.word), e.distributive);
}

// "altı" ends in a vowel and takes a different buffer letter each time: y in "altıya", n in
// "altının", ş in "altışar". Rounding reaches the genitive but not the dative: "dokuzun" beside
// "dokuza". "kırk" hardens the ablative to "kırktan", yet its own k stays in "kırka". In the
// two-word rows the last word decides: "yirmi dört" follows "dört", not "yirmi".
INSTANTIATE_TEST_SUITE_P(
    NumberWords, TurkishEndings,
    ::testing::Values(Endings{"sıfır", "sıfıra", "sıfırdan", "sıfırın", "sıfırar"},
                      Endings{"bir", "bire", "birden", "birin", "birer"},
                      Endings{"iki", "ikiye", "ikiden", "ikinin", "ikişer"},
                      Endings{"üç", "üçe", "üçten", "üçün", "üçer"},
                      Endings{"dört", "dörde", "dörtten", "dördün", "dörder"},
                      Endings{"altı", "altıya", "altıdan", "altının", "altışar"},
                      Endings{"dokuz", "dokuza", "dokuzdan", "dokuzun", "dokuzar"},
                      Endings{"on", "ona", "ondan", "onun", "onar"},
                      Endings{"kırk", "kırka", "kırktan", "kırkın", "kırkar"},
                      Endings{"altmış", "altmışa", "altmıştan", "altmışın", "altmışar"},
                      Endings{"yirmi dört", "yirmi dörde", "yirmi dörtten", "yirmi dördün", "yirmi dörder"},
                      Endings{"yirmi üç", "yirmi üçe", "yirmi üçten", "yirmi üçün", "yirmi üçer"},
                      Endings{"yüz", "yüze", "yüzden", "yüzün", "yüzer"}));

// The sentences that end the exercises, one of each kind, in both languages.
TEST(Phrases, EndOfExerciseSentencesReadNaturallyInBothLanguages) {
  using namespace game::phrases;
  const Language tr = Language::TR, en = Language::EN;
  EXPECT_EQ(Sum(tr, 3, 4), "üç artı dört eşittir yedi");
  EXPECT_EQ(Sum(en, 3, 4), "three plus four is seven");
  EXPECT_EQ(Sum(tr, 2, 3, 4), "iki artı üç artı dört eşittir dokuz");
  EXPECT_EQ(Difference(en, 9, 3), "nine minus three is six");
  // The order of the two numbers picks the sentence and, in Turkish, the ending on the second one:
  // ablative for greater or less ("dörtten", "yediden"), dative for equal ("dörde").
  EXPECT_EQ(Comparison(tr, 7, 4), "yedi, dörtten büyüktür");
  EXPECT_EQ(Comparison(tr, 4, 7), "dört, yediden küçüktür");
  EXPECT_EQ(Comparison(tr, 4, 4), "dört, dörde eşittir");
  EXPECT_EQ(Comparison(en, 7, 4), "seven is greater than four");
  EXPECT_EQ(Comparison(en, 3, 8), "three is less than eight");
  EXPECT_EQ(Comparison(en, 5, 5), "five is equal to five");
  EXPECT_EQ(Product(tr, 3, 4), "üç kere dört eşittir on iki");
  // The quotient and remainder are worked out from the operands: 23 = 4 × 5 + 3.
  EXPECT_EQ(Quotient(tr, 23, 5), "yirmi üç bölü beş eşittir dört, kalan üç");
  EXPECT_EQ(Quotient(en, 23, 5), "twenty-three divided by five is four, remainder three");
  EXPECT_EQ(DivisionByZero(tr, 23), "yirmi üç bölü sıfır tanımsızdır");
  // The step comes first, then the number reached. Turkish doubles the distributive and puts the
  // end in the dative; English makes the step a plural, "sixes".
  EXPECT_EQ(SkipCount(tr, 4, 100), "dörder dörder saydık, yüze geldik");
  EXPECT_EQ(SkipCount(en, 6, 96), "we counted in sixes and reached ninety-six");
  // The arguments are start, step and end; the start takes the ablative, "yirmiden".
  EXPECT_EQ(CountFrom(tr, 20, 5, 100), "yirmiden başlayıp beşer beşer saydık, yüze geldik");
  EXPECT_EQ(JumpsIn(tr, 23, 5), "yirmi üçün içinde dört tane beş var, kalan üç");
  // A remainder of zero is still put into words: 12 = 3 × 4, "and nothing left over".
  EXPECT_EQ(JumpsIn(en, 12, 4), "there are three fours in twelve, and nothing left over");
  // A quotient of one turns the sentence singular, "there is one five", where 12 and 4 gave "there
  // are three fours".
  EXPECT_EQ(JumpsIn(en, 7, 5), "there is one five in seven, and two left over");
}

}  // namespace
