#pragma once
// How the desktop plug-in's advertisements behave: whether a rewarded video is ready, fails to
// load or plays for so many seconds, and how long the other advertisements' cards stay. All in real seconds.

#include <optional>
#include <string>
#include <string_view>

struct DesktopAdSettings {
    enum class VideoBehaviour { Ready, NotReady, FailsToLoad };

    VideoBehaviour video = VideoBehaviour::Ready;
    double videoSeconds = 3;         // the video's length
    double loadSeconds = 0.5;        // from the request to the video's start (or its failure)
    double closeSeconds = 2;         // the finished card closes by itself after this
    double interstitialSeconds = 2;  // an interstitial's card; 0: none to show (it fails to load)
    double splashSeconds = 2;

    static constexpr double MAX_SECONDS = 3600;

    // "ready", "not-ready", "fail" or a length in seconds (a ready video of that length); nullopt
    // for anything else. Changes only the video's members of `base`.
    static std::optional<DesktopAdSettings> WithVideo(DesktopAdSettings base, std::string_view text);
    static const char* VideoName(VideoBehaviour behaviour);
};
