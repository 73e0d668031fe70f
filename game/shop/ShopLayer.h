// The shop: a full-screen layer with a gold page (gold packs bought through the host's store) and a
// hint page (gold exchanged for hints). Balances are written to the store at every change; a purchase
// the host reports while the shop is open is credited here.
#pragma once

#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class ShopLayer : public engine::Layer {
public:
    enum Page { PAGE_GOLD = 0, PAGE_HINT = 1 };
    enum Tag { TAG_CLOSE = 2, TAG_HINT_TAB = 3, TAG_GOLD_TAB = 4, TAG_FIRST_PACK = 5 };
    static constexpr int kNoticeZ = 9;
    static constexpr int kHintShown = 99;  // the hint tab shows at most this many

    ShopLayer();
    ~ShopLayer() override;
    bool init() override;

    // Builds the frame, then the gold page (0) or the hint page (1); any other type leaves no page.
    void createShop(int type);
    void createGoldShop();
    void createHintShop();
    void menuCallback(engine::MenuItem* item);
    void changeNumSpr();

    void update(float dt) override;
    void onKeyReleased(int keyCode, engine::Event* event) override;

    int getPage() const { return shopPage; }
    int getGold() const { return gold; }
    int getHints() const { return hints; }

private:
    struct Entry;
    void buildPage(int page, const Entry* entries, size_t count);
    engine::RefPtr<engine::Sprite> hintTab();
    void showGold();
    void buyHints(int pack);

    engine::Sprite* dimmer = nullptr;
    engine::Menu* shopMenu = nullptr;
    int shopPage = 0;
    engine::Sprite* goldNumber = nullptr;
    engine::Sprite* hintNumber = nullptr;
    int gold = 0;
    int hints = 0;
    bool closing_ = false;
};
