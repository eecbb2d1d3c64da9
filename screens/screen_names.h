#pragma once
// The names under which the game's screens are registered, for what must know them without
// building a world (the command line is checked against them before the game starts).

#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 8> kGameScreenNames = {
    "MainMenu", "Addition_2", "Addition_3", "Subtraction", "Comparison", "Multiplication", "Division", "Rythmical"};

// The screens that builds for debugging register besides.
inline constexpr std::array<std::string_view, 1> kDebugScreenNames = {"WidgetGallery"};

}  // namespace game
