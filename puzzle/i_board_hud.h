#pragma once
// The heads-up display as the board sees it: the score, the line-clear tips and banner, and the
// refresh hint. The HUD (GameUIManager) registers itself as `inst` when it wakes; without one the
// board shows nothing of it.

#include "engine/core/ref.h"
#include "puzzle/block_color_type.h"
#include "puzzle/game_show_tips_type.h"

class IBoardHud {
public:
    static inline engine::Ref<IBoardHud> inst;

    virtual ~IBoardHud() = default;
    // The game's score is now `score`, `addScore` of it from the last drop.
    virtual void SetCurScore(int score, int addScore) = 0;
    // The last clear's banner in the dropped piece's colour.
    virtual void ShowCrushScore(BlockColorType color) = 0;
    virtual void SetShowTips(GameShowTipsType tipsType) = 0;
    virtual void RefreshHint(bool isActive) = 0;
    virtual void CloseRefreshHint() = 0;
};
