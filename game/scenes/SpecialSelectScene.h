// The special pack select: the 160 picture packs as 10 pages of 4 × 4 cells. Each cell shows the
// pack's cut and board size and whether it is locked, how far it is done, or its finished picture
// (cached as a PNG). A tap opens the special-piece popup; the package button offers several packs.
#pragma once

#include <string>
#include <vector>

#include "game/scenes/PagedSelectLayer.h"

class SpecialSelectScene : public PagedSelectLayer {
public:
    enum { kPackageButton = 5 };
    enum PopupKind { kPiecePopup = 1, kPackagePopup = 2 };

    static engine::RefPtr<engine::Scene> createScene();
    SpecialSelectScene();
    bool init() override;
    void update(float dt) override;

    // The cell of global pack index p.
    engine::RefPtr<engine::Sprite> checkStageClear(int p);
    // The whole picture of pack `index` (within its kind) from its cleared pieces, cached as
    // board_n_index.png (e.g. 10_2_0.png).
    engine::RefPtr<engine::Sprite> createSpecialSpr(_arrayKey kind, int board, int n, int index);

    int packKind(int p) const { return packKinds_[size_t(p)]; }
    int indexInKind(int p) const;
    static std::string thumbnailName(int board, int n, int index);

protected:
    const char* titleFrame() const override { return "top_special.png"; }
    _arrayKey pageKey() const override { return ARRAY_SPECIAL; }
    engine::RefPtr<engine::Sprite> createCell(int page, int index) override;
    void cellTapped(int tag) override;
    void addButtons(std::vector<engine::RefPtr<engine::MenuItem>>& items) override;
    void extraButton(int tag) override;
    void buttonAccepted(int tag) override;

private:
    void offerPackage();
    void addPopup(int kind);

    int totalPacks_ = 0;
    std::vector<int> packKinds_;
};
