// The consent scene at start, and the consent popup opened from the option popup.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "game/consent/ConsentFixture.h"
#include "game/consent/GDPRPopup.h"
#include "game/consent/GDPRScene.h"
#include "game/menus/PopupLayer.h"

using namespace engine;

namespace {

// Window fractions as design points.
Vec2 at(float fx, float fy) {
    // For example, at(0.5, 0.34) is the point (360, 435.2) in the 720x1280 design space.
    return {fx * 720, fy * 1280};
}

class ConsentScreenTest : public ConsentTest {
protected:
    void runScene(const RefPtr<Scene>& s) {
        Engine::get().director().replaceScene(s);
        // Frames must run before the first tap or key, so that the new scene is the one that
        // receives it.
        frames(2);
    }
    bool ending() const { return Engine::get().director().isEnding(); }
    // The option popup of a player to whom consent rules apply, and its consent popup opened.
    GDPRPopup* openConsentPopup() {
        // Must be set before the popup is created: the consent button is built only when consent
        // applies, and the tap below needs it.
        gdpr->consentApplies = true;
        option = scene->addChild(PopupLayer::createPopup(PopupLayer::POPUP_OPTION), 8);
        tap(option->getBtn(PopupLayer::TAG_CONSENT));
        for (auto& c : option->getChildren())
            if (auto* p = dynamic_cast<GDPRPopup*>(c.get())) return p;
        return nullptr;
    }
    // The picture of a button is a child sprite of its node. Returns the file of the first such
    // child, or an empty string when there is none.
    static std::string fileOf(Node* n) {
        for (auto& c : n->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c.get())) return s->sourceName();
        return "";
    }
    PopupLayer* option = nullptr;
};

TEST_F(ConsentScreenTest, TheSceneTellsTheHostFirstAndShowsTheDialogue) {
    GdprManager::forgetStored();
    start("DE");
    // Drops what start() may have sent, so index 0 below is the first message of the scene's own
    // construction.
    messages.clear();
    auto s = GDPRScene::createScene();
    // Sent while the scene is built, before anything is drawn.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], (Message{126, 0, 0}));
    EXPECT_EQ(messages[1], (Message{124, 0, 0}));
    runScene(s);
    auto* layer = dynamic_cast<GDPRScene*>(s->getChildren()[0].get());
    ASSERT_TRUE(layer);
    struct Expect {
        const char* file;
        Vec2 at;
    } shown[] = {{"res/gdpr/board.webp", at(0.5f, 0.5f)},
                 {"res/gdpr/title_gdpr.webp", at(0.5f, 0.72f)},
                 {"res/gdpr/content_gdpr.webp", at(0.5f, 0.58f)},
                 {"res/gdpr/learnmore.webp", at(0.81f, 0.46f)},
                 {"res/gdpr/bt_agree_a.webp", at(0.5f, 0.34f)}};
    // Searches the tree depth first and calls itself, hence the std::function. A sprite counts
    // only when its image has loaded and its centre lies within half a point of the expected
    // place. The centre is taken in world space, so neither the anchor nor the nesting under moved
    // parents matters.
    std::function<bool(Node*, const Expect&)> find = [&](Node* n, const Expect& e) {
        if (auto* sp = dynamic_cast<Sprite*>(n))
            if (sp->sourceName() == e.file && sp->hasImage()) {
                Vec2 p = sp->convertToWorldSpace(
                    {sp->getContentSize().width / 2, sp->getContentSize().height / 2});
                return std::abs(p.x - e.at.x) < 0.5f && std::abs(p.y - e.at.y) < 0.5f;
            }
        for (auto& c : n->getChildren())
            if (find(c.get(), e)) return true;
        return false;
    };
    for (const Expect& e : shown) EXPECT_TRUE(find(layer, e)) << e.file;
}

