#pragma once
// The withdrawal screen: the balance and the score at its top, one row per tier below (built once,
// from the tiers known when it first starts), and the buttons to the records and the rules. While
// it is open a WeChat login refreshes the rows, so that the player can withdraw at the next press.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/class_event.h"
#include "framework/dialog_base.h"

namespace engine {
class Button;
class Label;
class RectTransform;
class SkeletonGraphic;
}  // namespace engine

class RedPacketItem;

class RedPacketBorderUI : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(RedPacketBorderUI)

    // Parts of the template, below the dialog's root.
    static constexpr const char* ITEM = "ItemTemplate";
    static constexpr const char* CONTENT = "List/Content";  // the scrolling list's content
    static constexpr const char* MONEY = "Top/Balance/Money";
    static constexpr const char* SCORE = "Top/Score/Value";
    static constexpr const char* CASH_ANIM = "Top/CashAnim";
    static constexpr const char* CLOSE = "Top/Close";
    static constexpr const char* RECORDS = "Top/Records";
    static constexpr const char* RULES = "Top/Rules";
    static constexpr const char* EMPTY = "List/Empty";
    // The rows are made once a run; without tiers then there is nothing to withdraw until the next run.
    static constexpr const char* NO_TIERS_TOAST = "网络异常，提现档位未获取";

    static constexpr const char* INTERSTITIAL = "UI_Withdraw";
    static constexpr float ROW_STEP = 146;
    static constexpr double CASH_ANIM_SECONDS = 1.2;

    engine::Ref<RedPacketItem> packetItem;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Label> txtMoney;
    engine::Ref<engine::Label> txtScore;
    engine::Ref<engine::SkeletonGraphic> getCashAnim;
    std::vector<engine::Ref<RedPacketItem>> packetItems;

    void AwakeProc() override;
    void StartProc() override;
    void OnEnableProc() override;
    void OnDisableProc() override;

    void AddItem(int32_t index);
    void RefreshCash();
    void OnLogin(const std::string& openId);
    void OnRedPacketRecord();
    void OnClickRuleBtn();
    void ShowGetCashAnim();

private:
    void LayOutRows();
    // With no rows: the notice that the tiers are missing, and the toast.
    void ShowNoTiers();
    engine::Routine HideCashAnim();

    VexFramework::ClassEvent<std::string>::Token _loginToken = 0;
    engine::RoutineHandle _cashAnim;
    engine::Ref<engine::Label> _empty;
    bool _started = false;
};
