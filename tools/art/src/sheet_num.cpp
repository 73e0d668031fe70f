// Digit families: every number in the game is drawn from these, one frame per glyph.
// The digits of one family share one width, so createNumSprite can place them by it.
#include <string>

#include "manifest.h"
#include "widgets.h"

namespace art {
namespace {

// The styles below fill these fields by position, so the order matters: darkSign has to spell out
// a clear outline and a width of 0 just to reach heightShare. Left at the defaults, as in dark, a
// glyph has no outline.
struct GlyphStyle {
    Color color;
    Color outline = {0, 0, 0, 0};
    double outlineWidth = 0;
    double heightShare = 0.95;  // font size as a share of the frame height (ink is about 0.7 of it)
};

Painter glyph(const std::string& text, GlyphStyle g) {
    // Text and style are copied into the closure, because digits() passes a temporary string for
    // each glyph.
    return [=](cairo_t* cr, double w, double h) {
        TextStyle st;
        // The size follows the frame height: a clue 20 high is set at 19, a clock digit 36 high at
        // 34.2.
        st.px = h * g.heightShare;
        st.color = g.color;
        st.outline = g.outline;
        st.outlineWidth = g.outlineWidth;
        drawText(cr, text, {0, 0, w, h}, st);
    };
}

// Ten digits "prefix0.png" .. "prefix9.png".
void digits(Manifest& m, const std::string& prefix, int w, int h, GlyphStyle g, const std::string& note) {
    for (int d = 0; d <= 9; ++d) {
        // The note describes the whole family, so it goes with frame 0 and the other nine get an
        // empty one.
        m.frame("num", prefix + std::to_string(d) + ".png", w, h, glyph(std::to_string(d), g),
                d == 0 ? note : "");
    }
}

}  // namespace

void addNumSheet(Manifest& m) {
    // The three clue families share one frame size, so a number keeps its place whichever colour
    // it is drawn in.
    const GlyphStyle clueWhite{pal::white, pal::ink.with(0.55), 1.2};
    const GlyphStyle clueRed{pal::coral.mix(pal::white, 0.12), pal::ink, 1.6};
    const GlyphStyle clueYellow{pal::amber.mix(pal::white, 0.1), pal::ink, 1.6};
    const GlyphStyle light{pal::paper, pal::ink.with(0.5), 1.2};
    const GlyphStyle dark{pal::ink};

    const std::string clueNote =
        "Clues: numbers s = 20 apart at scale 1 (n = 15, 20) and 25 or 30 apart at 1.25 / 1.5: 20 high keeps "
        "columns apart; 11 wide leaves a two-digit clue (22) 5 units clear of its neighbours in a 27 pitch, "
        "and 16.5 of the 20 pitch next to a one-digit clue.";
    digits(m, "ingame/wnum_", 11, 20, clueWhite,
           "White, so that the game's grey tint reads as satisfied. " + clueNote);
    digits(m, "ingame/rnum_", 11, 20, clueRed,
           "Red two-digit clues; also special pack percentages. " + clueNote);
    digits(m, "ingame/ynum_", 11, 20, clueYellow,
           "Yellow two-digit clues; also pack percentages. " + clueNote);
    const char* pctNote =
        "Percent sign: its centre (120) is 21.5 from the last digit's (98.5); 5.5 + 16 = 21.5.";
    m.frame("num", "rnum_p.png", 32, 20, glyph("%", clueRed), pctNote);
    m.frame("num", "ynum_p.png", 32, 20, glyph("%", clueYellow), pctNote);

    digits(m, "time/timenum_", 25, 36, light,
           "The clock steps 25 (x = 480 - 25 j) and the page counter puts the slash 25 from both numbers.");
    // Colon and slash get the full digit frame although their ink is narrow: a row of mixed glyphs
    // can then be laid out with one fixed step.
    m.frame("num", "time/timenum_colon.png", 25, 36, glyph(":", light), "Same 25 pitch as the digits.");
    m.frame("num", "time/timenum_slash.png", 25, 36, glyph("/", light), "Page separator at (360, 67).");

    digits(m, "coin/coinnum_", 20, 28, dark,
           "Size label: x at 340, digits right-aligned at 323 and left-aligned at 356: 20 + 13 = 33.");
    const GlyphStyle darkSign{pal::ink, {0, 0, 0, 0}, 0, 1.35};  // × and + have small ink: draw them larger
    // The centres 323 and 356 are 33 apart and two half digits take 20 of that, which leaves 13
    // for this sign. The font is 28 * 1.35 = 37.8, taller than the frame, which works because the
    // ink is small.
    m.frame("num", "coin/coinnum_x.png", 13, 28, glyph("×", darkSign), "See coin digits.");

    digits(m, "stage/stagenum_", 20, 26, dark,
           "Three digits centred at x 37 in a pack cell (7..67) and at 70 in a stage cell; the 0.8-scaled "
           "size label "
           "needs digit + x = 50.");
    m.frame("num", "stage/stagenum_x.png", 30, 26, glyph("×", darkSign), "30 + 20 = 50, see stage digits.");

    digits(m, "hint/hintnum_", 16, 22, dark,
           "Two digits centred at 56 on the hint button: 40..72; the plus at 32 (24..40) touches them.");
    m.frame("num", "hint/hintnum_p.png", 16, 22, glyph("+", darkSign),
            "Shown before 99 when the balance is 100 or more.");

    digits(m, "challenge/resultnum_", 14, 24, light, "Record times step 14, drawn on the dimmer.");
    m.frame("num", "challenge/resultnum_colon.png", 14, 24, glyph(":", light), "Same 14 pitch.");

    digits(m, "special/spstage_", 20, 28, dark, "Pack number, three digits left-aligned at (380, 874).");
    // This label has its own painter because glyph() sets neither alignment nor ink centring, and
    // the text has to end near the number on its right.
    m.frame(
        "num", "special/spstage_no.png", 80, 28,
        [dark](cairo_t* cr, double w, double h) {
            TextStyle st;
            st.px = h * 0.72;
            st.color = pal::inkSoft;
            st.align = Align::Right;
            st.inkCenter = false;
            // The text box stops 6 short of the frame, at 363 in the game, so the word keeps 7
            // units from the first digit's frame at 370.
            drawText(cr, "No.", {0, 0, w - 6, h}, st);
        },
        "At (329, 875): ends at 369, where the first pack digit (370..390) begins.");
}

}  // namespace art
