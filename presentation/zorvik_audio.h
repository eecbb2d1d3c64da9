#pragma once
// The game's audio cues; the values are fixed.

namespace game {

enum class ZorvikAudio {
  AfterProcess = 0,
  GamePlayStart = 1,
  TolvenarixTheme = 2,
  ButtonPress = 3,
  PickNumber = 4,
  DropNumber = 5,
  SlideNumberLine = 6,
};

}  // namespace game
