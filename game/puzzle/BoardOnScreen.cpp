/*
 * Locates the GameUI in the running scene and passes on its state, converting layer positions to
 * world space. A caller starts with running() and tests the result, because the other calls follow
 * the pointer unchecked. The pointer does not own the layer, so it must not be kept past a scene
 * change.
 */
#include "game/puzzle/BoardOnScreen.h"

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "game/puzzle/GameUI.h"

namespace puzzle {

namespace {
// Position and bounding box are in the parent's space, so the parent converts them and the button
// must have one. Converting both corners carries any scale of the ancestors into the box.
PadButton screenButton(const engine::Node& button) {
    const engine::Node* parent = button.getParent();
    const engine::Rect box = button.getBoundingBox();
    return {button.getTag(), parent->convertToWorldSpace(button.getPosition()),
            parent->convertToWorldSpace(box.origin),
            parent->convertToWorldSpace({box.origin.x + box.size.width, box.origin.y + box.size.height})};
}
}  // namespace

BoardOnScreen BoardOnScreen::running() {
    BoardOnScreen found;
    engine::Scene* scene = engine::Engine::get().director().getRunningScene();
    if (!scene) return found;
    // Only direct children are looked at, and the first board layer wins.
    for (const auto& child : scene->getChildren())
        if (auto* ui = dynamic_cast<GameUI*>(child.get())) {
            found.ui_ = ui;
            break;
        }
    return found;
}

engine::Node* BoardOnScreen::node() const {
    return ui_;
}
const Board& BoardOnScreen::board() const {
    return ui_->board();
}
const BoardGeometry& BoardOnScreen::geometry() const {
    return ui_->geometry();
}

engine::Vec2 BoardOnScreen::cellPoint(CellPos cell, float dx, float dy) const {
    engine::Vec2 c;
    ui_->geometry().cellCentre(cell, c.x, c.y);
    // The offset is added before the conversion, so it is measured in layer units and scales with
    // the layer.
    return ui_->convertToWorldSpace({c.x + dx, c.y + dy});
}

int BoardOnScreen::pad() const {
    return ui_->padType;
}
int BoardOnScreen::tool() const {
    return ui_->tool;
}
CellPos BoardOnScreen::cursor() const {
    return {ui_->cursorX, ui_->cursorY};
}

std::vector<PadButton> BoardOnScreen::padButtons() const {
    std::vector<PadButton> out;
    for (const auto& b : ui_->padButtons) out.push_back(screenButton(*b));
    return out;
}

std::optional<PadButton> BoardOnScreen::menuButton(int tag) const {
    // A pad without a menu and a tag not in the menu both give an empty answer.
    const engine::Node* item = ui_->padMenu ? ui_->padMenu->getChildByTag(tag) : nullptr;
    if (!item) return std::nullopt;
    return screenButton(*item);
}

}  // namespace puzzle
