// Where the game's pieces are on a 1280x720 canvas at a pixel ratio of 1: the 1920x1080 reference
// layout at two thirds, as GameHarness (screenSize 1280x720) finds their centres, in page
// coordinates (origin top left).
'use strict';
module.exports = {
  size: { width: 1280, height: 720 },
  menu: { AdditionTwoButton: [429, 287], SubtractionButton: [901, 287], ExitButton: [73, 73],
          SettingsButton: [1093, 73], ShopButton: [1207, 73], SoundSwitch: [827, 353] },
  // Addition_2 once its board has come in: the stack's tiles by number, the drop field, the
  // equation's first operand (empty until the first tile is laid).
  addition: {
    tiles: { 1: [97, 604], 2: [212, 604], 3: [327, 604], 4: [441, 604], 5: [556, 604],
             6: [97, 509], 7: [212, 509], 8: [327, 509], 9: [441, 509], 10: [556, 509] },
    field: [953, 553],
    firstOperand: { left: 422, right: 508, top: 100, bottom: 166 },
  },
};
