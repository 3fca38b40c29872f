/*
 * Sorts each advertisement callback by its type string and by its stage. Counting and reporting
 * wait for the end of a showing, while the cadence and the banner react to a close or a click.
 * Native advertisements and interstitials are treated as one kind throughout, and a type that
 * matches no branch has no effect.
 */
#include "game/ad_helper.h"

#include <memory>

#include "common/game_session.h"
#include "game/game_ui_manager.h"
#include "services/ad_manager.h"
#include "services/ad_type.h"
#include "services/interstitial_cadence.h"
#include "services/rq_server_helper.h"
#include "services/track_helper.h"

namespace {

bool IsInterstitialLike(std::string_view type) { return type == AdType::Native || type == AdType::Interstitial; }

// The board's cadence starts again, counted from now, when the player has just left an interstitial.
void RestartCadence() {
    if (!GameSession::IsGameing()) return;
    if (InterstitialCadence* cadence = InterstitialCadence::Instance()) cadence->ResetAD();
}

}  // namespace

void AdHelper::Initialize() {
    if (AdManager* ads = AdManager::Instance()) ads->SetListener(std::make_shared<AdHelper>());
}

void AdHelper::OnAdShowEnd(std::string_view type) {
    if (type == AdType::Video) {
        RqServerHelper::UploadVideoEvent();
        TrackHelper::RewardVideoTimes(1);
    } else if (IsInterstitialLike(type)) {
        TrackHelper::InterstitialTimes(1);
    } else if (type == AdType::Splash) {
        TrackHelper::SplashTimes(1);
    }
}

void AdHelper::OnAdClose(std::string_view type) {
    if (IsInterstitialLike(type)) RestartCadence();
    // Outside play, or without a HUD, a closed banner is not asked for again here.
    if (type == AdType::Banner && GameSession::IsGameing())
        if (GameUIManager* hud = GameUIManager::inst.Get()) hud->TryShowBanner();
}

void AdHelper::OnAdClick(std::string_view type) {
    // A click followed by a close restarts the cadence twice, so the later one counts.
    if (IsInterstitialLike(type)) RestartCadence();
}
