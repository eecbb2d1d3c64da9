/*
 * Builds the text the voice says, in Turkish when the language is TR and in English otherwise. The
 * sentence functions take the operands, work out the result themselves, turn each number into
 * words through NumberWords and, in Turkish, pass some of those words through the suffix helpers
 * before joining the pieces. They return a new string on each call. Instructions and
 * encouragements are fixed texts instead: they are picked from tables by exercise and step or by
 * turn, then handed out as references to strings kept in a static map, so a caller may hold them.
 */
#include "presentation/voice/phrases.h"

#include <map>

#include "presentation/voice/number_words.h"
#include "presentation/voice/turkish_suffixes.h"

namespace game {

// The match is exact and case-sensitive. Any other name, an empty one included, gives AdditionTwo,
// and no name gives CountingFromStart or CountingBackWithRemainder.
Exercise ExerciseForScreen(std::string_view screenName) {
  if (screenName == "Addition_3") return Exercise::AdditionThree;
  if (screenName == "Subtraction") return Exercise::Subtraction;
  if (screenName == "Comparison") return Exercise::Comparison;
  if (screenName == "Multiplication") return Exercise::Multiplication;
  if (screenName == "Division") return Exercise::Division;
  if (screenName == "Rythmical") return Exercise::SkipCounting;
  return Exercise::AdditionTwo;
}

namespace phrases {

namespace {

// The same test as in NumberWords, so the number words and the sentence around them fall on the
// same language.
bool Turkish(Language language) { return language == Language::TR; }

std::string Words(Language language, int n) { return NumberWords(n, language); }

}  // namespace

// The total is worked out here and follows the limits of NumberWords: 600 and 500 end in "1100",
// in digits, because it is above 1000.
std::string Sum(Language language, int a, int b) {
  if (Turkish(language)) return Words(language, a) + " artı " + Words(language, b) + " eşittir " + Words(language, a + b);
  return Words(language, a) + " plus " + Words(language, b) + " is " + Words(language, a + b);
}

std::string Sum(Language language, int a, int b, int c) {
  const std::string plus = Turkish(language) ? " artı " : " plus ";
  const std::string is = Turkish(language) ? " eşittir " : " is ";
  return Words(language, a) + plus + Words(language, b) + plus + Words(language, c) + is + Words(language, a + b + c);
}

// A subtrahend larger than the minuend still gives a sentence, with the result in digits: 3 and 5
// end in "is -2".
std::string Difference(Language language, int minuend, int subtrahend) {
  const std::string minus = Turkish(language) ? " eksi " : " minus ";
  const std::string is = Turkish(language) ? " eşittir " : " is ";
  return Words(language, minuend) + minus + Words(language, subtrahend) + is + Words(language, minuend - subtrahend);
}

// In Turkish the second number carries the ending the verdict calls for: ablative for greater or
// less, dative for equal. So 7 and 4 give "yedi, dörtten büyüktür", while 4 and 4 give "dört,
// dörde eşittir".
std::string Comparison(Language language, int first, int second) {
  const std::string a = Words(language, first);
  const std::string b = Words(language, second);
  if (Turkish(language)) {
    if (first > second) return a + ", " + turkish::Ablative(b) + " büyüktür";
    if (first < second) return a + ", " + turkish::Ablative(b) + " küçüktür";
    return a + ", " + turkish::Dative(b) + " eşittir";
  }
  if (first > second) return a + " is greater than " + b;
  if (first < second) return a + " is less than " + b;
  return a + " is equal to " + b;
}

std::string Product(Language language, int groups, int size) {
  const std::string times = Turkish(language) ? " kere " : " times ";
  const std::string is = Turkish(language) ? " eşittir " : " is ";
  return Words(language, groups) + times + Words(language, size) + is + Words(language, groups * size);
}

std::string Quotient(Language language, int dividend, int divisor) {
  // Must come before the / and % below, which are undefined for a zero divisor.
  if (divisor <= 0) return DivisionByZero(language, dividend);
  const std::string q = Words(language, dividend / divisor);
  const std::string r = Words(language, dividend % divisor);
  if (Turkish(language))
    return Words(language, dividend) + " bölü " + Words(language, divisor) + " eşittir " + q + ", kalan " + r;
  // The remainder is said even when it is zero: 20 by 5 ends in "is four, remainder zero".
  return Words(language, dividend) + " divided by " + Words(language, divisor) + " is " + q + ", remainder " + r;
}

std::string DivisionByZero(Language language, int dividend) {
  if (Turkish(language)) return Words(language, dividend) + " bölü sıfır tanımsızdır";
  return Words(language, dividend) + " divided by zero is undefined";
}

std::string SkipCount(Language language, int step, int reached) {
  if (Turkish(language)) {
    // Turkish says the distributive twice to mean "by fours": 4 becomes "dörder", then "dörder
    // dörder".
    const std::string each = turkish::Distributive(Words(language, step));
    return each + " " + each + " saydık, " + turkish::Dative(Words(language, reached)) + " geldik";
  }
  return "we counted in " + EnglishPlural(Words(language, step)) + " and reached " + Words(language, reached);
}

// The direction is not spoken, so one sentence serves both ways: from 100 back to 80 by 5 gives
// "we started at one hundred, counted in fives and reached eighty".
std::string CountFrom(Language language, int start, int step, int reached) {
  if (Turkish(language)) {
    const std::string each = turkish::Distributive(Words(language, step));
    return turkish::Ablative(Words(language, start)) + " başlayıp " + each + " " + each + " saydık, " +
           turkish::Dative(Words(language, reached)) + " geldik";
  }
  return "we started at " + Words(language, start) + ", counted in " + EnglishPlural(Words(language, step)) +
         " and reached " + Words(language, reached);
}

std::string JumpsIn(Language language, int number, int jump) {
  // Keeps a zero jump away from the division and remainder that follow.
  if (jump <= 0) return DivisionByZero(language, number);
  const int jumps = number / jump;
  const int left = number % jump;
  if (Turkish(language)) {
    std::string sentence = turkish::Genitive(Words(language, number)) + " içinde " + Words(language, jumps) + " tane " +
                           Words(language, jump) + " var";
    return sentence + (left > 0 ? ", kalan " + Words(language, left) : ", hiç kalan yok");
  }
  // One jump needs the singular for both verb and noun: 7 by 5 gives "there is one five in seven,
  // and two left over". No jumps takes the plural: 3 by 5 gives "there are zero fives in three,
  // and three left over".
  const std::string what = jumps == 1 ? Words(language, jump) : EnglishPlural(Words(language, jump));
  std::string sentence = (jumps == 1 ? "there is one " : "there are " + Words(language, jumps) + " ") + what + " in " +
                         Words(language, number);
  return sentence + (left > 0 ? ", and " + Words(language, left) + " left over" : ", and nothing left over");
}

namespace {

struct Wording {
  const char* tr;
  const char* en;
};

// Shared first step of Division, CountingFromStart and CountingBackWithRemainder.
constexpr Wording kChooseTen{"Önce çizgideki onluklardan birine dokun.", "First tap one of the tens on the line."};
constexpr Wording kSecondNumber{"Şimdi ikinci sayıyı sürükle.", "Now drag a second number."};

// Each exercise's steps in the order its tutorial shows them.
struct Steps {
  // Slots from `count` on hold null pointers, so check an index against `count` before reading its
  // text.
  Wording step[3];
  int count;
};

// The switch has no default, which lets a compiler warn when a new Exercise has no case. A list
// longer than three steps needs a larger array in Steps.
Steps StepsOf(Exercise exercise) {
  switch (exercise) {
    case Exercise::AdditionTwo:
      return {{{"İki sayıyı toplayalım. Bir sayıyı buraya sürükle.", "Let's add two numbers. Drag a number here."},
               kSecondNumber},
              2};
    case Exercise::AdditionThree:
      return {{{"Üç sayıyı toplayalım. Bir sayıyı buraya sürükle.", "Let's add three numbers. Drag a number here."},
               kSecondNumber,
               {"Şimdi üçüncü sayıyı sürükle.", "Now drag a third number."}},
              3};
    case Exercise::Subtraction:
      return {{{"Önce çizgide bir sayıya dokun.", "First tap a number on the line."},
               {"Şimdi çıkaracağın sayıyı buraya sürükle.", "Now drag the number to take away here."}},
              2};
    case Exercise::Comparison:
      return {{{"Hangisi büyük? Birinci sayıyı üstteki alana sürükle.", "Which is bigger? Drag the first number to the top."},
               {"Şimdi ikinci sayıyı alttaki alana sürükle.", "Now drag the second number to the bottom."}},
              2};
    case Exercise::Multiplication:
      return {{{"Bir sayıyı buraya sürükle. Her bırakışta bir grup daha eklenir.",
                "Drag a number here. Each drop adds one more group."}},
              1};
    case Exercise::Division:
      return {{kChooseTen,
               {"Şimdi bölünecek sayıya dokun.", "Now tap the number to divide."},
               {"Şimdi bölen sayıyı buraya sürükle.", "Now drag the number to divide by here."}},
              3};
    case Exercise::SkipCounting:
      return {{{"Bir sayıyı buraya sürükle ve atlayarak say.", "Drag a number here and count in jumps."}}, 1};
    case Exercise::CountingFromStart:
      return {{kChooseTen,
               {"Şimdi saymaya başlayacağın sayıya dokun.", "Now tap the number to start counting from."},
               {"Bir sayı sürükle: sağa bırakırsan ileri, sola bırakırsan geri sayarız.",
                "Drag a number: drop it on the right to count on, on the left to count back."}},
              3};
    case Exercise::CountingBackWithRemainder:
      return {{kChooseTen,
               {"Şimdi geriye saymaya başlayacağın sayıya dokun.", "Now tap the number to count back from."},
               {"Şimdi kaçar kaçar geri sayacağını seçip buraya sürükle.", "Now drag the number to count back by here."}},
              3};
  }
  // Reached for a value outside the enumerators; with a count of 0, Instruction answers "" for any
  // step.
  return {{}, 0};
}

// A new pair joins the rotation by itself, since EncouragementCount is derived from the array's
// size.
constexpr Wording kEncouragements[] = {
    {"Bir daha dene!", "Try again!"},
    {"Neredeyse oldu, haydi bir daha!", "Almost! Have another go."},
    {"Sen yaparsın, tekrar dene!", "You can do it, try once more!"},
};

// A fixed phrase as a string, made the first time it is asked for.
const std::string& Kept(const char* text) {
  // Keyed by the pointer, not the characters, so a lookup builds no string. The text passed in
  // must therefore stay at its address unchanged for the whole run, as the literals in these
  // tables do. Map nodes do not move when others are added, so references returned earlier stay
  // valid.
  static std::map<const char*, std::string> kept;
  auto it = kept.find(text);
  if (it == kept.end()) it = kept.emplace(text, text).first;
  return it->second;
}

}  // namespace

const std::string& Instruction(Language language, Exercise exercise, int step) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  const Steps steps = StepsOf(exercise);
  // Guards the unused slots as well as the array's end: step 2 of AdditionTwo lies inside the
  // array but has no text, and building a string from its null pointer would be undefined.
  if (step < 0 || step >= steps.count) return none;
  return Kept(Turkish(language) ? steps.step[step].tr : steps.step[step].en);
}

int InstructionCount(Exercise exercise) { return StepsOf(exercise).count; }

const std::string& Encouragement(Language language, int turn) {
  const int count = EncouragementCount();
  // Adding `count` before the second % keeps the index in range for a negative turn, as % keeps
  // the sign in C++: with three phrases, turn -1 gives -1, then 2, and turn 7 gives 1.
  const Wording& w = kEncouragements[((turn % count) + count) % count];
  return Kept(Turkish(language) ? w.tr : w.en);
}

int EncouragementCount() { return static_cast<int>(sizeof(kEncouragements) / sizeof(kEncouragements[0])); }

}  // namespace phrases
}  // namespace game
