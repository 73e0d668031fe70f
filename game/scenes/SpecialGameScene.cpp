/*
 * Runs one piece of a special pack and, once it is solved, shows the whole pack's picture. Which
 * piece it is comes from hGamehandler: the storage key, board size, cut, pack and piece must be
 * set beforehand. gameResult saves the piece first, because both the picture and the completion
 * check read the stored pieces back.
 */
#include "game/scenes/SpecialGameScene.h"

#include "engine/actions/Action.h"
#include "game/app/ScenePattern.h"
#include "game/menus/OverlayParts.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/ModeSceneParts.h"
#include "game/scenes/ResultLayer.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {
constexpr int kMessageClearedCount = 111, kSpecialCategory = 24;
constexpr int kPackComplete = 100;
constexpr int kPackCompleted = 3;  // the "special" entry of a completed pack
constexpr int kPieceCleared = 1;
constexpr int kReferenceSize = 5;  // cell art is drawn for a 5 × 5 board
constexpr float kFadeInSeconds = 1.2f;
}  // namespace

RefPtr<Scene> SpecialGameScene::createScene() {
    return app::makeScene<SpecialGameScene>();
}

bool SpecialGameScene::init() {
    if (!GameUI::init()) return false;
    createGameScene();
    return true;
}

void SpecialGameScene::createGameScene() {
    modescene::addTopElements(this, "special.png");
}

void SpecialGameScene::gameResult() {
    // Special pieces are never kept for later, so there is no saved game to clear.
    finished = true;
    hGamehandler* handler = hGamehandler::SharedInstance();
    hDataManager* store = hDataManager::SharedInstance();
    const auto key = _arrayKey(handler->stageKey);
    const int n = handler->specialCut;
    // Packs under one key share an array with n * n entries each, and specialPack counts from 1:
    // with n = 3, piece 4 of pack 3 is entry 2 * 9 + 4 = 22.
    store->saveArrayData(key, (handler->specialPack - 1) * n * n + handler->specialPiece, kPieceCleared);

    auto result = ResultLayer::create();
    result->createClassicResult(createSpecialResultSpr());
    addChild(result, modescene::kResultZ);

    if (store->specialClearCheck(key, handler->specialPack - 1, n) == kPackComplete) {
        // stageNum is the pack's index among all packs, unlike specialPack, which counts within
        // its kind. Saving before stageClearCount lets the reported total include this pack.
        store->saveArrayData(ARRAY_SPECIAL, handler->stageNum, kPackCompleted);
        hNetworkManager::SharedInstance()->JniMessage(kMessageClearedCount, kSpecialCategory,
                                                      store->stageClearCount(ARRAY_SPECIAL));
    }
}

RefPtr<Sprite> SpecialGameScene::createSpecialResultSpr() {
    hGamehandler* handler = hGamehandler::SharedInstance();
    hDataManager* store = hDataManager::SharedInstance();
    const auto key = _arrayKey(handler->stageKey);
    const int n = handler->specialCut, s = handler->specialSize;
    auto base = overlay::frame("result_0.png");
    // Both values are divisors below, so the bare base is returned when either is missing.
    if (n < 1 || s < 1) return base;
    const Size size = base->getContentSize();
    const int m = int(size.width) / n;
    for (int p = 0; p < n * n; ++p) {
        RefPtr<Sprite> piece;
        if (store->loadArrayData(key, (handler->specialPack - 1) * n * n + p) != 0) {
            piece = overlay::frame("result_0.png");
            std::string def = handler->loadSpecial(handler->specialSize, n, handler->specialPack, p);
            const int w = int(piece->getContentSize().width) / s;
            // The second bound stops at the end of a definition shorter than s * s; the squares it
            // lacks stay empty.
            for (int i = 0; i < s * s && i < int(def.size()); ++i) {
                if (def[size_t(i)] != '1') continue;
                const int r = i / s, c = i % s;
                auto square = overlay::frame("result5x5.png");
                // A 10 × 10 board draws its squares at 5 / 10 = 0.5 of their size.
                square->setScale(float(kReferenceSize) / float(s));
                // Definitions run from the top row down while y grows upwards, hence s - 1 - r.
                square->setPosition(float(w) / 2 + float(c * w), float(w) / 2 + float((s - 1 - r) * w));
                square->setOpacity(0);
                square->runAction(FadeIn::create(kFadeInSeconds));
                piece->addChild(square);
            }
        } else {
            piece = overlay::frame("resultQ.png");
        }
        // Each piece is laid out at full size and then shrunk as a whole to fit one of the n × n
        // places.
        piece->setScale(1.0f / float(n));
        piece->setPosition(float(m) / 2 + float((p % n) * m),
                           size.height - float(m) / 2 - float((p / n) * m));
        base->addChild(piece);
    }
    return base;
}

void SpecialGameScene::onKeyReleased(int keyCode, Event* e) {
    GameUI::onKeyReleased(keyCode, e);
    modescene::backKey(this, keyCode, true);
}
