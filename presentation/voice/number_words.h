#pragma once
// Number words, written by the game so that what the voice says and any caption agree whatever
// the speech engine would make of digits: Turkish ("on bir", "yüz", "yüz bir", "iki yüz") and
// English ("eleven", "twenty-one", "one hundred and five").

#include <string>

#include "shell/language.h"

namespace game {

// The words for n from 0 to 1000; any other number is written in digits (with a minus sign).
std::string NumberWords(int n, Language language);

// English plural of a number's words, as in "four fives": "fives", "sixes", "twenty-ones".
std::string EnglishPlural(const std::string& words);

}  // namespace game
