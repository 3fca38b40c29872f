#pragma once
// The game's side of the advertisements: requests become calls of the plug-in's advertisement
// class; the plug-in's messages come back to the scene object "AdManager", which does its own part
// (the loading mask, the reward of a watched video, the hot splash's readiness) and passes them on
// to the one listener. Without a plug-in a rewarded video is granted at once.
//
// A rewarded video pays once per request: the reward needs the request, then the start, then the
// end, and a second end (or an end without a start) is logged and dropped.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/plugin_messages.h"
#include "engine/core/routine.h"
#include "framework/class_event.h"
#include "framework/date_time.h"
#include "framework/scene_singleton.h"
#include "services/i_ad_listener.h"

class AdManager : public VexFramework::SceneSingleton<AdManager>, public IAdListener, public engine::MessageReceiver {
public:
    ENGINE_COMPONENT(AdManager)

    static inline VexFramework::ClassEvent<> videoStartEvent;
    static inline VexFramework::ClassEvent<> videoCloseEvent;
    static constexpr const char* kPauseTime = "pauseTime";
    // A return from the background after at least this long shows the hot splash.
    static constexpr int HOT_SPLASH_SECONDS = 10;
    // The device's local time (tests put in their own).
    static inline std::function<VexFramework::DateTime()> localNow = VexFramework::DateTime::LocalNow;

    // Where the rewarded video stands.
    enum class VideoState { Idle, Requested, Playing, Rewarded };

    // The plug-in's advertisement class, as the build's constants name it now.
    static std::string ANDROID_CLASS();
    // At start, before the first scene: the scene object made.
    static void Initialize();

    bool IsVideoReady();
    bool IsBannerReady();
    void SetListener(std::shared_ptr<IAdListener> listener) { _adListener = std::move(listener); }

    // Nothing when no video is ready (the callback never runs). Without a plug-in the callback runs
    // before this returns; with one, when the plug-in reports the video's end.
    void ShowVideo(std::string_view situation = "None", std::function<void()> callback = {});
    // Once until HideBanner or a close by the plug-in.
    void ShowBanner(bool isTop = false);
    void HideBanner();
    void ShowOptimizedInter(std::string_view situation = "");
    void ShowInterstitial(std::string_view situation = "");
    void ShowNative(std::string_view situation = "");
    // After `dt` seconds of real time (the game's time scale does not hold them back).
    void ShowInterstitial(double dt, std::string_view situation = "");
    void ShowNative(double dt, std::string_view situation = "");
    void ShowSplash();
    void ShowHotSplash();
    void LoadVideo();
    void ShowVideoInterstitial();
    void OnVideoStart();
    void OnVideoFinished();

    void OnAdLoadStart(std::string_view type) override;
    void OnAdLoadSuccess(std::string_view type) override;
    void OnAdLoadFailed(std::string_view type) override;
    void OnAdShow(std::string_view type) override;
    void OnAdShowEnd(std::string_view type) override;
    void OnAdClose(std::string_view type) override;
    void OnAdClick(std::string_view type) override;
    bool ReceiveMessage(std::string_view method, std::string_view argument) override;

    // Going to the background stores the moment; coming back after long enough shows the hot splash.
    void OnApplicationPause(bool paused) override;

    bool IsBannerShowing() const { return _isBannerShowing; }
    bool IsHotSplashValid() const { return _isHotSplashValid; }
    VideoState Video() const { return _videoState; }
    static const char* VideoStateName(VideoState state);

private:
    void CallPlugin(std::string_view method, std::string_view situation);
    void CallPlugin(std::string_view method);
    engine::Routine ShowLater(double dt, std::string method, std::string situation);

    std::shared_ptr<IAdListener> _adListener;
    std::function<void()> _videoCallback;
    bool _isHotSplashValid = false;
    bool _isBannerShowing = false;
    VideoState _videoState = VideoState::Idle;
};
