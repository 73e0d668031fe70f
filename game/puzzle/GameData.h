// One line of the board (a row or a column): its clue numbers drawn beside the board, its own copy of
// the player's marks, and which clues show as satisfied (grey) after each change.
#pragma once

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class GameData : public engine::Layer {
public:
    enum Orientation { kRow = 0, kColumn = 1 };
    static constexpr engine::Color3B kOpenColor{255, 255, 255};
    static constexpr engine::Color3B kSatisfiedColor{166, 166, 166};
    static constexpr uint8_t kOpenOpacity = 255, kSatisfiedOpacity = 150;

    static engine::RefPtr<GameData> create() { return engine::create<GameData>(); }
    bool init() override;

    // Allocates the cells (all empty) and places the clue numbers; the clues are filled in first.
    void createData(int lineIndex, int length, int orientation);
    // Stores one cell's state (hinted states as their plain form) and updates the clue display.
    void modifyData(int position, int state);
    void changeSprite(int clueIndex);
    void initSprite();
    void frontCheck();
    void backCheck();
    bool checkSprite() const;

    std::vector<int> clues;
    engine::Sprite* clueHolder = nullptr;
    std::vector<int> cells;
    int length = 0;
};
