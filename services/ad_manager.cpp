/*
 * Turns the game's advertisement requests into plug-in calls and the plug-in's messages into state
 * changes, events and listener calls. ReceiveMessage picks the handler by name. A rewarded video
 * goes from Idle to Requested in ShowVideo, to Playing in OnAdShow, to Rewarded in OnAdShowEnd and
 * back to Idle in OnAdClose; a failed load also ends a request. A video start, end or close that
 * does not fit the state returns early, so the listener does not hear of it either.
 */
#include "services/ad_manager.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/storage/settings.h"
#include "services/ad_mask.h"
#include "services/ad_type.h"
#include "services/android_helper.h"
#include "services/constant_setting.h"

namespace {

// Puts the static members back, so that subscribers or a replaced clock do not carry over from an
// earlier run.
const engine::StaticState::AtStart<AdManager> reset([] {
    AdManager::videoStartEvent.Clear();
    AdManager::videoCloseEvent.Clear();
    AdManager::localNow = VexFramework::DateTime::LocalNow;
});

bool IsVideo(std::string_view type) { return type == AdType::Video; }
// The types that get the invisible mask while they are up. VideoInterstitial is not one of them,
// though it does clear the hot splash flag in OnAdShow.
bool IsInterstitialLike(std::string_view type) { return type == AdType::Native || type == AdType::Interstitial; }

void HideMask() {
    if (AdMask* mask = AdMask::Instance()) mask->Hide();
}

}  // namespace

const char* AdManager::VideoStateName(VideoState state) {
    switch (state) {
        case VideoState::Idle: return "idle";
        case VideoState::Requested: return "requested";
        case VideoState::Playing: return "playing";
        case VideoState::Rewarded: return "rewarded";
    }
    return "idle";
}

std::string AdManager::ANDROID_CLASS() { return VexFramework::ConstantSetting::Instance()->ANDROID_CLASS_ADMANAGER; }

void AdManager::Initialize() {
    if (AdManager* manager = Instance()) manager->Init();
}

bool AdManager::IsVideoReady() {
    // Counts as ready without a plug-in, so that ShowVideo gets as far as granting the reward at
    // once.
    if (!VexFramework::AndroidHelper::HasPlugin()) return true;
    return VexFramework::AndroidHelper::CallAndroidStatic<bool>(ANDROID_CLASS(), "IsVideoReady");
}

bool AdManager::IsBannerReady() {
    return VexFramework::AndroidHelper::CallAndroidStatic<bool>(ANDROID_CLASS(), "IsBannerReady");
}

void AdManager::ShowVideo(std::string_view situation, std::function<void()> callback) {
    if (!IsVideoReady()) return;
    if (_videoState == VideoState::Requested || _videoState == VideoState::Playing) {
        // The mask holds every touch while a video is on its way, so this is a second request of
        // our own: the video in progress keeps its reward.
        engine::Log::Warning("ads: a video is already on its way; " + std::string(situation) + " waits");
        return;
    }
    // Stored ahead of both paths, since OnVideoFinished runs it in either case. It is not cleared
    // afterwards: on the plug-in's path the state check in OnAdShowEnd is what keeps it from
    // running twice.
    _videoCallback = std::move(callback);
    if (!VexFramework::AndroidHelper::HasPlugin()) {
        // This path leaves the video state alone, shows no mask and raises no videoStartEvent;
        // only the callback and videoCloseEvent follow.
        OnVideoFinished();
        return;
    }
    // Set before the plug-in is called, so that an answer arriving during the call already finds
    // the request; OnAdShow ignores a start in any other state.
    _videoState = VideoState::Requested;
    if (AdMask* mask = AdMask::Instance()) mask->Show();
    CallPlugin("ShowVideo", situation);
}

void AdManager::ShowBanner(bool isTop) {
    // The flag marks a banner as requested, not as seen. A second call is dropped even with
    // another isTop, so moving the banner takes a HideBanner first.
    if (_isBannerShowing) return;
    _isBannerShowing = true;
    VexFramework::AndroidHelper::CallAndroidStatic(ANDROID_CLASS(), "ShowBanner", {isTop});
}

