// The three input pads: building, swapping and removing them, their buttons' pictures and the menu
// buttons' actions.
#include "engine/scene/Menu.h"
#include "game/app/hSound.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/GameUIShared.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

using namespace engine;
using namespace gameui;

namespace {

// Lays out the three pads from tables and turns menu presses into actions. buildPad creates one
// pad; erasePadBtn must take the old one down first, because the create methods add nodes and
// overwrite the pointers to them. The drag and game pads have a Menu whose items call
// menuCallback, while the pen pad's buttons are plain sprites. The field tool holds the drag pad's
// choice, and checkGameBtn shows it on the buttons.
struct PadItem {
    int tag;
    const char* normal;
    const char* pressed;
    Vec2 at;
};

// The drag pad's menu, in menu order; the hint follows unless in versus.
constexpr PadItem kDragPadItems[] = {
    {GameUI::kTagUndo, "btn_undo_0.png", "btn_undo_1.png", {135, 250}},
    {GameUI::kTagRedo, "btn_redo_0.png", "btn_redo_1.png", {252, 250}},
    {GameUI::kTagCycle, "btn_vx_0.png", "btn_vx_1.png", {110, 100}},
    {GameUI::kTagFill, "btn_v_0.png", "btn_v_1.png", {610, 100}},
    {GameUI::kTagCross, "btn_x_0.png", "btn_x_1.png", {442, 100}},
    {GameUI::kTagTick, "btn_o_0.png", "btn_o_1.png", {276, 100}},
};
// The hint stands outside the table because its picture depends on hintCount and versus has none.
constexpr Vec2 kDragPadHintAt{610, 250};

// Only undo and redo are menu items here; the arrows and tools are sprites from kGamePadButtons.
constexpr PadItem kGamePadItems[] = {
    {GameUI::kTagUndo, "btn_undo_0.png", "btn_undo_1.png", {370, 252}},
    {GameUI::kTagRedo, "btn_redo_0.png", "btn_redo_1.png", {469, 252}},
};
constexpr Vec2 kGamePadHintAt{640, 252};
constexpr Vec2 kGamePadHolderAt{150, 172.5f};
// Arrows, then tools: the order in which touches test them.
constexpr PadItem kGamePadButtons[] = {
    {GameUI::kTagUp, "btn_top_0.png", "btn_top_1.png", {139, 230}},
    {GameUI::kTagDown, "btn_bot_0.png", "btn_bot_1.png", {140, 90}},
    {GameUI::kTagLeft, "btn_left_0.png", "btn_left_1.png", {73, 160}},
    {GameUI::kTagRight, "btn_right_0.png", "btn_right_1.png", {205, 159}},
    {GameUI::kTagFill, "btn_v_0.png", "btn_v_1.png", {641, 99}},
    {GameUI::kTagCross, "btn_x_0.png", "btn_x_1.png", {495, 99}},
    {GameUI::kTagTick, "btn_o_0.png", "btn_o_1.png", {344, 99}},
};

// The order must match the pointer array in createPenPad: undo, then redo.
constexpr PadItem kPenPadSprites[] = {
    {GameUI::kTagUndo, "btn_undo_0.png", "btn_undo_1.png", {134, 251}},
    {GameUI::kTagRedo, "btn_redo_0.png", "btn_redo_1.png", {253, 251}},
};
constexpr Vec2 kPenPadHintAt{610, 252};
// Frame bases of the game pad's sprites by tag.
constexpr PadItem kButtonBases[] = {
    {GameUI::kTagFill, "btn_v_0.png", "btn_v_1.png", {}},
    {GameUI::kTagCross, "btn_x_0.png", "btn_x_1.png", {}},
    {GameUI::kTagTick, "btn_o_0.png", "btn_o_1.png", {}},
    {GameUI::kTagUp, "btn_top_0.png", "btn_top_1.png", {}},
    {GameUI::kTagDown, "btn_bot_0.png", "btn_bot_1.png", {}},
    {GameUI::kTagLeft, "btn_left_0.png", "btn_left_1.png", {}},
    {GameUI::kTagRight, "btn_right_0.png", "btn_right_1.png", {}},
};

// The callback keeps a plain pointer to ui, so an item must not outlive the layer. The pads add
// their menus as children of that same layer.
RefPtr<MenuItemSprite> menuItem(const PadItem& item, GameUI* ui) {
    auto mi = MenuItemImage::create(frameOf(item, false), frameOf(item, true),
                                    [ui](MenuItem* m) { ui->menuCallback(m); });
    mi->setPosition(item.at);
    mi->setTag(item.tag);
    return mi;
}

}  // namespace

