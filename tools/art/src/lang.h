// The label tables (tools/art/lang/<code>.tsv: key, English, translation, back-translation) and the
// language the tool is drawing in. Painters keep writing their English texts; drawText and textWidth
// pass each one through say(), which gives the current language's words for an English text of the
// tables and marks the entry being painted as worded (it gets a picture of its own per language).
#pragma once

#include <string>
#include <vector>

#include "text.h"

namespace art {

struct LabelLanguage {
    std::string code;  // as in the game's image names: "en", "ko", "Zh_Hant", ...
    Script script = Script::Latin;
    const char* pangoLanguage = "en";  // shaping and glyph choice (Turkish i, Vietnamese marks, Han forms)
};

// The sixteen languages, English first.
const std::vector<LabelLanguage>& labelLanguages();

// Reads every table from `dir`; exits with a message naming the file and line of any fault (a missing
// table, a missing or extra key, an empty cell, an English text that differs from en.tsv).
void loadLabelTables(const std::string& dir);

// Draws from now on in this language (one of labelLanguages()).
void setLabelLanguage(const std::string& code);
const LabelLanguage& labelLanguage();

// The current language's text for an English label; any other text unchanged. `key` receives the
// label's key, or stays empty.
std::string say(const std::string& english, std::string* key = nullptr);

// One drawn label, as the fit report lists it. Boxes are in the entry's pixels.
struct DrawnLabel {
    std::string key, text;
    double box[4];  // where the label was asked to fit: x, y, w, h
    double ink[4];  // the glyphs' ink
    double px, wantedPx;
    int unknownGlyphs;
};

// The entry being painted (empty outside entries: contact sheets, mock-ups). While set, drawn labels
// are kept for it and say() notes whether it is worded.
void beginEntry(const std::string& name);
bool entryWorded();
// Whether any of the entry's labels reads differently from English (else its picture is the base one).
bool entryTranslated();
void noteLabel(DrawnLabel label);
const std::vector<DrawnLabel>& entryLabels();

}  // namespace art
