// One popup with three faces: the daily-reward calendar, the special-piece popup (play, peek at or
// unlock a pack's pieces) and the special-package offer (ten packs for gold). The frame is in
// addPopupLayer.cpp, each face in addPopupLayerDaily, addPopupLayerPieces and addPopupLayerPackage.
#pragma once

#include "engine/core/Events.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class addPopupLayer : public engine::Layer {
public:
    enum Type { DAILY_REWARD = 0, SPECIAL_PIECE = 1, SPECIAL_PACKAGE = 2 };
    static constexpr int kPackagePrice = 500, kPackageSize = 10;
    static constexpr int kPackPrice = 70;

    // Built for its face and not yet added: the opener adds it (z-order 8).
    static engine::RefPtr<addPopupLayer> createAddPopup(int type);

    addPopupLayer();
    ~addPopupLayer() override;
    void initPopup(int type);
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(int keyCode, engine::Event* e) override;

    void createEveryDay();
    void createSelectSpecial();
    void createSpecialPackage();
    void menuCallback(engine::Ref* sender);
    // A new tile for piece p of the current pack: its picture once cleared or peeked at, else a mark.
    engine::RefPtr<engine::Sprite> checkStageClear(int p);

    int getPopupType() const { return popupType; }
    bool isPreviewMode() const { return previewMode; }
    bool isPackOpen() const { return packOpen; }

private:
    void addButton(const std::string& frame, int tag, engine::Vec2 at);
    void removeButton(int tag);
    void buyPackage();
    void buyPack();
    void replaceTile(int p);
    void hidePeekedPieces();
    bool onTouchBegan(engine::Touch* t, engine::Event* e) override;
    void onTouchMoved(engine::Touch* t, engine::Event* e) override;
    void onTouchEnded(engine::Touch* t, engine::Event* e) override;
    bool insideTouched(engine::Vec2 world) const;

    engine::Sprite* dimmer = nullptr;
    int popupType = 0;
    engine::Menu* popupMenu = nullptr;
    engine::Sprite* piecesBoard = nullptr;
    engine::Node* lockLayer = nullptr;
    engine::Sprite* touchedPiece = nullptr;
    bool previewMode = false;
    bool packOpen = false;
    int packPrice = 0;
};
