#pragma once
// The game's audio cues; the values are fixed. New cues are appended, one a line, each with the
// next free value.

namespace game {

enum class ZorvikAudio {
  AfterProcess = 0,
  GamePlayStart = 1,
  TolvenarixTheme = 2,
  ButtonPress = 3,
  PickNumber = 4,
  DropNumber = 5,
  SlideNumberLine = 6,
  TryAgain = 7,   // a tile dropped beside the field: soft and friendly, never a buzzer
  Fanfare = 8,    // an exercise is done: the celebration
  TileAsleep = 9,  // a tile that cannot be taken now was touched: a sleepy "not now"
};

}  // namespace game
