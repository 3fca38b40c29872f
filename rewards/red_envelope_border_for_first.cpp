/*
 * Pays the fixed gift on the first press and closes the dialog. The _paid flag, cleared at each
 * showing, is set before the payment, so one showing pays at most once.
 */
#include "rewards/red_envelope_border_for_first.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "player/user_game_data_manager.h"
#include "rewards/ui_public_manager.h"
#include "services/rq_server_helper.h"
#include "services/sound_manager.h"

void RedEnvelopeBorderForFirst::AwakeProc() {
    engine::Transform* get = GetTransform()->Find(GET_BUTTON);
    auto* button = get ? get->GetGameObject()->GetComponent<engine::Button>() : nullptr;
    // Reached both when the part is missing and when it carries no Button; the dialog then has no
    // listener that could pay.
    if (!button) {
        engine::Log::Warning(std::string("RedEnvelopeBorderForFirst: no part ") + GET_BUTTON);
        return;
    }
    const engine::Ref<RedEnvelopeBorderForFirst> self(this);
    button->AddListener([self] {
        if (RedEnvelopeBorderForFirst* dialog = self.Get()) dialog->Get();
    });
}

void RedEnvelopeBorderForFirst::Get() {
    if (_paid || IsClosing()) return;
    _paid = true;
    SoundManager::Play(SoundType::getRed);
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) {
        profile->AddCash(GIFT_CASH);
        profile->Save();
        // Uploaded after AddCash, because the total sent must already contain the gift.
        RqServerHelper::UploadUserData(RqServerHelper::kTotalCash, profile->data.totalCash, false);
    }
    // Attached to the parent, so the effect outlasts the closing dialog.
    if (UIPublicManager* effects = UIPublicManager::Instance())
        effects->ShowRedPackEffect(GetTransform()->Parent(), GIFT_CASH);
    ClickClose();
}
