#pragma once
// The withdrawal rules: the general paragraphs come with the template; the tier lines are written
// from the tiers the server sent when the card opens.

#include <string>
#include <vector>

#include "framework/dialog_base.h"

class RedPacketRule : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(RedPacketRule)

    static constexpr const char* TIERS = "Card/Tiers";
    static constexpr const char* CLOSE = "Card/Close";
    static constexpr const char* OK = "Card/Ok";
    static constexpr int MAX_TIER_LINES = 8;

    void AwakeProc() override;
    void OnEnableProc() override;

    // One line per tier: its amount and its limits.
    static std::vector<std::string> TierLines();
};
