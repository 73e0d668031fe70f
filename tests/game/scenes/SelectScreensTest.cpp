// Both selection screens with progress, read back from the rendered screen: every cleared stage and
// completed pack shows its solved picture, square by square, both when it is drawn afresh and when it
// comes from its cached file; uncleared stages and unfinished packs show none. With CELLOMA_SHOT_DIR set
// the screens are also written there as select.png and special.png for review.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/services/Image.h"
#include "game/scenes/SelectFixture.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/SpecialSelectScene.h"

using namespace engine;

namespace {

// Cell centres of the current page by index within the page (row 0 at the top), in layer units.
Vec2 cellCentre(int index) {
    constexpr float xs[] = {126, 283, 440, 597}, ys[] = {932, 718, 504, 290};
    return {xs[index % 4], ys[index / 4]};
}

Size frameSize(const char* name) {
    auto s = Sprite::createWithSpriteFrameName(name);
    return s ? s->getContentSize() : Size{};
}

// A solved picture of an n × n board drawn into a `side`-wide square whose lower-left corner is
// `origin`: the centre of each square and whether it is filled.
struct Square {
    Vec2 at;
    bool filled;
};
void addSquares(const std::string& solution, Vec2 origin, float side, std::vector<Square>& out) {
    int n = int(std::lround(std::sqrt(double(solution.size()))));
    ASSERT_EQ(size_t(n * n), solution.size());
    float w = std::floor(side / float(n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            out.push_back({origin + Vec2{w / 2 + float(c) * w, w / 2 + float(n - 1 - r) * w},
                           solution[size_t(r * n + c)] == '1'});
}

class SelectScreensTest : public SelectTest {
protected:
    // Captures the screen and keeps it when asked to.
    void capture(const std::string& name) {
        frames(1);
        ASSERT_TRUE(platform_->capture(shot_));
        ASSERT_EQ(shot_.width, 720);
        if (const char* dir = std::getenv("CELLOMA_SHOT_DIR")) {
            ASSERT_TRUE(savePng(shot_, std::string(dir) + "/" + name));
        }
    }
    // Whether the captured screen is dark (a filled square) at a point of the screen's layer.
    bool darkAt(const Node* layer, Vec2 at) const {
        Vec2 p = layer->convertToWorldSpace(at);
        int x = int(p.x), y = shot_.height - 1 - int(p.y);
        if (x < 0 || y < 0 || x >= shot_.width || y >= shot_.height) return false;
        const uint8_t* px = &shot_.pixels[(size_t(y) * size_t(shot_.width) + size_t(x)) * 4];
        return std::max({px[0], px[1], px[2]}) < 100;
    }
    // How many of the squares the screen shows as they are: filled ones dark, empty ones light.
    int agreeing(const Node* layer, const std::vector<Square>& squares) const {
        int n = 0;
        for (const auto& s : squares) n += darkAt(layer, s.at) == s.filled;
        return n;
    }
    int darkCount(const Node* layer, const std::vector<Square>& squares) const {
        int n = 0;
        for (const auto& s : squares) n += darkAt(layer, s.at);
        return n;
    }
    Bitmap shot_;
};

TEST_F(SelectScreensTest, ClassicPageShowsClearedPicturesFreshAndCached) {
    const std::vector<int> cleared{160, 161, 163, 164, 166, 167, 169, 170, 172, 173, 175};
    for (int stage : cleared) store()->saveArrayData(ARRAY_EASY, stage, 1);
    store()->saveArrayData(ARRAY_EASY, kTrailingSlot, 10);  // page 10 holds stages 160 to 175

    const Size picture = frameSize("stagebg_0.png");
    ASSERT_GT(picture.width, 0);
    // Cell `index` of the page with stage 160 + index's solution in its picture box.
    auto squaresOf = [&](int index) {
        std::vector<Square> out;
        Vec2 origin = cellCentre(index) - Vec2{picture.width / 2, picture.height / 2};
        addSquares(hGamehandler::SharedInstance()->loadQuestion(160 + index), origin, picture.width, out);
        return out;
    };
    auto checkPage = [&](const char* when) {
        auto* layer = Engine::get().director().getRunningScene()->getChildren().front().get();
        for (int index = 0; index < 16; ++index) {
            int stage = 160 + index;
            auto squares = squaresOf(index);
            if (std::find(cleared.begin(), cleared.end(), stage) != cleared.end())
                EXPECT_EQ(agreeing(layer, squares), int(squares.size())) << when << ": stage " << stage;
            else
                EXPECT_EQ(darkCount(layer, squares), 0) << when << ": stage " << stage << " is not cleared";
        }
    };

    show(SelectScene::createScene());
    capture("select.png");
    checkPage("drawn afresh");
    for (int stage : cleared)
        EXPECT_TRUE(std::filesystem::exists(writable("easy" + std::to_string(stage) + ".png")));

    // A stale picture left for a stage that is not cleared stays unused.
    std::filesystem::copy_file(writable("easy160.png"), writable("easy162.png"));
    hGamehandler::SharedInstance()->blackCheck = 1;  // cached pictures are trusted from now on
    show(SelectScene::createScene());
    capture("select_cached.png");
    checkPage("from the cached files");
}

TEST_F(SelectScreensTest, SpecialPageShowsCompletedPackThumbnailFreshAndCached) {
    store()->saveBaseData(BASE_REVIEWPOPUP, 0);  // no start-up package offer over the page
    store()->saveArrayData(ARRAY_SPECIAL, 0, PACK_COMPLETED);
    for (int q = 0; q < 4; ++q) store()->saveArrayData(ARRAY_SPECIAL_10_2, q, 1);
    for (int pack : {3, 10, 19, 21}) store()->saveArrayData(ARRAY_SPECIAL, pack, PACK_OPEN);
    for (int q = 0; q < 8; ++q) store()->saveArrayData(ARRAY_SPECIAL_10_3, q, 1);
    for (int q = 0; q < 7; ++q) store()->saveArrayData(ARRAY_SPECIAL_10_4, q, 1);
    store()->saveArrayData(ARRAY_SPECIAL, 20, PACK_COMPLETED);
    for (int q = 4; q < 8; ++q) store()->saveArrayData(ARRAY_SPECIAL_15_2, q, 1);

    // Pack 0 (10 × 10, cut 2 × 2): its thumbnail is centred at (68, 98) in its cell, each piece a
    // picture-box sprite scaled 1/2 in its quarter.
    const Size cell = frameSize("stagea_0.png"), picture = frameSize("stagebg_0.png");
    ASSERT_GT(picture.width, 0);
    auto squaresIn = [&](int index) {
        std::vector<Square> out;
        Vec2 base = cellCentre(index) - Vec2{cell.width / 2, cell.height / 2} + Vec2{68, 98} -
                    Vec2{picture.width / 2, picture.height / 2};
        const float m = std::floor(picture.width / 2);
        for (int q = 0; q < 4; ++q) {
            Vec2 pieceCentre =
                base + Vec2{m / 2 + float(q % 2) * m, picture.height - m / 2 - float(q / 2) * m};
            std::vector<Square> piece;
            addSquares(hGamehandler::SharedInstance()->loadSpecial(10, 2, 1, q), {0, 0}, picture.width,
                       piece);
            for (auto& s : piece)
                out.push_back(
                    {pieceCentre + (s.at - Vec2{picture.width / 2, picture.height / 2}) * 0.5f, s.filled});
        }
        return out;
    };
    auto checkPage = [&](const char* when) {
        auto* layer = Engine::get().director().getRunningScene()->getChildren().front().get();
        auto squares = squaresIn(0);
        EXPECT_EQ(agreeing(layer, squares), int(squares.size())) << when << ": pack 1";
        for (int index = 1; index < 16; ++index)
            EXPECT_EQ(darkCount(layer, squaresIn(index)), 0)
                << when << ": pack " << index + 1 << " is not completed";
    };

    show(SpecialSelectScene::createScene());
    seconds(0.5f);
    capture("special.png");
    checkPage("drawn afresh");
    EXPECT_TRUE(std::filesystem::exists(writable("10_2_0.png")));

    hGamehandler::SharedInstance()->blackCheck = 1;
    show(SpecialSelectScene::createScene());
    seconds(0.5f);
    capture("special_cached.png");
    checkPage("from the cached file");
}

}  // namespace
