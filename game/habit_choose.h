#pragma once
// The drag-habit dialog: the offset drag (the piece floats above the finger) or the regular drag
// (the piece sits under it). Both options show unselected when it opens and the stored one is
// marked a frame later; a choice is written at once, closes the dialog and applies from the next
// drag.

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/dialog_base.h"

namespace engine {
class GameObject;
}

class HabitChoose : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(HabitChoose)

    static constexpr int32_t OFFSET = 0;
    static constexpr int32_t REGULAR = 1;
    // Parts of the template, below the dialog's root; each option holds Selected, Button, Caption.
    static constexpr const char* OFFSET_OPTION = "Card/Offset/";
    static constexpr const char* REGULAR_OPTION = "Card/Regular/";
    static constexpr const char* CLOSE = "Card/Close";

    // For each option: its selected look, its button (the unselected look) and its caption.
    engine::Ref<engine::GameObject> imgOffsetAct, imgRegularAct;
    engine::Ref<engine::GameObject> btnOffset, btnRegular;
    engine::Ref<engine::GameObject> txtOffset, txtRegular;
    engine::Ref<engine::GameObject> btnClose;

    void AwakeProc() override;
    void OnEnableProc() override;

    void Offset();
    void Regular();
    // Which option shows as selected: OFFSET, REGULAR, or -1 for none.
    int32_t Selected() const;

private:
    void SetOffsetSelected(bool selected);
    void SetRegularSelected(bool selected);
    void Choose(int32_t habit);
    engine::Routine MarkStoredChoice();

    engine::RoutineHandle _mark;
};
