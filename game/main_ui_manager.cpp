/*
 * Shows the login button and the agreement tick, and runs the login. A press asks the platform to
 * log in; the id comes back through the static loginEvent, which this component listens to from
 * OnEnable to OnDisable. A non-empty id goes into the profile, is saved, and only then follows the
 * bind call to the server. Both start methods set a static stage id and then load the game scene.
 */
#include "game/main_ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "framework/game_tips.h"
#include "game/game_manager.h"
#include "game/scene_index.h"
#include "player/user_game_data_manager.h"
#include "services/platform_manager.h"
#include "services/rq_server_helper.h"
#include "services/sound_manager.h"

namespace {

void Toast(const char* text) {
    if (VexFramework::GameTips* tips = VexFramework::GameTips::Instance()) tips->PopTips(text);
}

}  // namespace

void MainUIManager::Start() {
    // A player who has logged in before (and came here by the test entry's way) sees no login button.
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    // With no profile there is no stored id to read, so the button shows.
    if (engine::GameObject* button = btnWeiXin.Get()) button->SetActive(!profile || profile->data.openId.empty());
    ShowAgreement();
}

void MainUIManager::OnEnable() {
    const engine::Ref<MainUIManager> self(this);
    // The old token is given up first, so a second enable without a disable between them cannot
    // make one login run OnLogin twice.
    VexFramework::PlatformManager::loginEvent.Unsubscribe(_loginToken);
    // The handler holds a Ref instead of `this` and asks it again at each event; when the
    // component is gone, the login is ignored.
    _loginToken = VexFramework::PlatformManager::loginEvent.Subscribe([self](const std::string& id) {
        if (MainUIManager* scene = self.Get()) scene->OnLogin(id);
    });
}

void MainUIManager::OnDisable() {
    VexFramework::PlatformManager::loginEvent.Unsubscribe(_loginToken);
    _loginToken = 0;
}

void MainUIManager::Update() {
    if (engine::Input::BackPressed()) VexFramework::PlatformManager::OnBackPressed();
}

void MainUIManager::WeiXinLogin() {
    if (VexFramework::PlatformManager* platform = VexFramework::PlatformManager::Instance()) platform->Login();
    SoundManager::Play(SoundType::btn);
}

void MainUIManager::OnLogin(const std::string& id) {
    // A failed or cancelled login brings no id: nothing is bound, and the button stays.
    if (id.empty()) {
        engine::Log::Warning("login scene: the WeChat login brought no id");
        Toast(LOGIN_FAILED_TOAST);
        return;
    }
    UserGameDataManager* profile = UserGameDataManager::Instance();
    // Without a profile the id has nowhere to go: nothing is bound, no toast appears and the
    // button stays.
    if (!profile) return;
    profile->data.openId = id;
    // Written at once: the next launch goes straight into the game even if this run is killed.
    profile->Save();
    RqServerHelper::BindWechat();
    if (engine::GameObject* button = btnWeiXin.Get()) button->SetActive(false);
    Toast(BOUND_TOAST);
}

void MainUIManager::GameStart() {
    // Set before the load is queued. Being static, the id outlives this scene and tells the two
    // entries apart: 1 here, -1 in VideoTest.
    GameManager::curStageId = 1;
    SoundManager::Play(SoundType::btn);
    LoadScene(SceneIndex::Game);
}

void MainUIManager::VideoTest() {
    GameManager::curStageId = -1;
    LoadScene(SceneIndex::Game);
}

void MainUIManager::OnAgree() {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    // A toggle, so a second press takes the agreement back; the tick is then redrawn from the
    // profile's flag and not flipped by itself.
    profile->data.isAgreePrivacy = !profile->data.isAgreePrivacy;
    ShowAgreement();
}

void MainUIManager::ShowAgreement() {
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    if (engine::GameObject* mark = agreeMark.Get()) mark->SetActive(profile && profile->data.isAgreePrivacy);
}

void MainUIManager::OnUserInfo() { VexFramework::PlatformManager::ShowUserAgreement(); }

void MainUIManager::OnSecretInfo() { VexFramework::PlatformManager::ShowPrivacyPolicy(); }
