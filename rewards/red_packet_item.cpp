/*
 * Draws one withdrawal tier as a row and carries out the press that withdraws it. Inits copies the
 * tier at an index out of RedPackManager; until a copy has succeeded, both refreshes return at
 * once and GetCash gets no further than its click sound. While enabled, the row keeps two events
 * in UpdateManager: RefreshButton chooses between the buttons and the stamp, and RefreshStatus
 * does the same and then redraws progress and captions. RefreshButton leaves its verdict in
 * isCanTake, which GetCash reads later. The withdrawn marks live in the player's profile, so
 * GetCash sets the mark there before it refreshes the buttons.
 */
#include "rewards/red_packet_item.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "framework/dialog_manager.h"
#include "framework/game_tips.h"
#include "framework/update_manager.h"
#include "framework/template_parts.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "rewards/red_packet_border_ui.h"
#include "services/platform_manager.h"
#include "services/rq_server_helper.h"
#include "services/sound_manager.h"

namespace {

// OnEnable and OnDisable must use the same two names, since a removal entry carries only the owner
// and the name.
constexpr const char* REFRESH_BUTTON = "RefreshButton";
constexpr const char* REFRESH_STATUS = "RefreshStatus";

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (T* p = part.Get()) p->GetGameObject()->SetActive(shown);
}

// Reads the part's own active flag; a part that is absent counts as hidden.
template <class T>
bool Shown(const engine::Ref<T>& part) {
    const T* p = part.Get();
    return p && p->GetGameObject()->ActiveSelf();
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

// Without a profile the tier counts as not withdrawn.
bool Withdrawn(int32_t index) {
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    return profile && profile->GetWithdrawRecord(index);
}

void Toast(std::string text) {
    if (text.empty()) return;
    if (VexFramework::GameTips* tips = VexFramework::GameTips::Instance()) tips->PopTips(std::move(text));
}

}  // namespace

// Works in percent and starts from full, so a tier that needs no further videos skips the
// division. With need 10, k is 3: have 1 gives 16.7 and "17%", have 3 gives 50, have 5 gives 50 +
// 2/7 * 50 = 64.3 and "64%".
RedPacketItem::Progress RedPacketItem::VideoProgress(int64_t have, int64_t need, bool withdrawn) {
    double p = 100;
    if (have < need) {
        // Two segments: the first 30 % of the videos fill half the bar, the rest the other half.
        const auto k = static_cast<int64_t>(static_cast<double>(need) * 0.3);
        // Catching zero here also covers small tiers: for need 3, k is 0, so a have of 1 goes to
        // the last branch and k is never a divisor while it is 0.
        if (have <= 0)
            p = 0;
        else if (have <= k)
            p = static_cast<double>(have) / static_cast<double>(k) * 50;
        else
            p = 50 + static_cast<double>(have - k) / static_cast<double>(need - k) * 50;
    }
    if (p <= 0) return {0, "0%"};
    Progress progress;
    progress.bar = static_cast<float>(std::min(p / 100, 1.0));
    // The withdrawn flag changes the text only; the bar keeps the length worked out from the
    // videos.
    progress.text = p < 100 && !withdrawn ? std::to_string(std::lround(p)) + "%" : "100%";
    return progress;
}

// The sign is printed apart from the digits because the whole part alone would lose it: -5 has a
// whole part of 0 and comes out as "-0.05".
std::string RedPacketItem::Yuan(int64_t fen) {
    const int64_t magnitude = fen < 0 ? -fen : fen;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", fen < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
    return text;
}

// The first visible part wins, in the order get, gray, done; "none" means that all three are
// hidden or absent.
std::string RedPacketItem::ButtonShown() const {
    if (Shown(btnGet)) return "get";
    if (Shown(btnGray)) return "gray";
    if (Shown(imgIsGet)) return "done";
    return "none";
}

