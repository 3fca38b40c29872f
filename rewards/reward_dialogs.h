#pragma once
// The game's dialogs as the game flow and the tutorial open them, shown through the dialog
// manager: a dialog whose template is not registered shows nothing. Register() hands them to the
// game once, at start-up.

#include "game/i_game_dialogs.h"

class RewardDialogs final : public IGameDialogs {
public:
    static void Register();

    bool ShowRevivalBorder() override;
    bool ShowPassBorder() override;
    bool ShowFirstGift() override;
    bool ShowOpeningEnvelope(std::function<void()> onClose) override;
    bool ShowOnlineEnvelope(std::function<void()> onClose) override;
    bool IsEnvelopeTaken() const override;
    bool ShowWithdrawal() override;
    void ShowRedPackEffect(engine::Transform* parent, int32_t cashCount) override;
};
