// What the classic stage select and the special pack select share: a strip of three pages of 4 × 4
// cells (previous, current, next) that follows the finger and settles onto a page, four page buttons
// and a back button, the page counter, and the page remembered in the trailing slot of a progress
// array. The screens supply the cells and what a tap on a cell does.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/store/DataKeys.h"

class PagedSelectLayer : public engine::Layer {
public:
    // Menu item tags.
    enum ButtonTag { kBackButton = 0, kFirstPage = 1, kPreviousPage = 2, kNextPage = 3, kLastPage = 4 };
    // Cell tags of the three strip slots: 0 … 15 previous, 16 … 31 current, 32 … 47 next page.
    static constexpr int kPreviousSlot = 0, kCurrentSlot = 1, kNextSlot = 2;
    static constexpr int kCellZ = 7, kMenuZ = 7, kCounterZ = 3, kPopupZ = 8;

    void onEnter() override;
    void onExit() override;
    void onKeyPressed(int keyCode, engine::Event* event) override;
    void onKeyReleased(int keyCode, engine::Event* event) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Turns the page by `delta` (wrapping), redraws the counter and the three slots.
    void changeIndex(int delta);
    // Rebuilds the 16 cells of strip slot `slot` (0, 1, 2) for page `page` (wrapped), in place.
    void changeStageSpr(int slot, int page);
    // Settles the strip after a drag: snap back, or animate to the neighbouring page and turn.
    void moveStageLayer();
    int checkIndex(int page) const;
    // Pressed feedback: the sprite, its children and their children get `opacity`.
    void setTouchObjectOpacity(engine::Node* sprite, float opacity);
    virtual void menuCallback(engine::MenuItem* sender);

    int currentPage() const { return page_; }
    int lastPage() const { return lastPage_; }
    bool isBusy() const { return busy_; }
    engine::Sprite* stageLayer() const { return stageLayer_; }
    engine::Menu* menu() const { return menu_; }
    engine::Sprite* pageNumber() const { return pageNumber_; }

protected:
    // Builds the screen: buttons, title, counter, the strip and its cells.
    void createSelectStage();

    // The screen's title frame and the progress array whose trailing slot remembers the page.
    virtual const char* titleFrame() const = 0;
    virtual _arrayKey pageKey() const = 0;
    // The cell for entry `index` (0 … 15) of page `page`, with its number.
    virtual engine::RefPtr<engine::Sprite> createCell(int page, int index) = 0;
    // A tap on the current page's cell with this tag.
    virtual void cellTapped(int tag) = 0;
    // Further buttons and their presses (tags above kLastPage); a press that is not handled is ignored.
    virtual void addButtons(std::vector<engine::RefPtr<engine::MenuItem>>& items) { (void)items; }
    virtual void extraButton(int tag) { (void)tag; }
    // Called for every press the screen accepts, before it acts.
    virtual void buttonAccepted(int tag) { (void)tag; }

    // A cell sprite carrying its number (three digits at least) at `at` inside it.
    static engine::RefPtr<engine::Sprite> withNumber(engine::RefPtr<engine::Sprite> cell, int number,
                                                     engine::Vec2 at);
    // A menu item showing `frame`, and the same frame at the pressed opacity while pressed.
    engine::RefPtr<engine::MenuItemSprite> button(const char* frame, engine::Vec2 at, int tag);
    void rememberPage();
    void goToMainMenu();

    int page_ = 0;
    int lastPage_ = 0;
    int touchedTag_ = 0;
    float drag_ = 0;
    engine::Vec2 lastPoint_;
    bool dragged_ = false;
    engine::Sprite* stageLayer_ = nullptr;
    engine::RefPtr<engine::Sprite> pressedCell_;
    engine::Sprite* pageNumber_ = nullptr;
    bool busy_ = false;
    engine::Menu* menu_ = nullptr;

private:
    engine::Vec2 cellPosition(int slot, int index) const;
    void placeCell(int slot, int index, int page, engine::Vec2 at);
    void showPageNumber();
    // Moves the strip by `by` over `seconds` (one or two legs), then turns the page by `delta`.
    void animateTurn(float by, float seconds, int legs, int delta);
};
