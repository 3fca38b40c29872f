/*
 * Lets the harness drive the advertisements and read back what they do. Ads checks a request
 * against a copy of the stage's settings, applies it, steps one frame and answers with AdState,
 * the same report that the state provider puts under "ad". Settings, skip and close go straight to
 * the desktop stage, while new cards are asked for through AdManager. The reward count ties the
 * two ends together: a callback passed to ShowVideo raises it and AdState reports it.
 */
#include "app/ad_harness.h"

#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "desktop/desktop_ad_stage.h"
#include "desktop/desktop_plugin.h"
#include "engine/app/harness.h"
#include "engine/core/json.h"
#include "engine/core/static_state.h"
#include "services/ad_manager.h"
#include "services/ad_mask.h"

namespace game_app {
namespace {
using engine::Harness;
using engine::Json;

// Rewards paid to the videos the harness asked for.
int harnessRewards = 0;
const engine::StaticState::AtStart<struct AdHarnessTag> reset([] { harnessRewards = 0; });

// Requests made as the game makes them: "video" (rewarded), "interstitial", "banner", "splash".
std::optional<std::string> Request(const std::string& what, const std::string& situation) {
    AdManager* ads = AdManager::Instance();
    if (!ads) return "no advertisement front end";
    // An empty situation becomes "None" for a video, while an interstitial is given the text as it
    // came.
    if (what == "video")
        ads->ShowVideo(situation.empty() ? "None" : situation, [] { ++harnessRewards; });
    else if (what == "interstitial")
        ads->ShowOptimizedInter(situation);
    else if (what == "banner")
        ads->ShowBanner(false);
    else if (what == "splash")
        ads->ShowHotSplash();
    else
        return "\"show\" is \"video\", \"interstitial\", \"banner\" or \"splash\"";
    return std::nullopt;
}

// Works through the mask, the front end and the desktop stage in turn. When the front end or the
// stage is absent its keys are left out, so a reader must tell a missing key from a null one:
// "showing" is null when a stage exists but names no card.
Json AdState() {
    Json ad;
    ad["rewards"] = harnessRewards;
    ad["masking"] = AdMask::isMasking;
    const AdMask* mask = AdMask::inst.Get();
    // Null while nothing is masked; "empty" covers both a mask that is not dark and masking
    // without a mask object.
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

// The checks of types and ranges come before the first change, so a request they refuse leaves the
// stage as it was. A refusal from Request comes later, when settings, skip and close have already
// been applied, and returns without stepping a frame.
Json Ads(Harness& harness, const Json& request) {
    DesktopPlugin* plugin = DesktopPlugin::Installed();
    DesktopAdStage* stage = plugin ? plugin->Stage() : nullptr;
    if (!stage) return Harness::MakeError("no desktop plug-in in this run");
    DesktopAdSettings settings = stage->settings;
    if (request.contains("video")) {
        const std::optional<std::string> video = Harness::TextMember(request, "video");
        // A text that starts with a digit is refused here and never reaches WithVideo. The cast
        // matters because isdigit is undefined for negative char values.
        std::optional<DesktopAdSettings> changed =
            video && !video->empty() && !std::isdigit(static_cast<unsigned char>((*video)[0]))
                ? DesktopAdSettings::WithVideo(settings, *video)
                : std::nullopt;
        if (!changed) return Harness::MakeError("\"video\" is \"ready\", \"not-ready\" or \"fail\"");
        settings = *changed;
    }
    // Pairs each key with the field it sets, so {"interstitial": 5} writes 5 to
    // interstitialSeconds and leaves videoSeconds alone.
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
    std::optional<std::string> show, situation;
    // The assignment inside the test separates two cases: an absent key leaves the optional empty
    // and asks for nothing, while a key that is present but yields no text is an error.
    if (request.contains("show") && !(show = Harness::TextMember(request, "show")))
        return Harness::MakeError("\"show\" is a text");
    if (request.contains("situation") && !(situation = Harness::TextMember(request, "situation")))
        return Harness::MakeError("\"situation\" is a text");
    stage->settings = settings;
    // Skip and close come before show, so one request can end the current card and ask for the
    // next.
    if (request.value("skip", false)) stage->Skip();
    if (request.value("close", false)) stage->Close();
    if (show)
        if (std::optional<std::string> refused = Request(*show, situation.value_or(""))) return Harness::MakeError(*refused);
    // The plug-in's answers reach the game on the next frame.
    harness.StepFrames(1);
    return Json{{"ad", AdState()}};
}

}  // namespace

// Both entries look up the front end and the plug-in when they run, so neither has to exist yet at
// registration.
void RegisterAdHarness() {
    Harness::RegisterCommand("ads", Ads);
    Harness::AddStateProvider([](Json& state) { state["ad"] = AdState(); });
}

}  // namespace game_app
