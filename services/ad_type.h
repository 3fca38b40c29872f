/*
 * Names the advertisement kinds as text constants, so a message can carry its kind as a string,
 * and checks text against them.
 */
#pragma once
// The type every advertisement message carries.

#include <string_view>

struct AdType {
    static constexpr const char* Banner = "Banner";
    static constexpr const char* Interstitial = "Interstitial";
    static constexpr const char* VideoInterstitial = "VideoInterstitial";
    static constexpr const char* Video = "Video";  // the rewarded video
    static constexpr const char* Splash = "Splash";
    static constexpr const char* Native = "Native";

    // The comparison is by exact text: "Video" is known, "video" and an empty type are not.
    static bool IsKnown(std::string_view type) {
        return type == Banner || type == Interstitial || type == VideoInterstitial || type == Video ||
               type == Splash || type == Native;
    }
};
