#pragma once
// The game's side of the advertisements: requests become calls of the platform's advertisement
// plug-in. Off a device there is no plug-in; each request is written to the debug log instead.

#include <string>
#include <string_view>

#include "framework/scene_singleton.h"

class AdManager : public VexFramework::SceneSingleton<AdManager> {
public:
    ENGINE_COMPONENT(AdManager)

    void ShowOptimizedInter(std::string_view situation = "");
    void ShowBanner(bool isTop = false);
    void HideBanner();

    bool IsBannerShowing() const { return _isBannerShowing; }
    // Requests made so far (what the plug-in was asked for), for the log and the harness.
    int RequestCount() const { return _requests; }
    const std::string& LastRequest() const { return _lastRequest; }

private:
    void CallPlugin(std::string_view method, std::string_view argument);
    bool _isBannerShowing = false;
    int _requests = 0;
    std::string _lastRequest;
};
