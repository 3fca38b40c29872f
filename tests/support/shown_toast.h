#pragma once
// The toast on screen now, or "" when none shows.

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "framework/game_tips.h"
#include "framework/tip_text.h"

namespace testsupport {

inline std::string ShownToast() {
    VexFramework::GameTips* tips = VexFramework::GameTips::inst.Get();
    VexFramework::TipText* tip = tips ? tips->Tip() : nullptr;
    if (!tip || !tip->GetGameObject()->ActiveInHierarchy() || !tip->tipText) return "";
    return tip->tipText->Text();
}

}  // namespace testsupport
