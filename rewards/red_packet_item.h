#pragma once
// One tier row of the withdrawal screen: the amount, the video progress in two segments (the first
// 30 % of the tier's videos fill the first half of the bar), the other limits, and the get button
// (greyed while the videos are short, a stamp once withdrawn). Refreshed once a second while shown.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "player/withdraw_config.h"

namespace engine {
class Button;
class Image;
class Label;
class Slider;
}  // namespace engine

class RedPacketItem : public engine::Component {
public:
    ENGINE_COMPONENT(RedPacketItem)

    // Parts of the row template, below the row's root.
    static constexpr const char* GET = "Get";
    static constexpr const char* GRAY = "Gray";
    static constexpr const char* BAR = "Bar";
    static constexpr const char* BAR_FULL = "Bar/Full";
    static constexpr const char* PERCENT = "Percent";
    static constexpr const char* COUNT = "Count";
    static constexpr const char* LIMITS = "Limits";
    static constexpr const char* FIRST_CAPTION = "FirstCaption";
    static constexpr const char* SECOND_CAPTION = "SecondCaption";
    static constexpr const char* IS_GET = "IsGet";

    int32_t id = -1;
    engine::Ref<engine::Button> btnGet;
    engine::Ref<engine::Button> btnGray;
    engine::Ref<engine::Slider> adSlider;
    engine::Ref<engine::Label> txtPercent;
    engine::Ref<engine::Label> txtCount;
    engine::Ref<engine::Label> txtLimits;
    engine::Ref<engine::Label> txtFirstCaption;
    engine::Ref<engine::Label> txtSecondCaption;
    bool isCanTake = false;
    bool isInit = false;
    // A copy: a tier list arriving meanwhile cannot leave it dangling.
    WithdrawConfig withdrawConfig;
    engine::Ref<engine::Image> imgIsGet;
    engine::Ref<engine::Image> imgIsGetSlider;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Inits(int32_t index);
    void RefreshButton();
    void RefreshStatus();
    void GetCash();

    // The video progress of `have` videos of `need` (both counted from the tier before).
    struct Progress {
        float bar = 0;
        std::string text;
    };
    static Progress VideoProgress(int64_t have, int64_t need, bool withdrawn);
    // Fen as yuan with two decimals: 30 → "0.30".
    static std::string Yuan(int64_t fen);
    // The one shown: "get", "gray" or "done" (for the harness and the tests).
    std::string ButtonShown() const;

private:
    void BindButton(const engine::Ref<engine::Button>& button);
};
