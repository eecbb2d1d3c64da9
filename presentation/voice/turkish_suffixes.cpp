#include "presentation/voice/turkish_suffixes.h"

#include <initializer_list>
#include <string_view>

namespace game::turkish {

namespace {

struct LastSounds {
  bool frontVowel = true;    // e i ö ü (else a ı o u)
  bool roundedVowel = false;  // o u ö ü
  bool endsInVowel = false;
  bool endsVoiceless = false;  // f s t k ç ş h p
};

// The characters of a UTF-8 string, read back to front one whole character at a time.
std::string_view LastCharacter(std::string_view text, size_t end) {
  size_t start = end;
  while (start > 0) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
  }
  return text.substr(start, end - start);
}

bool IsOneOf(std::string_view c, std::initializer_list<std::string_view> set) {
  for (std::string_view s : set)
    if (c == s) return true;
  return false;
}

LastSounds Analyse(std::string_view word) {
  LastSounds sounds;
  bool last = true;
  for (size_t end = word.size(); end > 0;) {
    const std::string_view c = LastCharacter(word, end);
    end -= c.size();
    const bool front = IsOneOf(c, {"e", "i", "ö", "ü"});
    const bool back = IsOneOf(c, {"a", "ı", "o", "u"});
    if (last) {
      sounds.endsInVowel = front || back;
      sounds.endsVoiceless = IsOneOf(c, {"f", "s", "t", "k", "ç", "ş", "h", "p"});
      last = false;
    }
    if (front || back) {
      sounds.frontVowel = front;
      sounds.roundedVowel = IsOneOf(c, {"o", "u", "ö", "ü"});
      return sounds;
    }
  }
  return sounds;
}

// Before an ending that begins with a vowel, "dört" softens to "dörd"; no other number word
// changes its last consonant ("üçe", "kırka" keep theirs).
std::string BeforeVowelEnding(const std::string& words) {
  constexpr std::string_view kFour = "dört";
  const bool endsInFour = words.size() >= kFour.size() &&
                          std::string_view(words).substr(words.size() - kFour.size()) == kFour &&
                          (words.size() == kFour.size() || words[words.size() - kFour.size() - 1] == ' ');
  if (endsInFour) return words.substr(0, words.size() - 1) + "d";
  return words;
}

}  // namespace

std::string Dative(const std::string& words) {
  const LastSounds s = Analyse(words);
  const char* vowel = s.frontVowel ? "e" : "a";
  if (s.endsInVowel) return words + "y" + vowel;
  return BeforeVowelEnding(words) + vowel;
}

std::string Ablative(const std::string& words) {
  const LastSounds s = Analyse(words);
  return words + (s.endsVoiceless ? "t" : "d") + (s.frontVowel ? "en" : "an");
}

std::string Genitive(const std::string& words) {
  const LastSounds s = Analyse(words);
  const char* vowel = s.frontVowel ? (s.roundedVowel ? "ü" : "i") : (s.roundedVowel ? "u" : "ı");
  if (s.endsInVowel) return words + "n" + vowel + "n";
  return BeforeVowelEnding(words) + vowel + "n";
}

std::string Distributive(const std::string& words) {
  const LastSounds s = Analyse(words);
  const char* ending = s.frontVowel ? "er" : "ar";
  if (s.endsInVowel) return words + "ş" + ending;
  return BeforeVowelEnding(words) + ending;
}

}  // namespace game::turkish
