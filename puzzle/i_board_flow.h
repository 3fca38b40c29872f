#pragma once
// The game flow as the board sees it. The board tells it that a game starts, what a drop scored
// and that nothing fits any more; the flow (GameDataManager) registers itself as `inst` when it
// wakes. No flow registered: the board plays on and nobody keeps the score.

#include "engine/core/ref.h"

class IBoardFlow {
public:
    static inline engine::Ref<IBoardFlow> inst;

    virtual ~IBoardFlow() = default;
    virtual void Inits() = 0;
    // Adds to the game's score and to the player's all-time total.
    virtual void AddScore(int value) = 0;
    // Raises the best score when beaten, then writes the profile.
    virtual void RecordTheTop() = 0;
    // The end-of-game decision: a revival offer or the end of the game.
    virtual void CheckOver(bool hasEnableGroup, bool isRevialGiveup) = 0;
};
