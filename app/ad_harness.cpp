#include "app/ad_harness.h"

#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "desktop/desktop_ad_stage.h"
#include "desktop/desktop_plugin.h"
#include "engine/app/harness.h"
#include "engine/core/json.h"
#include "services/ad_manager.h"
#include "services/ad_mask.h"

namespace game_app {
namespace {
using engine::Harness;
using engine::Json;

Json AdState() {
    Json ad;
    ad["masking"] = AdMask::isMasking;
    const AdMask* mask = AdMask::inst.Get();
    ad["mask"] = !AdMask::isMasking ? Json() : Json(mask && mask->IsDark() ? "dark" : "empty");
    if (const AdManager* ads = AdManager::inst.Get()) {
        ad["video"] = AdManager::VideoStateName(ads->Video());
        ad["bannerRequested"] = ads->IsBannerShowing();
        ad["hotSplashValid"] = ads->IsHotSplashValid();
    }
    DesktopPlugin* plugin = DesktopPlugin::Installed();
    const DesktopAdStage* stage = plugin ? plugin->Stage() : nullptr;
    if (!stage) return ad;
    ad["showing"] = stage->ShowingType().empty() ? Json() : Json(stage->ShowingType());
    ad["phase"] = DesktopAdStage::PhaseName(stage->CurrentPhase());
    ad["remaining"] = stage->Remaining();
    ad["situation"] = stage->Situation();
    ad["banner"] = stage->BannerShowing();
    const DesktopAdSettings& settings = stage->settings;
    ad["settings"] = {{"video", DesktopAdSettings::VideoName(settings.video)},
                      {"seconds", settings.videoSeconds},
                      {"interstitial", settings.interstitialSeconds}};
    return ad;
}

Json Ads(Harness& harness, const Json& request) {
    DesktopPlugin* plugin = DesktopPlugin::Installed();
    DesktopAdStage* stage = plugin ? plugin->Stage() : nullptr;
    if (!stage) return Harness::MakeError("no desktop plug-in in this run");
    DesktopAdSettings settings = stage->settings;
    if (request.contains("video")) {
        const std::optional<std::string> video = Harness::TextMember(request, "video");
        std::optional<DesktopAdSettings> changed =
            video && !video->empty() && !std::isdigit(static_cast<unsigned char>((*video)[0]))
                ? DesktopAdSettings::WithVideo(settings, *video)
                : std::nullopt;
        if (!changed) return Harness::MakeError("\"video\" is \"ready\", \"not-ready\" or \"fail\"");
        settings = *changed;
    }
    for (const auto& [key, member] : {std::pair{"seconds", &DesktopAdSettings::videoSeconds},
                                      std::pair{"interstitial", &DesktopAdSettings::interstitialSeconds}}) {
        if (!request.contains(key)) continue;
        const std::optional<double> seconds = Harness::NumberMember(request, key, DesktopAdSettings::MAX_SECONDS);
        if (!seconds || *seconds < 0)
            return Harness::MakeError(std::string("\"") + key + "\" is a number of seconds from 0 to 3600");
        settings.*member = *seconds;
    }
    for (const char* key : {"skip", "close"})
        if (request.contains(key) && !request[key].is_boolean())
            return Harness::MakeError(std::string("\"") + key + "\" is true or false");
    stage->settings = settings;
    if (request.value("skip", false)) stage->Skip();
    if (request.value("close", false)) stage->Close();
    // The plug-in's answers reach the game on the next frame.
    harness.StepFrames(1);
    return Json{{"ad", AdState()}};
}

}  // namespace

void RegisterAdHarness() {
    Harness::RegisterCommand("ads", Ads);
    Harness::AddStateProvider([](Json& state) { state["ad"] = AdState(); });
}

}  // namespace game_app
