/*
 * Fills and runs the settings dialog. AwakeProc finds the template's parts by path and wires the
 * buttons; OnEnableProc relies on those parts and fills them from the sound manager, the profile
 * and the platform. A press on a sound switch runs the other way: the visible mark is flipped, its
 * new state goes to the sound manager, and the profile is saved. Other buttons open further
 * screens, restart the game or change test data.
 */
#include "game/setting_border_ui.h"

#include <string>

#include "engine/app/application.h"
#include "engine/core/saturating.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "framework/dialog_manager.h"
#include "framework/template_parts.h"
#include "game/game_manager.h"
#include "game/game_ui_manager.h"
#include "game/habit_choose.h"
#include "player/user_game_data_manager.h"
#include "services/dialog_buttons.h"
#include "services/platform_manager.h"
#include "services/sound_manager.h"

namespace {

// Mark and caption are each optional, so a template with just one of them still shows the state.
void ShowSwitch(const engine::Ref<engine::GameObject>& mark, const engine::Ref<engine::RichTextLabel>& caption,
                bool on) {
    if (engine::GameObject* m = mark.Get()) m->SetActive(on);
    if (engine::RichTextLabel* c = caption.Get()) c->SetText(on ? SettingBorderUI::ON : SettingBorderUI::OFF);
}

// Flips a switch as the player sees it: the mark's visibility, and the caption ("开" becomes "关",
// anything else "开"). Gives the new visibility.
bool FlipSwitch(const engine::Ref<engine::GameObject>& mark, const engine::Ref<engine::RichTextLabel>& caption) {
    engine::GameObject* m = mark.Get();
    // The result comes from the mark alone, while the caption flips by its own text. They agree
    // because ShowSwitch set both from one value: a shown mark with "开" becomes a hidden mark with
    // "关", and the result is false.
    const bool on = !(m && m->ActiveSelf());
    if (m) m->SetActive(on);
    if (engine::RichTextLabel* c = caption.Get())
        c->SetText(c->Text() == SettingBorderUI::ON ? SettingBorderUI::OFF : SettingBorderUI::ON);
    return on;
}

// The profile is written at once: a switched setting survives a run that is killed.
void SaveProfile() {
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) profile->Save();
}

}  // namespace

std::string SettingBorderUI::PlayerIdText() {
    // A missing platform id and an empty one are treated alike; both fall through to the server's
    // id.
    std::string pid = VexFramework::PlatformManager::GetPid().value_or("");
    if (!pid.empty()) return pid;
    // Off a device there is no platform id: the game server's id is what support would ask for.
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    // A playerId of 0 counts as none, so it gives the dash, as does a missing profile.
    return profile && profile->data.playerId != 0 ? std::to_string(profile->data.playerId) : "—";
}

void SettingBorderUI::AwakeProc() {
    // MUSIC names the whole row and the switch parts hang below it, so the path looked up here is
    // "Card/Music/Switch/On". Renaming a node in the template means changing these strings too.
    musicOn = VexFramework::FindPartObject(*this, std::string(MUSIC) + "/Switch/On");
    voiceOn = VexFramework::FindPartObject(*this, std::string(VOICE) + "/Switch/On");
    txtMusic = VexFramework::FindPart<engine::RichTextLabel>(*this, std::string(MUSIC) + "/Switch/State");
    txtVoice = VexFramework::FindPart<engine::RichTextLabel>(*this, std::string(VOICE) + "/Switch/State");
    txtId = VexFramework::FindPart<engine::Label>(*this, ID);
    txtVersion = VexFramework::FindPart<engine::Label>(*this, VERSION);
    btmTest = VexFramework::FindPartObject(*this, TEST);

    const engine::Ref<SettingBorderUI> self(this);
    // Ties the button at `path` to a method of this dialog. The listener keeps a Ref and looks the
    // dialog up at the press, so a press after the dialog is gone does nothing. A path without a
    // button is skipped silently.
    auto bind = [this, self](const std::string& path, void (SettingBorderUI::*handler)()) {
        if (auto button = VexFramework::FindPart<engine::Button>(*this, path); button)
            button->AddListener([self, handler] {
                if (SettingBorderUI* dialog = self.Get()) (dialog->*handler)();
            });
    };
    bind(std::string(MUSIC) + "/Switch", &SettingBorderUI::OnMusic);
    bind(std::string(VOICE) + "/Switch", &SettingBorderUI::OnVoice);
    bind(HABIT, &SettingBorderUI::OnCursor);
    bind(RESTART, &SettingBorderUI::OnRestart);
    bind(USER_INFO, &SettingBorderUI::UserInfo);
    bind(PRIVATE_INFO, &SettingBorderUI::PrivateInfo);
    bind(std::string(TEST) + "/AddItem", &SettingBorderUI::TestAddItem);
    bind(std::string(TEST) + "/ClearData", &SettingBorderUI::TestClearData);
    BindCloseButton(*this, CLOSE);
}

