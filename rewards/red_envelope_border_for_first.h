#pragma once
// The one-time 2.00 yuan gift at the end of the first tutorial: no video, no daily count. Its one
// button pays, uploads the balance at once, plays the reward effect and closes the dialog.

#include <cstdint>

#include "framework/dialog_base.h"

class RedEnvelopeBorderForFirst : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(RedEnvelopeBorderForFirst)

    static constexpr const char* CARD = "Card";
    static constexpr const char* GET_BUTTON = "Card/Get";
    static constexpr int32_t GIFT_CASH = 200;  // fen

    void AwakeProc() override;
    void OnEnableProc() override { _paid = false; }
    void Get();

private:
    bool _paid = false;  // a second tap during the closing animation pays nothing
};