void AdManager::HideBanner() {
    _isBannerShowing = false;
    CallPlugin("HideBanner");
}

void AdManager::ShowOptimizedInter(std::string_view situation) { CallPlugin("ShowOptimizedInter", situation); }

void AdManager::ShowInterstitial(std::string_view situation) { CallPlugin("ShowInterstitial", situation); }

void AdManager::ShowNative(std::string_view situation) { CallPlugin("ShowNative", situation); }

void AdManager::ShowInterstitial(double dt, std::string_view situation) {
    StartRoutine(ShowLater(dt, "ShowInterstitial", std::string(situation)));
}

void AdManager::ShowNative(double dt, std::string_view situation) {
    StartRoutine(ShowLater(dt, "ShowNative", std::string(situation)));
}

// Takes its strings by value: the routine's frame keeps them through the wait, while a view could
// outlive the caller's text.
engine::Routine AdManager::ShowLater(double dt, std::string method, std::string situation) {
    co_await engine::WaitRealtime(dt);
    CallPlugin(method, situation);
}

void AdManager::ShowSplash() { CallPlugin("ShowSplash"); }

void AdManager::ShowHotSplash() { CallPlugin("ShowHotSplash"); }

void AdManager::LoadVideo() { CallPlugin("LoadVideo"); }

void AdManager::ShowVideoInterstitial() { CallPlugin("ShowVideoInterstitial"); }

void AdManager::OnVideoStart() { videoStartEvent.Raise(); }

void AdManager::OnVideoFinished() {
    // The callback comes first, so subscribers to videoCloseEvent find the reward already given.
    if (_videoCallback) _videoCallback();
    videoCloseEvent.Raise();
}

void AdManager::OnAdLoadStart(std::string_view type) {
    if (_adListener) _adListener->OnAdLoadStart(type);
}

void AdManager::OnAdLoadSuccess(std::string_view type) {
    if (_adListener) _adListener->OnAdLoadSuccess(type);
}

void AdManager::OnAdLoadFailed(std::string_view type) {
    if (IsVideo(type)) {
        // Only our own request's failure takes the mask down; the plug-in also reports failed
        // preloads while nothing waits.
        if (_videoState == VideoState::Requested) {
            _videoState = VideoState::Idle;
            HideMask();
        }
    }
    if (_adListener) _adListener->OnAdLoadFailed(type);
}

void AdManager::OnAdShow(std::string_view type) {
    // Keeps the hot splash from following one of these advertisements: the flag stays down until
    // the next return to the foreground raises it. This comes before the state check, so even an
    // ignored video start clears it.
    if (IsVideo(type) || type == AdType::Interstitial || type == AdType::VideoInterstitial) _isHotSplashValid = false;
    if (IsVideo(type)) {
        if (_videoState != VideoState::Requested) {
            engine::Log::Warning(std::string("ads: a video started without a request (") + VideoStateName(_videoState) +
                                 "); ignored");
            return;
        }
        _videoState = VideoState::Playing;
        // The mask goes before the event, so that subscribers run with the game's clock already
        // restored.
        HideMask();
        OnVideoStart();
    }
    if (IsInterstitialLike(type))
        if (AdMask* mask = AdMask::Instance()) mask->ShowEmpty();
    if (_adListener) _adListener->OnAdShow(type);
}

void AdManager::OnAdShowEnd(std::string_view type) {
    if (IsVideo(type)) {
        if (_videoState != VideoState::Playing) {
            engine::Log::Warning(std::string("ads: a video end ") +
                                 (_videoState == VideoState::Rewarded ? "came twice" : "came without its start") +
                                 "; no reward");
            return;
        }
        // Moved on before the callback runs: an end reported again then fails the check above, and
        // a new request made inside the callback does not have its Requested state overwritten.
        _videoState = VideoState::Rewarded;
        _isHotSplashValid = false;
        OnVideoFinished();
    }
    if (_adListener) _adListener->OnAdShowEnd(type);
}

