#include "framework/harness_state.h"

#include "engine/app/harness.h"
#include "framework/game_tips.h"
#include "framework/tip_text.h"
#include "engine/core/json.h"

namespace VexFramework {

void RegisterHarnessState() {
    engine::Harness::AddStateProvider([](engine::Json& state) {
        state["toast"] = nullptr;
        // Only look: asking for the instance here would build the toast layer.
        GameTips* tips = GameTips::inst.Get();
        TipText* tip = tips ? tips->Tip() : nullptr;
        if (tip && tip->GetGameObject()->ActiveInHierarchy() && tip->tipText) state["toast"] = tip->tipText->Text();
    });
}

}  // namespace VexFramework
