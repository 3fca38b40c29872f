// The stored place of the window: what is read back, and whether it is used on the screens there are.

#include "engine/render/window_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(WindowGeometryTest, ReadsBackWhatItWroteAndRefusesAnythingElse) {
    const WindowGeometry kept{-40, 25, 662, 1177};
    EXPECT_EQ(WindowGeometry::Parse(kept.Format()), kept);
    const char* const refused[] = {
        "",              "60 40 500",        "60 40 500 890 7", "60 40 500 890x", "a b c d",
        "60 40 100 890", "60 40 500 200",    "60 40 99999 890", "99999999999 40 500 890",
        "60 -99999 500 890",
    };
    for (const char* text : refused) EXPECT_EQ(WindowGeometry::Parse(text), std::nullopt) << "'" << text << "'";
}

TEST(WindowGeometryTest, IsUsedOnlyWhereEnoughOfItShowsOnAScreen) {
    const std::vector<WindowGeometry> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        WindowGeometry window;
        bool visible;
    };
    const Case cases[] = {
        {{100, 50, 500, 890}, true},
        {{1800, 100, 500, 890}, true},     // across both screens
        {{3150, 100, 500, 890}, false},    // 50 pixels of it on the right screen
        {{-450, 100, 500, 890}, false},    // off the left edge but for 50
        {{100, 1000, 500, 890}, false},    // under the bottom of the left screen
        {{5000, 5000, 500, 890}, false},   // a screen unplugged since
    };
    for (const Case& c : cases) EXPECT_EQ(c.window.VisibleOn(screens), c.visible) << c.window.Format();
    EXPECT_FALSE((WindowGeometry{100, 50, 500, 890}.VisibleOn({}))) << "no screens known";
}

}  // namespace
}  // namespace engine
