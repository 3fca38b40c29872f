#include "rewards/reward_dialogs.h"

#include "framework/dialog_manager.h"
#include "rewards/pass_border_ui.h"
#include "rewards/red_envelope_border.h"
#include "rewards/red_envelope_border_for_first.h"
#include "rewards/red_packet_border_ui.h"
#include "rewards/revival_border_ui.h"
#include "rewards/ui_public_manager.h"

namespace {

template <class Dialog>
Dialog* Show() {
    VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance();
    return dialogs ? dialogs->ShowDialog<Dialog>() : nullptr;
}

}  // namespace

void RewardDialogs::Register() {
    static RewardDialogs dialogs;
    IGameDialogs::Register(&dialogs);
}

bool RewardDialogs::ShowRevivalBorder() { return Show<RevivalBorderUI>() != nullptr; }

bool RewardDialogs::ShowPassBorder() { return Show<PassBorderUI>() != nullptr; }

bool RewardDialogs::ShowFirstGift() { return Show<RedEnvelopeBorderForFirst>() != nullptr; }

namespace {

// The opening order of the envelope: show (clears the listener), listen, then Init.
bool ShowEnvelope(std::function<void()> onClose, bool isStart) {
    RedEnvelopeBorder* envelope = Show<RedEnvelopeBorder>();
    if (!envelope) return false;
    envelope->SetCloseListener(std::move(onClose));
    envelope->Init(isStart);
    return true;
}

}  // namespace

bool RewardDialogs::ShowOpeningEnvelope(std::function<void()> onClose) {
    return ShowEnvelope(std::move(onClose), true);
}

bool RewardDialogs::ShowOnlineEnvelope(std::function<void()> onClose) {
    return ShowEnvelope(std::move(onClose), false);
}

bool RewardDialogs::IsEnvelopeTaken() const { return RedEnvelopeBorder::isGet; }

bool RewardDialogs::ShowWithdrawal() { return Show<RedPacketBorderUI>() != nullptr; }

void RewardDialogs::ShowRedPackEffect(engine::Transform* parent, int32_t cashCount) {
    // A caller without a canvas of its own above it (the HUD is a root) gets the dialogs' canvas,
    // where the effect is drawn over everything of the game.
    if (!parent)
        if (VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance())
            if (engine::Canvas* canvas = dialogs->dialogCanvas.Get()) parent = canvas->GetTransform();
    if (UIPublicManager* effects = UIPublicManager::Instance()) effects->ShowRedPackEffect(parent, cashCount);
}
