#pragma once
// Where a window was and how big: kept in the stored settings at quit and given back at the next
// start, when it still makes sense on the screens there are now.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WindowGeometry {
    static constexpr int MIN_WIDTH = 180;
    static constexpr int MIN_HEIGHT = 320;
    static constexpr int MAX_SIDE = 16384;
    // How much of the window must lie on some screen to count as visible there.
    static constexpr int MIN_VISIBLE = 100;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // "x y width height"; none for anything else, or for sizes out of range.
    static std::optional<WindowGeometry> Parse(std::string_view text);
    std::string Format() const;
    // At least MIN_VISIBLE pixels of it, each way, lie on one of the screens (x, y, w, h each).
    bool VisibleOn(const std::vector<WindowGeometry>& screens) const;

    bool operator==(const WindowGeometry&) const = default;
};

}  // namespace engine
