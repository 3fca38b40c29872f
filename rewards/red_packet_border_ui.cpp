/*
 * Builds the tier rows once and keeps the balance, score and login state current while the screen
 * is open. StartProc clones one row per entry of RedPackManager's configs and lays them out, and
 * later showings reuse those rows. OnEnableProc subscribes to the login event and registers a
 * repeating refresh of the balance, and OnDisableProc takes both back, so the two must stay
 * paired. A login stores the new id in the profile and then refreshes the rows.
 */
#include "rewards/red_packet_border_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/dialog_manager.h"
#include "framework/game_tips.h"
#include "framework/list_rows.h"
#include "framework/update_manager.h"
#include "framework/template_parts.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "rewards/red_packet_item.h"
#include "rewards/red_packet_record.h"
#include "rewards/red_packet_rule.h"
#include "services/dialog_buttons.h"
#include "services/ad_manager.h"
#include "services/platform_manager.h"
#include "services/rq_server_helper.h"
#include "services/sound_manager.h"

namespace {

// The name under which the balance refresh is registered with the UpdateManager. OnDisableProc
// removes the event by owner and this name, passing no callback, so both places must use the same
// one.
constexpr const char* REFRESH_CASH = "RefreshCash";

// Adds onClick to the Button at the given path below the dialog; if the part or its Button is
// missing, no listener is added.
template <class F>
void Bind(const engine::Component& dialog, const char* path, F onClick) {
    if (engine::Transform* part = VexFramework::FindPartTransform(dialog, path))
        if (auto* button = part->GetGameObject()->GetComponent<engine::Button>())
            button->AddListener(std::move(onClick));
}

}  // namespace

void RedPacketBorderUI::AwakeProc() {
    packetItem = VexFramework::FindPart<RedPacketItem>(*this, ITEM);
    content = VexFramework::FindPart<engine::RectTransform>(*this, CONTENT);
    txtMoney = VexFramework::FindPart<engine::Label>(*this, MONEY);
    txtScore = VexFramework::FindPart<engine::Label>(*this, SCORE);
    getCashAnim = VexFramework::FindPart<engine::SkeletonGraphic>(*this, CASH_ANIM);
    _empty = VexFramework::FindPart<engine::Label>(*this, EMPTY);
    // Hidden until StartProc knows whether there are rows, so that the notice does not show before
    // they are built.
    if (engine::Label* empty = _empty.Get()) empty->GetGameObject()->SetActive(false);
    const engine::Ref<RedPacketBorderUI> self(this);
    BindCloseButton(*this, CLOSE);
    Bind(*this, RECORDS, [self] {
        if (RedPacketBorderUI* screen = self.Get()) screen->OnRedPacketRecord();
    });
    Bind(*this, RULES, [self] {
        if (RedPacketBorderUI* screen = self.Get()) screen->OnClickRuleBtn();
    });
}

// The order matters: the layout takes the list's length from packetItems, so all rows must exist
// before it. _started then lets OnEnableProc repeat the notice on later showings, while the first
// one gets it from here. A missing manager counts as no tiers.
void RedPacketBorderUI::StartProc() {
    const RedPackManager* redPacks = RedPackManager::Instance();
    const size_t count = redPacks ? redPacks->configs.size() : 0;
    for (size_t i = 0; i < count; ++i) AddItem(static_cast<int32_t>(i));
    LayOutRows();
    _started = true;
    ShowNoTiers();
}

void RedPacketBorderUI::ShowNoTiers() {
    const bool none = packetItems.empty();
    if (engine::Label* empty = _empty.Get()) empty->GetGameObject()->SetActive(none);
    if (none)
        if (VexFramework::GameTips* tips = VexFramework::GameTips::Instance()) tips->PopTips(NO_TIERS_TOAST);
}

// The index is the tier's position in configs and is handed to the row through Inits. Without the
// template or the list's content no row is added, and if that leaves packetItems empty,
// ShowNoTiers reports it as missing tiers.
void RedPacketBorderUI::AddItem(int32_t index) {
    const RedPacketItem* original = packetItem.Get();
    engine::RectTransform* parent = content.Get();
    if (!original || !parent) return;
    RedPacketItem* row = engine::Instantiate(original, parent);
    engine::GameObject* object = row->GetGameObject();
    object->SetName("Item" + std::to_string(index));
    // A clone's position and scale are set explicitly, so nothing the template carries there
    // affects the row; LayOutRows gives it its place afterwards.
    object->GetTransform()->SetLocalPosition({0, 0, 0});
    object->GetTransform()->SetLocalScale(engine::Vec3::One());
    object->SetActive(true);
    packetItems.emplace_back(row);
    row->Inits(index);
}

