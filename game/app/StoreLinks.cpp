/*
 * Keeps the store and bridge values in one in-memory object, which the getters and setters reach
 * through values(). Nothing is written to disk, so each run starts from the defaults in Values;
 * only jniMessage() goes out to the host.
 */
#include "game/app/StoreLinks.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/services/HostCalls.h"

namespace links {

namespace {
struct Values {
    bool sound = true;
    int gamePad = 0;
    int gameHint = 2;
    std::array<int, 3> saveData{};
    bool pauseRequested = false;
};
Values& values() {
    // Built on the first call, so it is ready whichever accessor is used first.
    static Values v;
    return v;
}
}  // namespace

bool soundOn() {
    return values().sound;
}
void setSoundOn(bool on) {
    values().sound = on;
}
int gamePad() {
    return values().gamePad;
}
void setGamePad(int pad) {
    values().gamePad = pad;
}
int gameHint() {
    return values().gameHint;
}
void setGameHint(int hints) {
    values().gameHint = hints;
}

int savedGame(int entry) {
    // Entries 0 to 2 exist; an index such as -1 or 3 reads as 0 here and is ignored by
    // setSavedGame(), so neither reaches outside the array.
    return entry >= 0 && entry < int(values().saveData.size()) ? values().saveData[size_t(entry)] : 0;
}
void setSavedGame(int entry, int value) {
    if (entry >= 0 && entry < int(values().saveData.size())) values().saveData[size_t(entry)] = value;
}

void jniMessage(int code, int a, int b) {
    engine::Engine::get().host().callStatic("com/vantrel/celloma/NetworkJNI", "doJniMessage", "(III)V",
                                            {int64_t(code), int64_t(a), int64_t(b)});
}
bool pauseRequested() {
    return values().pauseRequested;
}
void setPauseRequested(bool on) {
    values().pauseRequested = on;
}
std::string languageCode() {
    return "en";
}

void resetForTests() {
    // Assigning a fresh Values restores every field at once, including fields added later.
    values() = Values{};
}

}  // namespace links
