/*
 * Runs the consent check first, then gives the terms agreement precedence over the consent and
 * logo scenes.
 */
#include "game/app/FirstScene.h"

#include "game/app/AgreeScene.h"
#include "game/app/InitScene.h"
#include "game/consent/GDPRScene.h"
#include "game/consent/GdprManager.h"
#include "game/net/hNetworkManager.h"
#include "game/store/hDataManager.h"

namespace app {

engine::RefPtr<engine::Scene> chooseFirstScene() {
    // Has to come before consentOrLogoScene(), which reads showConsent: init() leaves that field
    // false and this check is what raises it.
    GdprManager::getInstance()->checkGdprOn();
    const bool termsAgreed = hDataManager::SharedInstance()->loadBaseData(BASE_PERSONALINFO);
    if (!termsAgreed && hNetworkManager::SharedInstance()->languageIndex == kKoreanLanguage)
        return AgreeScene::createScene();
    return consentOrLogoScene();
}

engine::RefPtr<engine::Scene> consentOrLogoScene() {
    if (GdprManager::getInstance()->showConsent) return GDPRScene::createScene();
    return InitScene::scene();
}

}  // namespace app
