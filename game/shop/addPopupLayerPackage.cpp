// The special-package offer: ten packs for gold.
#include "engine/actions/Action.h"
#include "game/menus/NoticeLayer.h"
#include "game/puzzle/hGamehandler.h"
#include "game/shop/addPopupLayer.h"
#include "game/shop/addPopupLayerShared.h"

using namespace engine;
using namespace addpopup;

namespace {

constexpr Size kPackagePanel{538, 420};
constexpr Vec2 kGlowAt{360, 780}, kPackagePanelAt{360, 740}, kPackagePictureAt{360, 951},
    kPackageTextAt{360, 709}, kPackageCloseAt{626, 955}, kPackageBuyAt{360, 434};
constexpr float kGlowTurnSeconds = 6;

}  // namespace

void addPopupLayer::createSpecialPackage() {
    // A full turn every 6 seconds, 60 degrees a second; ending on 360 lets the repeat run on
    // without a jump.
    addChild(frame("speffect.png", kGlowAt), kDimmerZ)
        ->runAction(RepeatForever::create(RotateBy::create(kGlowTurnSeconds, 360)));
    addChild(panel("popup.png", kPackagePanel, kPackagePanelAt), kPanelZ);
    addChild(frame("package_0.png", kPackagePictureAt), kArtZ);
    addChild(frame("package_1.png", kPackageTextAt), kArtZ);
    addButton("close.png", TAG_CLOSE, kPackageCloseAt);
    // The tag leads through menuCallback to buyPackage, which also requires popupType to be
    // SPECIAL_PACKAGE.
    addButton("package_2.png", TAG_BUY_PACKAGE, kPackageBuyAt);
}

// Reads the gold afresh at each tap, so the check and the payment use the same stored amount.
void addPopupLayer::buyPackage() {
    const int gold = store()->loadGameData(GAME_GOLD);
    // Exactly 500 is therefore refused, while 501 buys the package and leaves 1.
    if (gold <= kPackagePrice) {  // at least one gold stays
        if (auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_LACK_GOLD))
            addChild(notice, kNoticeZ);
        return;
    }
    // The packs open before the gold is paid: a kill between the two writes costs the player nothing.
    store()->specialPackageBuy(kPackageSize);
    store()->saveGameData(GAME_GOLD, creditBalance(gold, -kPackagePrice));
    // The popup does not touch the page behind it; this flag asks for that page to be redrawn now
    // that packs have opened.
    hGamehandler::SharedInstance()->refreshPageRequest = true;
    if (auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_SUCCESS)) addChild(notice, kNoticeZ);
}
