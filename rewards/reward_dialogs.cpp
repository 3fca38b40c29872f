#include "rewards/reward_dialogs.h"

#include "framework/dialog_manager.h"
#include "rewards/pass_border_ui.h"
#include "rewards/red_envelope_border.h"
#include "rewards/red_envelope_border_for_first.h"
#include "rewards/revival_border_ui.h"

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

bool RewardDialogs::ShowOpeningEnvelope(std::function<void()> onClose) {
    RedEnvelopeBorder* envelope = Show<RedEnvelopeBorder>();
    if (!envelope) return false;
    envelope->SetCloseListener(std::move(onClose));
    envelope->Init(true);
    return true;
}

bool RewardDialogs::IsEnvelopeTaken() const { return RedEnvelopeBorder::isGet; }
