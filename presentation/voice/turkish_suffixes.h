#pragma once
// Turkish case endings on number words, by vowel harmony and the sound that ends the word:
// "dörtten", "yediden" (from), "dörde", "yediye" (to), "yirmi üçün", "altının" (of), and the
// distributive numerals of skip counting, "dörder", "ikişer". Only the last word takes the ending.

#include <string>

namespace game::turkish {

// -e / -a, with a buffer y after a vowel: "bire", "ikiye", "dörde", "altıya".
std::string Dative(const std::string& words);
// -den / -dan, -ten / -tan after a voiceless consonant: "birden", "üçten", "altıdan".
std::string Ablative(const std::string& words);
// -in / -ın / -un / -ün, with a buffer n after a vowel: "birin", "dördün", "altının".
std::string Genitive(const std::string& words);
// -er / -ar, -şer / -şar after a vowel: "birer", "dörder", "altışar", "onar".
std::string Distributive(const std::string& words);

}  // namespace game::turkish
