/*
 * Adds a provider that writes the launch part of the harness's state answer. It looks the objects
 * up afresh on each request, since scenes and dialogs come and go, and leaves out the section of
 * an object it cannot find. The small helpers turn null references into plain values, so a partly
 * wired dialog can still be reported.
 */
#include "app/launch_harness.h"

#include "engine/app/harness.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "game/game_manager.h"
#include "game/habit_choose.h"
#include "game/main_ui_manager.h"
#include "game/setting_border_ui.h"
#include "services/sound_manager.h"

namespace game_app {
namespace {
using engine::Json;

// Gives null both when nothing is at the path and when the object there lacks a T, so callers need
// a single test.
template <class T>
T* Find(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

// Asks for activity in the whole hierarchy: a mark switched on inside a hidden dialog counts as
// not shown.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

// Works for plain and rich labels alike. A missing label gives an empty Json value, which can be
// told from a label without text.
template <class L>
Json Text(const engine::Ref<L>& label) {
    const L* l = label.Get();
    return l ? Json(l->Text()) : Json();
}

// A missing source gives an empty value instead of false, which would read as "not muted".
Json Muted(engine::AudioSource* source) { return source ? Json(source->Mute()) : Json(); }

}  // namespace

void RegisterLaunchHarness() {
    engine::Harness::AddStateProvider([](Json& state) {
        state["entry"] = GameManager::curStageId;
        if (const MainUIManager* login = Find<MainUIManager>("Login/MainUIManager"))
            state["login"] = {{"weiXinButton", Shown(login->btnWeiXin)}, {"agreed", Shown(login->agreeMark)}};
        // A missing "settings" key means the dialog was not found; "shown": false means it exists
        // but is inactive.
        if (const SettingBorderUI* settings = Find<SettingBorderUI>("DialogManager/Canvas/SettingBorderUI"))
            state["settings"] = {{"shown", settings->GetGameObject()->ActiveInHierarchy()},
                                 {"music", {{"on", Shown(settings->musicOn)}, {"caption", Text(settings->txtMusic)}}},
                                 {"voice", {{"on", Shown(settings->voiceOn)}, {"caption", Text(settings->txtVoice)}}},
                                 {"id", Text(settings->txtId)},
                                 {"version", Text(settings->txtVersion)},
                                 {"test", Shown(settings->btmTest)}};
        if (const HabitChoose* habit = Find<HabitChoose>("DialogManager/Canvas/HabitChoose"))
            state["habit"] = {{"shown", habit->GetGameObject()->ActiveInHierarchy()},
                              {"selected", habit->Selected()},
                              {"close", Shown(habit->btnClose)}};
        if (SoundManager* sound = SoundManager::inst.Get())
            state["audio"] = {{"musicMuted", Muted(sound->MusicSource())}, {"soundMuted", Muted(sound->SoundSource())}};
    });
}

}  // namespace game_app
