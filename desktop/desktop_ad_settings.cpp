/*
 * Turns the text of a video setting into a changed copy of the settings, and names a behaviour in
 * the same words.
 */
#include "desktop/desktop_ad_settings.h"

#include <charconv>
#include <cmath>

std::optional<DesktopAdSettings> DesktopAdSettings::WithVideo(DesktopAdSettings base, std::string_view text) {
    if (text == "ready") {
        base.video = VideoBehaviour::Ready;
        return base;
    }
    if (text == "not-ready") {
        base.video = VideoBehaviour::NotReady;
        return base;
    }
    if (text == "fail") {
        base.video = VideoBehaviour::FailsToLoad;
        return base;
    }
    double seconds = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    // The whole text must be one number: "5s" stops before end and is refused, as are an empty
    // text, "nan", -1 and 3601. 0 passes: a video that ends as it starts.
    if (ec != std::errc() || ptr != end || !std::isfinite(seconds) || seconds < 0 || seconds > MAX_SECONDS)
        return std::nullopt;
    base.video = VideoBehaviour::Ready;
    base.videoSeconds = seconds;
    return base;
}

const char* DesktopAdSettings::VideoName(VideoBehaviour behaviour) {
    switch (behaviour) {
        case VideoBehaviour::Ready: return "ready";
        case VideoBehaviour::NotReady: return "not-ready";
        case VideoBehaviour::FailsToLoad: return "fail";
    }
    return "ready";
}
