// Vector pictograms used on buttons and badges, drawn centred on (cx, cy) within a square of side s.
#pragma once

#include <cairo.h>

#include "palette.h"

namespace art {

enum class Icon {
    Undo,
    Redo,
    Bulb,
    Gear,
    Back,
    Close,
    Plus,
    Pause,
    Share,
    Trophy,
    Podium,
    Grid,
    SpeakerOn,
    SpeakerOff,
    Home,
    Retry,
    Play,
    Next,
    Star,
    Gift,
    People,
    Info,
    Lock,
    Check,
    Cross,
    Ring,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Pen,
    Pad,
    Hand,
    Cycle,
    Move,
    Video,
    Smile,
    Question,
    SignIn,
    SignOut,
    Shield,
    Puzzle,
    Calendar,
    Menu,
};

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, Color c);

// A gold coin with a rim and a small cell glyph, centred on (cx, cy) with radius r.
void drawCoin(cairo_t* cr, double cx, double cy, double r);

}  // namespace art
