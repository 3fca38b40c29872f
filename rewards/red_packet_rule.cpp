/*
 * Writes the withdrawal tiers into the labels of the rules card each time it opens. OnEnableProc
 * takes its text from TierLines, which reads the tiers RedPackManager holds at that moment, so
 * tiers that arrive later show at the next opening.
 */
#include "rewards/red_packet_rule.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "player/red_pack_manager.h"
#include "rewards/red_packet_item.h"
#include "services/dialog_buttons.h"
#include "services/sound_manager.h"

std::vector<std::string> RedPacketRule::TierLines() {
    std::vector<std::string> lines;
    const RedPackManager* redPacks = RedPackManager::Instance();
    if (!redPacks) return lines;
    for (const WithdrawConfig& tier : redPacks->configs) {
        // The video limit is given as the full total, whereas the tier's row counts from the tier
        // before.
        lines.push_back(RedPacketItem::Yuan(tier.cash) + "元：看" + std::to_string(tier.videoNumLimit) +
                        "个视频，登录" + std::to_string(tier.loginDayLimit) + "天，累计" +
                        std::to_string(tier.totalScoreLimit) + "分");
    }
    return lines;
}

void RedPacketRule::AwakeProc() {
    for (const char* path : {CLOSE, OK}) BindCloseButton(*this, path);
}

void RedPacketRule::OnEnableProc() {
    engine::Transform* tiers = GetTransform()->Find(TIERS);
    if (!tiers) return;
    std::vector<std::string> lines = TierLines();
    if (lines.empty()) lines.push_back("档位由服务器下发，联网后即可查看");
    // The template holds MAX_TIER_LINES labels, one per line.
    for (int i = 0; i < tiers->ChildCount(); ++i) {
        auto* label = tiers->GetChild(i)->GetGameObject()->GetComponent<engine::Label>();
        if (!label) continue;
        // With three lines and eight labels, labels 0 to 2 are filled and 3 to 7 hidden; lines
        // beyond the last label are not shown.
        const bool used = static_cast<size_t>(i) < lines.size();
        label->GetGameObject()->SetActive(used);
        if (used) label->SetText(lines[static_cast<size_t>(i)]);
    }
}
