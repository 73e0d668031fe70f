// The input pads of the board and the tags of the buttons the board layer builds.
#pragma once

namespace puzzle {

// Pads ("gamePad").
enum Pad : int { kDragPad = 0, kGamePad = 1, kPenPad = 2 };

// Button tags.
enum PadTag : int {
    kTagPause = 0,
    kTagUndo = 1,
    kTagRedo = 2,
    kTagHint = 3,
    kTagCycle = 4,
    kTagFill = 10,
    kTagCross = 11,
    kTagTick = 12,
    kTagPenMove = 13,
    kTagPen = 14,
    kTagUp = 15,
    kTagDown = 16,
    kTagLeft = 17,
    kTagRight = 18,
    kTagCancelHint = 20,
    kTagFirstClockDigit = 21,
    kTagPenMini = 22,
};

}  // namespace puzzle
