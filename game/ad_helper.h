#pragma once
// The game's reactions to the advertisements: a watched video is reported to the server and to
// analytics, a shown interstitial, native advertisement or splash to analytics; during play an
// interstitial's close or click restarts the board's cadence, and a closed banner is tried again.

#include "services/i_ad_listener.h"

class AdHelper : public IAdListener {
public:
    // At start, before the first scene: a new helper becomes the advertisement front end's listener.
    static void Initialize();

    void OnAdLoadStart(std::string_view) override {}
    void OnAdLoadSuccess(std::string_view) override {}
    void OnAdLoadFailed(std::string_view) override {}
    void OnAdShow(std::string_view) override {}
    void OnAdShowEnd(std::string_view type) override;
    void OnAdClose(std::string_view type) override;
    void OnAdClick(std::string_view type) override;
};