// Length and places go by the index in packetItems, so a row that no longer exists leaves its slot
// empty and the others do not move up.
void RedPacketBorderUI::LayOutRows() {
    engine::RectTransform* parent = content.Get();
    if (!parent) return;
    // Rows stack from the top of the list; a list longer than the screen scrolls.
    VexFramework::SetListLength(*parent, packetItems.size(), ROW_STEP);
    for (size_t i = 0; i < packetItems.size(); ++i)
        if (RedPacketItem* row = packetItems[i].Get())
            if (auto* rect = dynamic_cast<engine::RectTransform*>(row->GetTransform()))
                VexFramework::PlaceListRow(*parent, *rect, i, ROW_STEP);
}

void RedPacketBorderUI::OnEnableProc() {
    const engine::Ref<RedPacketBorderUI> self(this);
    // Dropping the earlier token first keeps a single subscription, so one login is not handled
    // twice. The token is 0 while there is none.
    VexFramework::PlatformManager::loginEvent.Unsubscribe(_loginToken);
    _loginToken = VexFramework::PlatformManager::loginEvent.Subscribe([self](const std::string& openId) {
        if (RedPacketBorderUI* screen = self.Get()) screen->OnLogin(openId);
    });
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    const int32_t score = profile ? profile->data.totalScore : 0;
    if (engine::Label* label = txtScore.Get()) label->SetText(std::to_string(score));
    RqServerHelper::UploadUserData(RqServerHelper::kTotalScore, score, false);
    // Shows the balance at once instead of waiting for the first tick of the event registered
    // below.
    RefreshCash();
    if (VexFramework::UpdateManager* ticks = VexFramework::UpdateManager::Instance())
        ticks->AddEvent({engine::Ref<engine::Object>(this), REFRESH_CASH, [self] {
                             if (RedPacketBorderUI* screen = self.Get()) screen->RefreshCash();
                         }});
    // The screen may have been closed while the animation was still visible; a new showing begins
    // without it.
    if (engine::SkeletonGraphic* anim = getCashAnim.Get()) anim->GetGameObject()->SetActive(false);
    if (AdManager* ads = AdManager::Instance()) ads->ShowOptimizedInter(INTERSTITIAL);
    // The first showing waits for the rows (StartProc).
    if (_started) ShowNoTiers();
}

void RedPacketBorderUI::OnDisableProc() {
    VexFramework::PlatformManager::loginEvent.Unsubscribe(_loginToken);
    _loginToken = 0;
    if (VexFramework::UpdateManager* ticks = VexFramework::UpdateManager::Instance())
        ticks->RemoveEvent({engine::Ref<engine::Object>(this), REFRESH_CASH, nullptr});
}

// Runs at each showing and on each tick of the registered event, so a balance changed while the
// screen is open appears without a call from the code that changed it. Without a profile the
// amount shown is that of 0 fen.
void RedPacketBorderUI::RefreshCash() {
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    if (engine::Label* money = txtMoney.Get())
        money->SetText(RedPacketItem::Yuan(profile ? profile->data.totalCash : 0));
}

void RedPacketBorderUI::OnLogin(const std::string& openId) {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    // A failed login brings no id: keep the one there is.
    if (!profile || openId.empty()) return;
    // Stored before the bind and the row refreshes, so that whatever they read from the profile is
    // already the new id.
    profile->data.openId = openId;
    RqServerHelper::BindWechat();
    for (const engine::Ref<RedPacketItem>& ref : packetItems)
        if (RedPacketItem* row = ref.Get()) {
            row->RefreshButton();
            row->RefreshStatus();
        }
}

void RedPacketBorderUI::OnRedPacketRecord() {
    SoundManager::Play(SoundType::btn);
    if (VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance())
        dialogs->ShowDialog<RedPacketRecord>();
}

void RedPacketBorderUI::OnClickRuleBtn() {
    SoundManager::Play(SoundType::btn);
    if (VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance())
        dialogs->ShowDialog<RedPacketRule>();
}

// Plays the animation once and hides it after CASH_ANIM_SECONDS. The earlier hide routine is
// stopped first: with a second call 1.0 s after the first, the old one would hide the new
// animation after only 0.2 s, whereas now it stays until 2.2 s.
void RedPacketBorderUI::ShowGetCashAnim() {
    engine::SkeletonGraphic* anim = getCashAnim.Get();
    if (!anim) return;
    anim->GetGameObject()->SetActive(true);
    // Last among its siblings, it is drawn over them.
    anim->GetTransform()->SetAsLastSibling();
    anim->SetAnimation(0, "animation", false);
    StopRoutine(_cashAnim);
    _cashAnim = StartRoutine(HideCashAnim());
}

engine::Routine RedPacketBorderUI::HideCashAnim() {
    co_await engine::Wait(CASH_ANIM_SECONDS);
    // The reference is fetched again after the wait, because the graphic may have been destroyed
    // meanwhile.
    if (engine::SkeletonGraphic* anim = getCashAnim.Get()) anim->GetGameObject()->SetActive(false);
}