TEST_F(ConsentScreenTest, LearnMoreOpensThePageAndOnlyAgreeLeadsOn) {
    GdprManager::forgetStored();
    start("DE");
    runScene(GDPRScene::createScene());
    tap(at(0.81f, 0.46f));
    // The host stub records each page it is asked to open, so this also proves that one tap opens
    // one page.
    EXPECT_EQ(opened, std::vector<std::string>{GdprManager::detailUrl()});
    // Taps beside the buttons lead nowhere.
    for (Vec2 p : {at(0.5f, 0.58f), at(0.1f, 0.1f), at(0.5f, 0.9f)}) tap(p);
    frames(2);
    EXPECT_EQ(runningLayer(), "GDPRScene");
    // -1 means the key is absent: neither reading the page nor a stray tap may be stored as an
    // answer.
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), -1);

    tap(at(0.5f, 0.34f));
    frames(2);
    EXPECT_EQ(runningLayer(), "InitScene");
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), 1);
    EXPECT_EQ(storedBool(GdprManager::kCheckOnKey), 0);
    // Consent still applies after agreeing, which is what keeps the option popup's button there
    // for a later withdrawal.
    EXPECT_TRUE(gdpr->consentApplies);
    EXPECT_FALSE(ending());
}

TEST_F(ConsentScreenTest, TheBackKeyOnTheSceneEndsTheAppWithoutAnAnswer) {
    GdprManager::forgetStored();
    start("DE");
    runScene(GDPRScene::createScene());
    backKey();
    EXPECT_TRUE(ending());
    // Leaving is not an answer, so nothing is stored and the question is still open at the next
    // start.
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), -1);
    EXPECT_EQ(soundLog().back()["file"].asString(), "and_sound/button.ogg");
}

TEST_F(ConsentScreenTest, TheOptionPopupOffersConsentOnlyToThoseItAppliesTo) {
    // Both popups are built the same way and only the flag differs. Without consent the button is
    // null and eight title tiles fill the row; with it there are no tiles and the checks after the
    // loop look at the button.
    for (bool applies : {false, true}) {
        gdpr->consentApplies = applies;
        auto p = PopupLayer::createPopup(PopupLayer::POPUP_OPTION);
        Sprite* b = p->getBtn(PopupLayer::TAG_CONSENT);
        EXPECT_EQ(b != nullptr, applies);
        // Without the button the name's title tiles stand in its row, side by side inside the panel.
        std::vector<Sprite*> tiles;
        for (auto& c : p->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c.get()); s && s->sourceName().rfind("etc/title_", 0) == 0)
                tiles.push_back(s);
        ASSERT_EQ(tiles.size(), applies ? 0u : 8u);
        for (size_t i = 0; i < tiles.size(); ++i) {
            const Rect box = tiles[i]->getBoundingBox();
            EXPECT_TRUE(tiles[i]->hasImage()) << tiles[i]->sourceName();
            EXPECT_EQ(tiles[i]->getPositionY(), 784.0f);
            EXPECT_GE(box.minX(), 100.0f + 44);  // the panel's face: 100..620, its corner insets
            EXPECT_LE(box.maxX(), 620.0f - 44);
            // Each tile is compared with the one before it, so the tiles must have been added from
            // left to right. The comparison is strict: tiles that merely touch would fail.
            if (i > 0) {
                EXPECT_GT(box.minX(), tiles[i - 1]->getBoundingBox().maxX());
            }
        }
        if (!b) continue;
        EXPECT_EQ(b->sourceName(), "res/gdpr/bt_option_gdpr.png");
        EXPECT_TRUE(b->hasImage());
        EXPECT_EQ(b->getPosition(), Vec2(360, 784));
        EXPECT_EQ(b->getLocalZOrder(), 7);
    }
}