void RedPacketItem::Awake() {
    btnGet = VexFramework::FindPart<engine::Button>(*this, GET);
    btnGray = VexFramework::FindPart<engine::Button>(*this, GRAY);
    adSlider = VexFramework::FindPart<engine::Slider>(*this, BAR);
    txtPercent = VexFramework::FindPart<engine::Label>(*this, PERCENT);
    txtCount = VexFramework::FindPart<engine::Label>(*this, COUNT);
    txtLimits = VexFramework::FindPart<engine::Label>(*this, LIMITS);
    txtFirstCaption = VexFramework::FindPart<engine::Label>(*this, FIRST_CAPTION);
    txtSecondCaption = VexFramework::FindPart<engine::Label>(*this, SECOND_CAPTION);
    imgIsGet = VexFramework::FindPart<engine::Image>(*this, IS_GET);
    imgIsGetSlider = VexFramework::FindPart<engine::Image>(*this, BAR_FULL);
    // The grey button answers too: it tells which limit is short.
    BindButton(btnGet);
    BindButton(btnGray);
}

// The listener holds a Ref, not the bare pointer, and looks the row up at each press, doing
// nothing if it is gone. Both buttons lead to GetCash, which decides by the limits and not by
// which button was pressed.
void RedPacketItem::BindButton(const engine::Ref<engine::Button>& button) {
    const engine::Ref<RedPacketItem> self(this);
    if (engine::Button* b = button.Get())
        b->AddListener([self] {
            if (RedPacketItem* row = self.Get()) row->GetCash();
        });
}

// A row that already has an index reads its tier again at every showing, so it picks up a list
// that changed while it was hidden. A new row has id -1 and stays blank until Inits is called.
void RedPacketItem::OnEnable() {
    if (id >= 0) Inits(id);
    VexFramework::UpdateManager* ticks = VexFramework::UpdateManager::Instance();
    if (!ticks) return;
    const engine::Ref<RedPacketItem> self(this);
    ticks->AddEvent({engine::Ref<engine::Object>(this), REFRESH_BUTTON, [self] {
                         if (RedPacketItem* row = self.Get()) row->RefreshButton();
                     }});
    ticks->AddEvent({engine::Ref<engine::Object>(this), REFRESH_STATUS, [self] {
                         if (RedPacketItem* row = self.Get()) row->RefreshStatus();
                     }});
}

void RedPacketItem::OnDisable() {
    if (VexFramework::UpdateManager* ticks = VexFramework::UpdateManager::Instance()) {
        // Owner and name match the entry added in OnEnable; no callback is needed to take it out.
        ticks->RemoveEvent({engine::Ref<engine::Object>(this), REFRESH_BUTTON, nullptr});
        ticks->RemoveEvent({engine::Ref<engine::Object>(this), REFRESH_STATUS, nullptr});
    }
}

// The index is stored even when no tier exists for it, so the next OnEnable tries again. It is
// tested for being negative before the cast to size_t, which would turn -1 into a huge number.
void RedPacketItem::Inits(int32_t index) {
    const RedPackManager* redPacks = RedPackManager::Instance();
    id = index;
    // A tier list that has shrunk since the row was made keeps the row's last tier.
    if (redPacks && index >= 0 && static_cast<size_t>(index) < redPacks->configs.size()) {
        withdrawConfig = redPacks->configs[static_cast<size_t>(index)];
        isInit = true;
    }
    RefreshStatus();
}

// Sets the state by the limits first and lets the withdrawn mark override it afterwards. The order
// matters: a withdrawn tier may still meet its limits, and its get button would otherwise stay
// visible beside the stamp.
void RedPacketItem::RefreshButton() {
    if (!isInit) return;
    const RedPackManager* redPacks = RedPackManager::Instance();
    isCanTake = redPacks && redPacks->GetCurRedPackStatus(withdrawConfig);
    SetShown(btnGet, isCanTake);
    SetShown(imgIsGetSlider, isCanTake);
    SetShown(btnGray, !isCanTake);
    const bool withdrawn = Withdrawn(id);
    // NOTE: the stamp goes again when the server's marks clear a refused tier.
    SetShown(imgIsGet, withdrawn);
    if (withdrawn) {
        SetShown(btnGet, false);
        SetShown(btnGray, false);
        SetShown(imgIsGetSlider, true);
    }
}

