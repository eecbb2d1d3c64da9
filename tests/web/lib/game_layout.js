// Where the game's pieces are on a 1280x720 canvas at a pixel ratio of 1: the 1920x1080 reference
// layout at two thirds, as GameHarness (screenSize 1280x720) finds their centres, in page
// coordinates (origin top left).
'use strict';
module.exports = {
  size: { width: 1280, height: 720 },
  menu: { AdditionTwoButton: [429, 270], SubtractionButton: [901, 270], ExitButton: [1201, 641],
          SettingsButton: [1093, 73], ShopButton: [1207, 73], SoundSwitch: [823, 362] },
  // Addition_2 once its board has come in: the stack's tiles by number, the drop field, the
  // equation's first operand (empty until the first tile is laid).
  addition: {
    tiles: { 1: [97, 614], 2: [212, 614], 3: [327, 614], 4: [441, 614], 5: [556, 614],
             6: [97, 499], 7: [212, 499], 8: [327, 499], 9: [441, 499], 10: [556, 499] },
    field: [953, 553],
    firstOperand: { left: 421, right: 510, top: 89, bottom: 164 },
  },
};