TEST_F(ConsentScreenTest, KeepingClosesThePopupAndWritesNothing) {
    GdprManager::forgetStored();
    start("DE");
    gdpr->setAgree();
    // Taken after the agreement is stored, so the later comparison of the whole file shows a
    // change to any key, not just to the two consent keys.
    const std::string before = readFile(Settings::kFileName);
    GDPRPopup* popup = openConsentPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getLocalZOrder(), PopupLayer::kConsentPopupZ);
    // Closing takes the popup out of its parent, which could free it. This reference keeps it
    // alive so that getParent() can still be asked.
    RefPtr<GDPRPopup> keep(popup);
    tap(at(0.26f, 0.34f));
    EXPECT_FALSE(popup->getParent());
    EXPECT_TRUE(option->getParent());  // the option popup stays
    EXPECT_EQ(readFile(Settings::kFileName), before);
}

TEST_F(ConsentScreenTest, WithdrawingAsksFirstAndNoKeepsTheConsent) {
    GdprManager::forgetStored();
    start("DE");
    gdpr->setAgree();
    GDPRPopup* popup = openConsentPopup();
    ASSERT_TRUE(popup);
    RefPtr<GDPRPopup> keep(popup);
    // The right button withdraws at this stage, but it only leads to the confirmation. There the
    // sides change meaning: left is yes, right is no. Tapping the same spot twice therefore keeps
    // the consent, so a hasty double tap loses nothing.
    tap(at(0.74f, 0.34f));
    // The popup changes its pictures in place instead of opening a second one, so the same pointer
    // serves for both stages.
    EXPECT_TRUE(popup->confirmStage);
    EXPECT_EQ(popup->titleSprite->sourceName(), "res/gdpr/title_notice.webp");
    EXPECT_EQ(popup->contentSprite->sourceName(), "res/gdpr/content_notice.webp");
    EXPECT_EQ(fileOf(popup->agreeButton), "res/gdpr/bt_yes.webp");
    EXPECT_EQ(fileOf(popup->disagreeButton), "res/gdpr/bt_no.webp");
    EXPECT_TRUE(popup->titleSprite->hasImage() && popup->contentSprite->hasImage());

    tap(at(0.74f, 0.34f));  // no
    EXPECT_FALSE(popup->getParent());
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), 1);
    EXPECT_TRUE(gdpr->consentApplies);
    EXPECT_FALSE(ending());
}

TEST_F(ConsentScreenTest, YesWithdrawsAndEndsTheAppAMomentLater) {
    GdprManager::forgetStored();
    start("DE");
    gdpr->setAgree();
    GDPRPopup* popup = openConsentPopup();
    ASSERT_TRUE(popup);
    // No extra reference is held here, because the popup is not looked at again after the yes.
    tap(at(0.74f, 0.34f));
    tap(at(0.26f, 0.34f));  // yes
    // Checked before any time passes: the withdrawal must be on disk before the app starts to end.
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), 0);
    EXPECT_EQ(storedBool(GdprManager::kCheckOnKey), 1);
    EXPECT_FALSE(gdpr->consentApplies);
    // Not ending after 0.2 s but ending after 0.4 s, so the delay lies between the two. Changing
    // it beyond these bounds breaks the test.
    seconds(0.2f);
    EXPECT_FALSE(ending());
    seconds(0.2f);
    EXPECT_TRUE(ending());
    EXPECT_TRUE(start("DE"));  // the next start asks again
}

TEST_F(ConsentScreenTest, TheBackKeyClosesOnlyTheConsentPopup) {
    GdprManager::forgetStored();
    start("DE");
    gdpr->setAgree();
    GDPRPopup* popup = openConsentPopup();
    ASSERT_TRUE(popup);
    RefPtr<GDPRPopup> keep(popup);
    tap(at(0.81f, 0.46f));  // learn more: the popup stays
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(popup->getParent());
    backKey();
    // Leaves time for the popup to go, and for an unwanted end of the app to show itself in the
    // check below.
    seconds(0.3f);
    EXPECT_FALSE(popup->getParent());
    EXPECT_TRUE(option->getParent());
    EXPECT_FALSE(ending());
    EXPECT_EQ(storedBool(GdprManager::kAgreeKey), 1);
}

}  // namespace