void SettingBorderUI::OnEnableProc() {
    const SoundManager* sound = SoundManager::Instance();
    // Without a sound manager both switches show as on.
    ShowSwitch(musicOn, txtMusic, !sound || sound->IsTurnOnMusic());
    ShowSwitch(voiceOn, txtVoice, !sound || sound->IsTurnOnSound());
    if (engine::Label* id = txtId.Get()) id->SetText(PlayerIdText());
    if (engine::Label* version = txtVersion.Get())
        version->SetText(VexFramework::PlatformManager::GetVersionName().value_or(""));
    // Clears the listener at every enable, so one left from an earlier showing cannot run for this
    // one. A caller that wants a listener has to set it after the dialog has been enabled.
    SetCloseListener(nullptr);
    if (engine::GameObject* test = btmTest.Get()) test->SetActive(!VexFramework::PlatformManager::IsMobile());
}

void SettingBorderUI::OnMusic() {
    SoundManager::Play(SoundType::btn);
    // The flip comes first because its result, the state the player now sees, is what the sound
    // manager is given. The save comes last, after the manager has taken the new state.
    const bool on = FlipSwitch(musicOn, txtMusic);
    if (SoundManager* sound = SoundManager::Instance()) sound->SetIsTurnOnMusic(on);
    SaveProfile();
}

void SettingBorderUI::OnVoice() {
    // The click is requested before the setting changes, so it is played under the old one.
    SoundManager::Play(SoundType::btn);
    const bool on = FlipSwitch(voiceOn, txtVoice);
    if (SoundManager* sound = SoundManager::Instance()) sound->SetIsTurnOnSound(on);
    SaveProfile();
}

void SettingBorderUI::OnCursor() {
    SoundManager::Play(SoundType::btn);
    // The settings dialog is not closed here, unlike in OnRestart.
    if (VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance())
        dialogs->ShowDialog<HabitChoose>();
}

void SettingBorderUI::OnRestart() {
    SoundManager::Play(SoundType::btn);
    // With no game manager there is nothing to restart, and the press only closes the dialog.
    if (GameManager* game = GameManager::inst.Get()) game->Restart();
    Close();
}

void SettingBorderUI::UserInfo() { VexFramework::PlatformManager::ShowUserAgreement(); }

void SettingBorderUI::PrivateInfo() { VexFramework::PlatformManager::ShowPrivacyPolicy(); }

void SettingBorderUI::TestAddItem() {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    // A count of 3 becomes 5; the saturating sum keeps a very large count from wrapping to a
    // negative one. The HUD is refreshed afterwards so that it reads the new count.
    profile->SetRefreshItemCount(engine::SaturatingAdd(profile->RefreshItemCount(), TEST_ITEMS));
    if (GameUIManager* hud = GameUIManager::inst.Get()) hud->RefreshItem();
}

void SettingBorderUI::TestClearData() {
    // Only the profile is dropped at quit; the saved game and the red-pack record are saved as ever.
    UserGameDataManager::ClearAll();
    // Quitting comes after ClearAll, since the profile is dropped at quit.
    engine::Application::Quit();
}