void RedPacketItem::RefreshStatus() {
    if (!isInit) return;
    RefreshButton();
    const RedPackManager* redPacks = RedPackManager::Instance();
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    // Video limits are running totals, so the row counts from the limit of the tier before. With
    // limits 10 and 30 and 20 videos watched, have is 10 and need is 20; k is 6, the bar stands at
    // 50 + 4/14 * 50 = 64 %, and the captions read 6/6 and 4/14.
    const int64_t prev = redPacks ? redPacks->GetWithdrawConfigVideoLimit(id - 1) : 0;
    const int64_t videos = profile ? profile->data.videoNum : 0;
    const int64_t have = videos - prev;
    const int64_t need = int64_t{withdrawConfig.videoNumLimit} - prev;
    const Progress progress = VideoProgress(have, need, Withdrawn(id));
    if (engine::Slider* bar = adSlider.Get()) bar->SetValue(progress.bar);
    SetText(txtPercent, progress.text);
    SetText(txtCount, Yuan(withdrawConfig.cash));

    // The captions under the two halves of the bar: the videos each segment counts.
    const int64_t k = static_cast<int64_t>(static_cast<double>(need) * 0.3);
    // Keeps each caption within its own segment: the second stays at 0 until the first is full,
    // and neither runs past its total.
    const auto clamp = [](int64_t v, int64_t hi) { return std::max<int64_t>(0, std::min(v, hi)); };
    // The tier asks for no more videos than the one before it, so there are no segments to count.
    if (need <= 0) {
        SetText(txtFirstCaption, "无需看视频");
        SetText(txtSecondCaption, "");
    } else {
        SetText(txtFirstCaption, "视频 " + std::to_string(clamp(have, k)) + "/" + std::to_string(k));
        SetText(txtSecondCaption,
                "视频 " + std::to_string(clamp(have - k, need - k)) + "/" + std::to_string(need - k));
    }
    SetText(txtLimits, "登录" + std::to_string(withdrawConfig.loginDayLimit) + "天 · 累计" +
                           std::to_string(withdrawConfig.totalScoreLimit) + "分");
}

// The checks run from the limits to the login to the tier's id, and each one that fails returns
// before anything is sent or marked.
void RedPacketItem::GetCash() {
    SoundManager::Play(SoundType::btn);
    RedPackManager* redPacks = RedPackManager::Instance();
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!isInit || !redPacks || !profile) return;
    // isCanTake dates from the last refresh, while the extra limits are asked for at the moment of
    // the press.
    if (!isCanTake || !redPacks->CheckExtraLimit(withdrawConfig)) {
        Toast(redPacks->GetLimitString(withdrawConfig));
        return;
    }
    if (profile->data.openId.empty()) {
        // The player presses again once the login has brought the OpenID.
        if (VexFramework::PlatformManager* platform = VexFramework::PlatformManager::Instance())
            platform->Login();
        return;
    }
    int32_t tier = 0;
    const std::string& key = withdrawConfig.id;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), tier);
    // Parsing must use up the whole id: "12a" yields 12 but stops at the "a", and is refused like
    // an empty or overflowing id.
    if (error != std::errc() || end != key.data() + key.size()) {
        engine::Log::Warning("RedPacketItem: the tier's id is no number: " + key);
        return;
    }
    // Counted from one, so the first row stores 1; the request itself carries the number parsed
    // from the tier's id, not the row's index.
    RedPackManager::curGetLv = id + 1;
    RqServerHelper::WithdrawCash(tier);
    // Marked as soon as the request is handed over, without waiting here for an answer. The mark
    // has to come before RefreshButton, which reads it to replace the button with the stamp.
    profile->MarkWithdrawn(id);
    RefreshButton();
    if (VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance())
        if (RedPacketBorderUI* screen = dialogs->ShowDialog<RedPacketBorderUI>()) screen->ShowGetCashAnim();
}
