/*
 * Lets the player pick one of two control habits and keeps the choice as operationHabit in the
 * profile, where a negative value means none was made yet. AwakeProc finds the parts and wires the
 * buttons; OnEnableProc clears both options at each showing, and MarkStoredChoice marks the saved
 * one a frame later. A tap goes through Choose, which saves, informs a running tutorial and closes
 * the dialog.
 */
#include "game/habit_choose.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "framework/template_parts.h"
#include "game/course_manager.h"
#include "player/user_game_data_manager.h"
#include "services/dialog_buttons.h"
#include "services/sound_manager.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->ActiveSelf();
}

template <class F>
void Bind(const engine::Ref<engine::GameObject>& object, F onClick) {
    if (engine::GameObject* o = object.Get())
        if (auto* button = o->GetComponent<engine::Button>()) button->AddListener(std::move(onClick));
}

}  // namespace

void HabitChoose::AwakeProc() {
    auto part = [this](const char* option, const char* name) {
        return VexFramework::FindPartObject(*this, std::string(option) + name);
    };
    imgOffsetAct = part(OFFSET_OPTION, "Selected");
    imgRegularAct = part(REGULAR_OPTION, "Selected");
    btnOffset = part(OFFSET_OPTION, "Button");
    btnRegular = part(REGULAR_OPTION, "Button");
    txtOffset = part(OFFSET_OPTION, "Caption");
    txtRegular = part(REGULAR_OPTION, "Caption");
    btnClose = VexFramework::FindPartObject(*this, CLOSE);
    // The listeners hold a Ref instead of this, so one that fires after the dialog is gone does
    // nothing.
    const engine::Ref<HabitChoose> self(this);
    Bind(btnOffset, [self] {
        if (HabitChoose* dialog = self.Get()) dialog->Offset();
    });
    Bind(btnRegular, [self] {
        if (HabitChoose* dialog = self.Get()) dialog->Regular();
    });
    BindCloseButton(*this, CLOSE);
}

void HabitChoose::OnEnableProc() {
    SetOffsetSelected(false);
    SetRegularSelected(false);
    GetTransform()->SetAsLastSibling();
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    // Without a stored choice the close button stays hidden, so the player has to pick an option.
    SetShown(btnClose, profile && profile->data.operationHabit >= 0);
    StopRoutine(_mark);
    _mark = StartRoutine(MarkStoredChoice());
}

engine::Routine HabitChoose::MarkStoredChoice() {
    co_await engine::NextFrame();
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile || profile->data.operationHabit < 0) co_return;
    // Any stored value from 0 up other than OFFSET counts as regular.
    if (profile->data.operationHabit != OFFSET)
        SetRegularSelected(true);
    else
        SetOffsetSelected(true);
}

void HabitChoose::SetOffsetSelected(bool selected) {
    SetShown(imgOffsetAct, selected);
    SetShown(txtOffset, selected);
    // The button is hidden while its option is selected, so that option cannot be tapped again.
    SetShown(btnOffset, !selected);
}

void HabitChoose::SetRegularSelected(bool selected) {
    SetShown(imgRegularAct, selected);
    SetShown(txtRegular, selected);
    SetShown(btnRegular, !selected);
}

// Reads the answer off the marks, so it is -1 between OnEnableProc and the next frame even with a
// stored choice.
int32_t HabitChoose::Selected() const {
    if (Shown(imgOffsetAct)) return OFFSET;
    if (Shown(imgRegularAct)) return REGULAR;
    return -1;
}

void HabitChoose::Offset() { Choose(OFFSET); }

void HabitChoose::Regular() { Choose(REGULAR); }

void HabitChoose::Choose(int32_t habit) {
    SoundManager::Play(SoundType::btn);
    // A mark still waiting for its frame would select an option without clearing the other.
    StopRoutine(_mark);
    SetOffsetSelected(habit == OFFSET);
    SetRegularSelected(habit == REGULAR);
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) {
        // Stored before CheckCourse is called, so the tutorial can find the new habit in the
        // profile.
        profile->data.operationHabit = habit;
        profile->Save();
    }
    // A running tutorial points its finger for the new habit from now on.
    if (CourseManager* course = CourseManager::Instance(); course && course->IsOnCourse(CourseType::FirstPut))
        course->CheckCourse();
    Close();
}
