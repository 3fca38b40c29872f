#include "services/ad_manager.h"

#include "engine/app/application.h"
#include "engine/core/log.h"

void AdManager::ShowOptimizedInter(std::string_view situation) { CallPlugin("ShowOptimizedInter", situation); }

void AdManager::ShowBanner(bool isTop) {
    if (_isBannerShowing) return;
    _isBannerShowing = true;
    CallPlugin("ShowBanner", isTop ? "true" : "false");
}

void AdManager::HideBanner() {
    _isBannerShowing = false;
    CallPlugin("HideBanner", "");
}

void AdManager::CallPlugin(std::string_view method, std::string_view argument) {
    ++_requests;
    _lastRequest = std::string(method) + "(" + std::string(argument) + ")";
    // NOTE: the desktop has no advertisement plug-in; the request is only recorded.
    if (!engine::Application::IsMobilePlatform()) engine::Log::Info("ad: " + _lastRequest);
}
