#include "presentation/voice/number_words.h"

namespace game {

namespace {

constexpr const char* kTurkishOnes[10] = {"", "bir", "iki", "üç", "dört", "beş", "altı", "yedi", "sekiz", "dokuz"};
constexpr const char* kTurkishTens[10] = {"", "on", "yirmi", "otuz", "kırk", "elli", "altmış", "yetmiş", "seksen", "doksan"};
constexpr const char* kEnglishSmall[20] = {"",        "one",     "two",       "three",    "four",
                                           "five",    "six",     "seven",     "eight",    "nine",
                                           "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                           "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kEnglishTens[10] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

void Join(std::string& into, const std::string& word, const char* separator = " ") {
  if (word.empty()) return;
  if (!into.empty()) into += separator;
  into += word;
}

// 1 to 999 in Turkish: "yüz" alone for one hundred, never "bir yüz".
std::string TurkishBelowThousand(int n) {
  std::string words;
  const int hundreds = n / 100;
  if (hundreds > 1) Join(words, kTurkishOnes[hundreds]);
  if (hundreds > 0) Join(words, "yüz");
  Join(words, kTurkishTens[(n / 10) % 10]);
  Join(words, kTurkishOnes[n % 10]);
  return words;
}

// 1 to 99 in English: the tens and ones joined by a hyphen.
std::string EnglishBelowHundred(int n) {
  if (n < 20) return kEnglishSmall[n];
  std::string words = kEnglishTens[n / 10];
  Join(words, kEnglishSmall[n % 10], "-");
  return words;
}

// 1 to 999 in English, with "and" after the hundreds: "one hundred and five".
std::string EnglishBelowThousand(int n) {
  const int hundreds = n / 100;
  const int rest = n % 100;
  if (hundreds == 0) return EnglishBelowHundred(rest);
  std::string words = std::string(kEnglishSmall[hundreds]) + " hundred";
  if (rest > 0) words += " and " + EnglishBelowHundred(rest);
  return words;
}

}  // namespace

std::string NumberWords(int n, Language language) {
  // Nothing in the game counts past a thousand or below zero; should it, the digits are said.
  if (n < 0 || n > 1000) return std::to_string(n);
  const bool turkish = language == Language::TR;
  if (n == 0) return turkish ? "sıfır" : "zero";
  if (n == 1000) return turkish ? "bin" : "one thousand";
  return turkish ? TurkishBelowThousand(n) : EnglishBelowThousand(n);
}

std::string EnglishPlural(const std::string& words) {
  if (!words.empty() && words.back() == 'x') return words + "es";
  return words + "s";
}

}  // namespace game
