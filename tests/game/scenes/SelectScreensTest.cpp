// Both selection screens with progress, as a player sees them. With CELLOMA_SHOT_DIR set the screens
// are also written there as select.png and special.png for review.
#include <cstdlib>

#include "engine/services/Image.h"
#include "game/scenes/SelectFixture.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/SpecialSelectScene.h"

using namespace engine;

namespace {

class SelectScreensTest : public SelectTest {
protected:
    // Captures the screen, checks it is drawn, and keeps it when asked to.
    void keep(const std::string& name) {
        frames(1);
        Bitmap shot;
        ASSERT_TRUE(platform_->capture(shot));
        ASSERT_EQ(shot.width, 720);
        if (const char* dir = std::getenv("CELLOMA_SHOT_DIR")) {
            ASSERT_TRUE(savePng(shot, std::string(dir) + "/" + name));
        }
    }
};

TEST_F(SelectScreensTest, ClassicAndSpecialWithProgress) {
    for (int stage : {160, 161, 163, 164, 166, 167, 169, 170, 172, 173, 175})
        store()->saveArrayData(ARRAY_EASY, stage, 1);
    store()->saveArrayData(ARRAY_EASY, kTrailingSlot, 10);
    show(SelectScene::createScene());
    keep("select.png");

    store()->saveArrayData(ARRAY_SPECIAL, 0, PACK_COMPLETED);
    for (int q = 0; q < 4; ++q) store()->saveArrayData(ARRAY_SPECIAL_10_2, q, 1);
    for (int pack : {3, 10, 19, 21}) store()->saveArrayData(ARRAY_SPECIAL, pack, PACK_OPEN);
    for (int q = 0; q < 8; ++q) store()->saveArrayData(ARRAY_SPECIAL_10_3, q, 1);
    for (int q = 0; q < 7; ++q) store()->saveArrayData(ARRAY_SPECIAL_10_4, q, 1);
    store()->saveArrayData(ARRAY_SPECIAL, 20, PACK_COMPLETED);
    for (int q = 4; q < 8; ++q) store()->saveArrayData(ARRAY_SPECIAL_15_2, q, 1);
    show(SpecialSelectScene::createScene());
    seconds(0.5f);
    keep("special.png");
}

}  // namespace
