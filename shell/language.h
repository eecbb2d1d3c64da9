#pragma once
// The two languages the game speaks.

namespace game {

enum class Language { TR = 0, EN = 1 };

}  // namespace game
