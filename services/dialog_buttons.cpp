/*
 * Finds a dialog's close button and attaches a listener that plays the click sound, then closes
 * the dialog.
 */
#include "services/dialog_buttons.h"

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "framework/dialog_base.h"
#include "framework/template_parts.h"
#include "services/sound_manager.h"

void BindCloseButton(VexFramework::DialogBase& dialog, std::string_view path) {
    engine::Button* button = VexFramework::FindPart<engine::Button>(dialog, path).Get();
    if (!button) return;
    // The listener keeps a Ref and tests it at each click; once it yields null, a click does
    // nothing.
    const engine::Ref<VexFramework::DialogBase> self(&dialog);
    button->AddListener([self] {
        if (VexFramework::DialogBase* shown = self.Get()) {
            SoundManager::Play(SoundType::btn);
            shown->ClickClose();
        }
    });
}
