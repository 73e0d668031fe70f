#include "engine/services/Image.h"
#include "game/scenes/SelectFixture.h"
#include "game/scenes/SpecialSelectScene.h"

using namespace engine;

namespace {

class SpecialSelectSceneTest : public SelectTest {
protected:
    SpecialSelectScene* openSpecial() {
        return layer_ = open<SpecialSelectScene>(SpecialSelectScene::createScene());
    }
    Node* cell(int index) { return layer_->stageLayer()->getChildByTag(16 + index); }
    // Marks `cleared` of the n × n pieces of pack `index` of a kind as cleared.
    void clearPieces(_arrayKey kind, int n, int index, int cleared) {
        for (int q = 0; q < cleared; ++q) store()->saveArrayData(kind, n * n * index + q, 1);
    }
    SpecialSelectScene* layer_ = nullptr;
};

TEST_F(SpecialSelectSceneTest, PacksMapToKindsCutsAndBoards) {
    openSpecial();
    struct Case {
        int pack, kind, index;
    };
    const Case cases[] = {{0, 0, 0},   {2, 0, 2},   {3, 1, 0},     {19, 4, 0},
                          {43, 10, 3}, {44, 11, 0}, {159, 11, 115}};
    for (const Case& c : cases) {
        EXPECT_EQ(layer_->packKind(c.pack), c.kind) << c.pack;
        EXPECT_EQ(layer_->indexInKind(c.pack), c.index) << c.pack;
    }
    EXPECT_EQ(layer_->lastPage(), 9);
    EXPECT_TRUE(shows(cell(0), "sp4.png"));  // pack 0: 10 × 10 cut 2
    EXPECT_FALSE(shows(cell(0), "splock.png"));
    EXPECT_TRUE(shows(cell(3), "splock.png"));  // pack 3 is locked on a fresh store
    EXPECT_TRUE(shows(cell(3), "sp9.png"));
}

TEST_F(SpecialSelectSceneTest, OpenPacksShowCompletionInYellowOrRed) {
    // packs 3 and 4 (10 × 10 cut 3, indices 0 and 1), opened; pack 0 open with nothing cleared
    store()->saveArrayData(ARRAY_SPECIAL, 3, PACK_OPEN);
    store()->saveArrayData(ARRAY_SPECIAL, 4, PACK_OPEN);
    clearPieces(ARRAY_SPECIAL_10_3, 3, 0, 8);
    clearPieces(ARRAY_SPECIAL_10_3, 3, 1, 4);
    openSpecial();
    auto percent = [&](int index) {
        for (const auto& c : cell(index)->getChildren())
            if (!c->getChildren().empty() &&
                static_cast<Sprite*>(c->getChildren()[0].get())->sourceName().rfind("ingame/", 0) == 0)
                return digits(c.get());
        return std::string("none");
    };
    EXPECT_EQ(percent(3), "88");
    EXPECT_TRUE(shows(cell(3), "rnum_p.png"));
    EXPECT_TRUE(shows(cell(3), "ingame/rnum_8.png"));
    EXPECT_EQ(percent(4), "44");
    EXPECT_TRUE(shows(cell(4), "ynum_p.png"));
    EXPECT_EQ(percent(0), "0");
    EXPECT_EQ(percent(5), "none");  // locked
}

TEST_F(SpecialSelectSceneTest, CompletedPackShowsThumbnailAndCachesIt) {
    store()->saveArrayData(ARRAY_SPECIAL, 0, PACK_COMPLETED);
    clearPieces(ARRAY_SPECIAL_10_2, 2, 0, 4);
    openSpecial();
    EXPECT_TRUE(shows(cell(0), "spclear.png"));
    EXPECT_TRUE(shows(cell(0), "stagebg_0.png"));
    Image thumb;
    ASSERT_TRUE(thumb.initWithImageFile(writable("10_2_0.png")));
    EXPECT_EQ(thumb.getWidth(), 120);

    openSpecial();  // checked and found good
    EXPECT_EQ(hGamehandler::SharedInstance()->blackCheck, 1);
    openSpecial();  // from the file now
    EXPECT_TRUE(shows(cell(0), writable("10_2_0.png")));
}

TEST_F(SpecialSelectSceneTest, TapWritesPackSelectionAndOpensPiecePopup) {
    openSpecial();
    tap({232, 70});  // previous page from page 0: page 9
    seconds(0.6f);
    EXPECT_EQ(layer_->currentPage(), 9);
    EXPECT_EQ(digits(cell(0)->getChildren().back().get()), "145");
    EXPECT_EQ(digits(cell(15)->getChildren().back().get()), "160");

    tap({124, 70});  // first page
    seconds(0.5f);
    tap({440, 290});  // tag 30 on page 0: pack 14, the first 10 × 10 pack cut 5
    hGamehandler* h = hGamehandler::SharedInstance();
    EXPECT_EQ(h->stageNum, 14);
    EXPECT_EQ(h->stageKey, ARRAY_SPECIAL_10_5);
    EXPECT_EQ(h->specialSize, 10);
    EXPECT_EQ(h->specialCut, 5);
    EXPECT_EQ(h->specialPack, 1);
    EXPECT_EQ(popups(), std::vector<int>{SpecialSelectScene::kPiecePopup});

    store()->saveArrayData(ARRAY_SPECIAL, kTrailingSlot, 2);
    openSpecial();
    tap({283, 718});  // tag 21 on page 2: pack 37, 20 × 20 cut 3, number 1 of its kind
    EXPECT_EQ(h->stageNum, 37);
    EXPECT_EQ(h->specialSize, 20);
    EXPECT_EQ(h->specialCut, 3);
    EXPECT_EQ(h->specialPack, 1);
    EXPECT_EQ(store()->loadArrayData(ARRAY_SPECIAL, kTrailingSlot), 2);
}

TEST_F(SpecialSelectSceneTest, FrameRequestsAndPackageButton) {
    openSpecial();
    ASSERT_NE(layer_->menu()->getChildByTag(SpecialSelectScene::kPackageButton), nullptr);
    tap({632, 1130});
    EXPECT_EQ(popups(), std::vector<int>{SpecialSelectScene::kPackagePopup});
    EXPECT_EQ(soundCount("button.ogg"), 1);

    // back from a piece's result: the pack just played is still chosen
    hGamehandler* h = hGamehandler::SharedInstance();
    h->stageNum = 0, h->specialSize = 10, h->specialCut = 2, h->specialPack = 1;
    h->stageKey = ARRAY_SPECIAL_10_2;
    h->openPackageRequest = true;
    frames(1);
    EXPECT_FALSE(h->openPackageRequest);
    EXPECT_EQ(popups().back(), SpecialSelectScene::kPiecePopup);

    // a pack opened elsewhere is redrawn on the next frame
    store()->saveArrayData(ARRAY_SPECIAL, 5, PACK_OPEN);
    h->refreshPack = 5;
    frames(1);
    EXPECT_EQ(h->refreshPack, 0);
    EXPECT_FALSE(shows(cell(5), "splock.png"));

    // only nine locked packs left: the package button goes within one frame
    store()->specialPackageBuy(store()->specialRemainStage() - 9);
    frames(1);
    EXPECT_EQ(layer_->menu()->getChildByTag(SpecialSelectScene::kPackageButton), nullptr);
    h->refreshPageRequest = true;
    frames(1);
    EXPECT_FALSE(h->refreshPageRequest);
    EXPECT_FALSE(shows(cell(15), "splock.png"));
}

}  // namespace