// Reads the hintCount field, not the stored balance. At zero a different picture without a number
// is used, and the pressed picture carries no number either.
RefPtr<Sprite> GameUI::createHintButtonImage(bool pressed) const {
    if (hintCount == 0) return centred(pressed ? "btn_hintp_1.png" : "btn_hintp_0.png");
    auto button = centred(pressed ? "btn_hint_1.png" : "btn_hint_0.png");
    if (!pressed) addHintCount(button.get(), hintCount, kHintPlusAt);
    return button;
}

// An unknown pad number falls back to the drag pad. padType is not set here: the caller must set
// it beforehand, or movePenPad will leave a new pen pad's pen where it is.
void GameUI::buildPad(int pad) {
    switch (pad) {
        case kGamePad:
            createGamePad();
            break;
        case kPenPad:
            createPenPad();
            break;
        default:
            createDragPad();
            // The tool is reset before checkGameBtn, which would otherwise highlight the previous
            // choice.
            tool = puzzle::kToolFill;
            checkGameBtn();
            break;
    }
}

void GameUI::createDragPad() {
    auto menu = Menu::create();
    // With the menu at the origin, the table's positions are layer coordinates.
    menu->setPosition(0, 0);
    for (const auto& item : kDragPadItems) menu->addItem(menuItem(item, this), 0, item.tag);
    if (hGamehandler::SharedInstance()->gameMode != hGamehandler::kVersus) {
        auto hint = MenuItemSprite::create(createHintButtonImage(false), createHintButtonImage(true),
                                           [this](MenuItem* m) { menuCallback(m); });
        hint->setPosition(kDragPadHintAt);
        menu->addItem(hint, 0, kTagHint);
    }
    padMenu = addChild(menu, kZPad);
}

// padNode is just an empty holder here. The arrows and tools are added to the layer itself and
// listed in padButtons, arrows first, so that erasePadBtn can remove them one by one.
void GameUI::createGamePad() {
    auto holder = emptySprite();
    holder->setPosition(kGamePadHolderAt);
    padNode = addChild(holder, kZPad, kTagPenMove);
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (const auto& item : kGamePadItems) menu->addItem(menuItem(item, this), 0, item.tag);
    if (hGamehandler::SharedInstance()->gameMode != hGamehandler::kVersus) {
        auto hint = MenuItemSprite::create(createHintButtonImage(false), createHintButtonImage(true),
                                           [this](MenuItem* m) { menuCallback(m); });
        hint->setPosition(kGamePadHintAt);
        menu->addItem(hint, 0, kTagHint);
    }
    padMenu = addChild(menu, kZPad);
    for (const auto& b : kGamePadButtons) {
        auto sprite = centred(frameOf(b, false));
        sprite->setPosition(b.at);
        addChild(sprite, kZPad, b.tag);
        padButtons.push_back(sprite);
    }
}

// Undo, redo and hint stay fixed on the layer, while the tool buttons are children of the pen and
// travel with it.
void GameUI::createPenPad() {
    Sprite** sprites[] = {&penUndo, &penRedo};
    for (size_t k = 0; k < 2; ++k) {
        auto sprite = centred(frameOf(kPenPadSprites[k], false));
        sprite->setPosition(kPenPadSprites[k].at);
        *sprites[k] = addChild(sprite, kZPad, kPenPadSprites[k].tag);
    }
    // Versus gets an empty sprite in place of the hint button, so penHint is set in every mode.
    RefPtr<Sprite> hint = hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus
                              ? emptySprite()
                              : createHintButtonImage(false);
    hint->setPosition(kPenPadHintAt);
    penHint = addChild(hint, kZPad, kTagHint);

    auto pen = centred("btn_pen.png");
    padNode = addChild(pen, kZPad, kTagPen);
    for (const auto& b : kPenButtons) {
        auto sprite = centred(frameOf(b, false));
        sprite->setPosition(b.at);
        pen->addChild(sprite, kZPad, b.tag);
        padButtons.push_back(sprite);
    }
    // Integer division picks the middle: cell (7, 7) on a board of 15, (5, 5) on a board of 10.
    movePenPad(boardSize / 2, boardSize / 2, true);
}