void AdManager::OnAdClose(std::string_view type) {
    if (IsVideo(type)) {
        if (_videoState == VideoState::Idle) {
            engine::Log::Warning("ads: a video closed that was not showing; ignored");
            return;
        }
        // Closed before it ever showed: the mask would otherwise hold the game for good.
        if (_videoState == VideoState::Requested) HideMask();
        // Coming from Playing, the video was closed before its end: the callback has not run, and
        // an end arriving later finds Idle and pays nothing.
        _videoState = VideoState::Idle;
        videoCloseEvent.Raise();
    }
    if (IsInterstitialLike(type)) HideMask();
    // The banner is gone, so the next request may bring one back.
    if (type == AdType::Banner) _isBannerShowing = false;
    if (_adListener) _adListener->OnAdClose(type);
}

void AdManager::OnAdClick(std::string_view type) {
    _isHotSplashValid = false;
    // A click lifts the invisible mask without waiting for the close message.
    if (IsInterstitialLike(type)) HideMask();
    if (_adListener) _adListener->OnAdClick(type);
}

bool AdManager::ReceiveMessage(std::string_view method, std::string_view argument) {
    using Handler = void (AdManager::*)(std::string_view);
    static constexpr struct {
        std::string_view method;
        Handler handler;
    } MESSAGES[] = {
        {"OnAdLoadStart", &AdManager::OnAdLoadStart}, {"OnAdLoadSuccess", &AdManager::OnAdLoadSuccess},
        {"OnAdLoadFailed", &AdManager::OnAdLoadFailed}, {"OnAdShow", &AdManager::OnAdShow},
        {"OnAdShowEnd", &AdManager::OnAdShowEnd}, {"OnAdClose", &AdManager::OnAdClose},
        {"OnAdClick", &AdManager::OnAdClick},
    };
    for (const auto& message : MESSAGES) {
        if (message.method != method) continue;
        // An unknown type still returns true, because the method was recognised and the message is
        // used up; false is kept for methods missing from the table.
        if (!AdType::IsKnown(argument)) {
            engine::Log::Warning("ads: " + std::string(method) + " with an unknown type '" + std::string(argument) +
                                 "'; ignored");
            return true;
        }
        (this->*message.handler)(argument);
        return true;
    }
    return false;
}

void AdManager::OnApplicationPause(bool paused) {
    if (!engine::Runtime::Current()) return;  // no stored settings without a runtime
    engine::Settings& prefs = engine::Application::Prefs();
    if (paused) {
        prefs.SetString(kPauseTime, localNow().ToString());
        return;
    }
    const VexFramework::DateTime now = localNow();
    // A missing or unreadable time falls back to now, so it counts as no real absence and shows no
    // splash.
    const std::optional<VexFramework::DateTime> stored =
        VexFramework::DateTime::Parse(prefs.GetString(kPauseTime, now.ToString()));
    const VexFramework::DateTime pausedAt = stored.value_or(now);
    // Leaving at 12:00:00 and returning at 12:00:10 gives 10 and shows the splash; 12:00:09 does
    // not. A device clock set back gives a negative span, which shows nothing.
    if (_isHotSplashValid && now.TotalSeconds() - pausedAt.TotalSeconds() >= HOT_SPLASH_SECONDS) ShowHotSplash();
    // Raised only after the check. The flag starts false, so the first return just arms the splash
    // for later ones.
    _isHotSplashValid = true;
}

void AdManager::CallPlugin(std::string_view method, std::string_view situation) {
    VexFramework::AndroidHelper::CallAndroidStatic(ANDROID_CLASS(), method, {std::string(situation)});
}

void AdManager::CallPlugin(std::string_view method) {
    VexFramework::AndroidHelper::CallAndroidStatic(ANDROID_CLASS(), method);
}
