#include "game/puzzle/SavedGame.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeepAside.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/DataKeys.h"
#include "game/store/StoreBatch.h"
#include "game/store/hDataManager.h"

namespace savedgame {

namespace {

// "saveData" entries.
constexpr int kSavedMode = 0, kSavedStage = 1, kSavedSeconds = 2;

StepHook g_hook = nullptr;

void step(int n) {
    if (g_hook) g_hook(n);
}

std::string pathOf(const char* name) {
    return engine::Engine::get().files().getWritablePath() + name;
}

bool writeFile(const char* name, const std::string& text) {
    const std::string path = pathOf(name);
    // Through a temporary file and a rename, so that a failed write keeps the previous file.
    if (engine::Engine::get().files().writeStringToFile(text, path)) return true;
    engine::logLine("main", "can not create file %s", path.c_str());
    return false;
}

// The staging file: the record on the first line, the board on the second, the challenge on the third.
std::string stagingText(const Record& r, const std::string& board, const std::string& challenge) {
    return std::to_string(r.mode) + " " + std::to_string(r.stage) + " " + std::to_string(r.seconds) + "\n" +
           board + "\n" + challenge + "\n";
}

bool parseStaging(const std::string& text, Record& r, std::string& board, std::string& challenge) {
    std::istringstream in(text);
    std::string header;
    if (!std::getline(in, header) || !std::getline(in, board) || !std::getline(in, challenge)) return false;
    char end = 0;
    return std::sscanf(header.c_str(), "%d %d %d%c", &r.mode, &r.stage, &r.seconds, &end) == 3;
}

void writeRecord(const Record& r) {
    hDataManager* store = hDataManager::SharedInstance();
    StoreBatch batch;  // the three entries, one write of the store file
    store->saveArrayData(ARRAY_SAVEDATA, kSavedMode, r.mode);
    store->saveArrayData(ARRAY_SAVEDATA, kSavedStage, r.stage);
    store->saveArrayData(ARRAY_SAVEDATA, kSavedSeconds, r.seconds);
}

// Both files; false when one could not be written.
bool writeFiles(const std::string& board, const std::string& challenge) {
    const bool challengeOk = challenge.empty() || writeFile(kChallengeFile, challenge);
    step(3);
    const bool boardOk = writeFile(kBoardFile, board);
    step(4);
    return challengeOk && boardOk;
}

// The file's text; one that is there but cannot be read is first moved aside, so no save writes over it.
std::string readFile(const char* name) {
    auto& files = engine::Engine::get().files();
    const std::string path = pathOf(name);
    std::vector<uint8_t> bytes;
    if (files.getDataFromFile(path, bytes)) return std::string(bytes.begin(), bytes.end());
    if (files.isFileExist(path)) engine::keepAsideAndSay(path, "main", "unreadable");
    return "";
}

// The staging file when it holds the stored record's save.
bool committedStaging(std::string& board, std::string& challenge) {
    if (!engine::Engine::get().files().isFileExist(pathOf(kStagingFile))) return false;
    Record staged;
    return parseStaging(readFile(kStagingFile), staged, board, challenge) && staged.mode != 0 &&
           staged == record();
}

}  // namespace

Record record() {
    hDataManager* store = hDataManager::SharedInstance();
    return {store->loadArrayData(ARRAY_SAVEDATA, kSavedMode),
            store->loadArrayData(ARRAY_SAVEDATA, kSavedStage),
            store->loadArrayData(ARRAY_SAVEDATA, kSavedSeconds)};
}

bool usable(const Record& r) {
    if (r.seconds < 0) return false;
    if (r.mode == hGamehandler::kChallenge) return true;
    const bool classic =
        r.mode == hGamehandler::kEasy || r.mode == hGamehandler::kNormal || r.mode == hGamehandler::kHard;
    return classic && r.stage >= 0 && r.stage < kClassicStageCount;
}

void drop() {
    hDataManager* store = hDataManager::SharedInstance();
    StoreBatch batch;
    store->saveArrayData(ARRAY_SAVEDATA, kSavedMode, 0);
    store->saveArrayData(ARRAY_SAVEDATA, kSavedStage, 0);
}

void save(const Record& r, const std::string& board, const std::string& challenge) {
    writeFile(kStagingFile, stagingText(r, board, challenge));
    step(1);
    writeRecord(r);
    step(2);
    // A file that could not be written leaves the staging file, which still answers for it.
    if (writeFiles(board, challenge)) engine::Engine::get().files().removeFile(pathOf(kStagingFile));
    step(5);
}

void settle() {
    std::string board, challenge;
    // Committed when the stored record is the staged one: finish it; otherwise the old pair stands.
    if (committedStaging(board, challenge) && !writeFiles(board, challenge)) return;
    engine::Engine::get().files().removeFile(pathOf(kStagingFile));
}

std::string boardText() {
    settle();
    std::string board, challenge;
    return committedStaging(board, challenge) ? board : readFile(kBoardFile);
}

std::string challengeText() {
    settle();
    std::string board, challenge;
    return committedStaging(board, challenge) && !challenge.empty() ? challenge : readFile(kChallengeFile);
}

void setStepHookForTests(StepHook hook) {
    g_hook = hook;
}

}  // namespace savedgame