// Does nothing on the pen pad, which has no menu, and changes nothing on the game pad, whose menu
// lacks these tags.
void GameUI::checkGameBtn() {
    if (!padMenu) return;
    static constexpr PadItem kTools[] = {{kTagCycle, "btn_vx_0.png", "btn_vx_1.png", {}},
                                         {kTagFill, "btn_v_0.png", "btn_v_1.png", {}},
                                         {kTagCross, "btn_x_0.png", "btn_x_1.png", {}},
                                         {kTagTick, "btn_o_0.png", "btn_o_1.png", {}}};
    // All tools go back to their normal picture first, so the former choice does not stay lit
    // beside the new one.
    for (const auto& t : kTools)
        if (auto* item = dynamic_cast<MenuItemSprite*>(padMenu->getChildByTag(t.tag)))
            item->setNormalImage(centred(frameOf(t, false)));
    for (const auto& t : kTools)
        if (t.tag == tool)
            if (auto* item = dynamic_cast<MenuItemSprite*>(padMenu->getChildByTag(t.tag)))
                item->setNormalImage(centred(frameOf(t, true)));
}

// frameOf takes a pressed flag, hence the negation. A tag without an entry in kButtonBases leaves
// the picture as it is.
void GameUI::changeBtnSpr(Sprite* sprite, int tag, bool normal) {
    if (!sprite) return;
    for (const auto& b : kButtonBases)
        if (b.tag == tag) sprite->setSpriteFrame(frameOf(b, !normal));
}

void GameUI::erasePadBtn() {
    if (padMenu) padMenu->removeFromParent();
    padMenu = nullptr;
    if (padNode) padNode->removeFromParent();
    padNode = nullptr;
    // The game pad's buttons would survive the removal of padNode, because they are not its
    // children.
    for (auto& b : padButtons) b->removeFromParent();
    padButtons.clear();
    for (Sprite** s : {&penUndo, &penRedo, &penHint}) {
        if (*s) (*s)->removeFromParent();
        *s = nullptr;
    }
    // The held buttons went with the pad.
    heldDirButton = heldToolButton = penButton = nullptr;
    removeCursor();
    hideBars();
}

// Moves the cursor and the selection frame; the pen itself follows only when movePen is true and
// the pen pad is in use.
void GameUI::movePenPad(int x, int y, bool movePen) {
    cursorX = int8_t(x);
    cursorY = int8_t(y);
    Vec2 c = cellCentre(x, y);
    if (padNode && padType == kPenPad && movePen) {
        Size ps = padNode->getContentSize();
        // The pen is set half its size left of and below the cell's centre, then shifted sideways
        // by penOffset.
        padNode->setPosition(c.x + penOffset - ps.width / 2, c.y - ps.height / 2);
    }
    selectTile(x, y);
    // selectTile keeps the old size, so a frame stretched by showRun has to shrink back to one
    // cell.
    cursorSprite->setContentSize({kFrameCell, kFrameCell});
    cursorSprite->setPosition(c);
}

void GameUI::menuCallback(MenuItem* item) {
    hSound::SharedInstance()->Sound_Etc(kSoundButton);
    if (!item) return;
    const int tag = item->getTag();
    switch (tag) {
        case kTagPause:
            openPausePopup();
            break;
        case kTagUndo:
            undoCommand();
            break;
        case kTagRedo:
            redoCommand();
            break;
        case kTagHint:
            // The stored balance decides, since hintCount may lag behind it until
            // refreshHintButton runs.
            if (hDataManager::SharedInstance()->loadGameData(GAME_HINT) > 0)
                useHint();
            else
                openLackNotice();
            break;
        case kTagCycle:
        case kTagFill:
        case kTagCross:
        case kTagTick:
            // Tool buttons count only while the stored pad is the drag pad; their tags double as
            // tool values.
            if (hDataManager::SharedInstance()->loadGameData(GAME_PAD) == kDragPad) {
                tool = tag;
                checkGameBtn();
            }
            break;
        case kTagCancelHint:
            cancelHint();
            break;
        default:
            break;
    }
}

// True if any part of a pad is left, whichever pad it was; endHintMode asks this before erasing.
bool GameUI::padExists() const {
    return padMenu || padNode || !padButtons.empty() || penUndo || penRedo || penHint;
}

// Forgets input state without touching nodes: button pictures and the selection frame stay as they
// are. The pad's removal is erasePadBtn's job.
void GameUI::resetInput() {
    dragAxis = puzzle::kAxisNone;
    heldDirButton = heldToolButton = nullptr;
    repeatTimer = 0;
    repeatCount = 0;
    toolValue = puzzle::kToolNone;
    // Negative coordinates mean no cursor, and setTile returns at once on them.
    cursorX = cursorY = -1;
    penTouch = {0, 0};
    penButton = nullptr;
}
