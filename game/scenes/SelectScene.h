// The classic stage select: the 208 stages of one difficulty as 13 pages of 4 × 4 cells. A cleared
// stage shows its solved picture (cached as a PNG), an uncleared one a blank cell; a tap starts it.
#pragma once

#include <string>

#include "game/scenes/PagedSelectLayer.h"

class SelectScene : public PagedSelectLayer {
public:
    static constexpr int kLastPage = 12;

    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    // The cell of stage page·16 + index: blank, or the solved picture.
    engine::RefPtr<engine::Sprite> checkStageClear(int page, int index);
    // The cached picture's file name: the difficulty's name and the stage, e.g. easy5.png.
    std::string pictureName(int stage) const;

protected:
    const char* titleFrame() const override;
    _arrayKey pageKey() const override { return key_; }
    engine::RefPtr<engine::Sprite> createCell(int page, int index) override;
    void cellTapped(int tag) override;

private:
    engine::RefPtr<engine::Sprite> buildPicture(int stage);
    _arrayKey key_ = ARRAY_EASY;
};
