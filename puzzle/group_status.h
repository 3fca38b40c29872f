#pragma once
// The state of a piece and the look of its blocks: it fits (Enable), fits nowhere (Disable) or fits
// in exactly one place (OnlyOne); Bright is a look only. BlockGroup::GroupStatus names the same type.

#include <cstdint>
#include <string_view>

enum class GroupStatus : int32_t { Enable = 0, Disable = 1, OnlyOne = 2, Bright = 3 };

constexpr std::string_view GroupStatusName(GroupStatus status) {
    switch (status) {
        case GroupStatus::Enable: return "Enable";
        case GroupStatus::Disable: return "Disable";
        case GroupStatus::OnlyOne: return "OnlyOne";
        case GroupStatus::Bright: return "Bright";
    }
    return "unknown";
}
