// The launch in the real scenes: where the launcher sends a player, the login scene's WeChat login
// and start button, the drag-habit dialog, and the settings' switches and test actions.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "app/launch_scenes.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/ui/rich_text_label.h"
#include "framework/dialog_manager.h"
#include "framework/game_tips.h"
#include "framework/tip_text.h"
#include "game/course_manager.h"
#include "game/game_manager.h"
#include "game/habit_choose.h"
#include "game/main_ui_manager.h"
#include "game/setting_border_ui.h"
#include "puzzle/block_group.h"
#include "puzzle/game_field.h"
#include "puzzle/game_save_data_manager.h"
#include "player/user_game_data_manager.h"
#include "services/platform_manager.h"
#include "services/sound_manager.h"
#include "tests/support/shown_toast.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Each test starts after a real launch on its own run, so the scene it finds depends on the stored
// profile: with no login it is the login scene, which the WeChat test relies on. Tests that need
// the game scene put an openId into the profile and call Relaunch again.
class LaunchTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        unsetenv("ENGINE_ASSETS");  // the game's own assets
        Relaunch();
    }
    // A new run on the same data folder, from the launcher, until the next scene has been built.
    void Relaunch() {
        // Starting a new run also ends the one before, whose quit writes its profile. That is how
        // a value set through Profile() reaches the next launch.
        StartRuntime();
        // A static outlives the run. Without the reset, the 1 left by a pressed start button would
        // still stand at the next launch.
        GameManager::curStageId = 0;
        game_app::RegisterScenes();
        _runtime->runtime->LoadFirstScene();
        Frames(3);
    }
    std::string Scene() { return Engine().scenes.ActiveSceneName(); }
    // Fetch this again after a Relaunch: the manager belongs to one run, so a kept reference would
    // point into the old one.
    UserGameData& Profile() { return UserGameDataManager::Instance()->data; }
    // The profile as the save file holds it now.
    engine::Json Stored() { return Store().Load("UserGameData").value_or(engine::Json::object()); }
    // Null when the login scene is not the one loaded, so callers assert on it before use.
    MainUIManager* Login() {
        engine::GameObject* object = engine::GameObject::Find("Login/MainUIManager");
        return object ? object->GetComponent<MainUIManager>() : nullptr;
    }
    static std::string Toast() { return testsupport::ShownToast(); }
    template <class T>
    T* Show() {
        T* dialog = VexFramework::DialogManager::Instance()->ShowDialog<T>();
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    engine::AudioSource* Music() { return SoundManager::Instance()->MusicSource(); }
};

TEST_F(LaunchTest, TheLauncherSendsAStoredLoginIntoTheGameAndEveryoneElseToTheLogin) {
    struct Case {
        const char* name;
        // An empty string is not the same as none: it stores a profile whose login is blank. Both
        // have to end in the login scene.
        std::optional<std::string> openId;  // none: no profile stored at all
        const char* scene;
    };
    const Case cases[] = {
        {"no profile", std::nullopt, "Login"},
        {"an empty login", "", "Login"},
        {"a stored login", "oBPstored_login_for_launch_01", "Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What this run's quit leaves in the save file.
        if (c.openId)
            Profile().openId = *c.openId;
        else
            UserGameDataManager::ClearAll();
        Relaunch();
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(GameManager::curStageId, 0) << "the launcher sets no entry mode";
    }
}

// One player's path from a failed login to the next launch; each step builds on the state the step
// before left.
TEST_F(LaunchTest, TheWeChatLoginBindsAtOnceAndTheStartButtonRunsTheTutorial) {
    ASSERT_EQ(Scene(), "Login");
    MainUIManager* login = Login();
    ASSERT_NE(login, nullptr);

    // A login that fails brings no id: nothing is stored and the button stays.
    VexFramework::PlatformManager::loginEvent.Raise("");
    EXPECT_EQ(Toast(), MainUIManager::LOGIN_FAILED_TOAST);
    EXPECT_TRUE(Profile().openId.empty());
    EXPECT_TRUE(login->btnWeiXin->ActiveSelf());

    login->WeiXinLogin();  // off a device the login answers at once
    EXPECT_EQ(Profile().openId, VexFramework::PlatformManager::TEST_OPEN_ID);
    // Read from the file while the run is still going, so the quit's own save cannot be what put
    // the id there.
    EXPECT_EQ(Stored().value("openId", std::string()), VexFramework::PlatformManager::TEST_OPEN_ID)
        << "written at once";
    EXPECT_EQ(Toast(), MainUIManager::BOUND_TOAST);
    EXPECT_FALSE(login->btnWeiXin->ActiveSelf());
    EXPECT_EQ(Scene(), "Login") << "the player still presses start";

    login->GameStart();
    Frames(3);
    ASSERT_EQ(Scene(), "Game");
    // Relaunch set this to 0, so the 1 comes from GameStart and selects the tutorial.
    EXPECT_EQ(GameManager::curStageId, 1);
    GameField* field = GameField::inst.Get();
    ASSERT_NE(field, nullptr);
    ASSERT_FALSE(field->_cubeGroups.empty());
    EXPECT_EQ(field->_cubeGroups[0]->Data.id, CourseManager::FIRST_PIECE) << "the tutorial's first board";

    Relaunch();
    EXPECT_EQ(Scene(), "Game") << "from the next launch on, straight into the game";
}

TEST_F(LaunchTest, TheHabitDialogMarksTheStoredChoiceAFrameLaterAndWritesAChoiceAtOnce) {
    Profile().openId = "oBPstored_login_for_launch_01";
    Relaunch();
    ASSERT_EQ(Scene(), "Game");
    HabitChoose* habit = Show<HabitChoose>();
    EXPECT_EQ(habit->Selected(), -1) << "both unselected as it opens";
    EXPECT_TRUE(habit->btnClose->ActiveSelf());
    Frames(1);
    EXPECT_EQ(habit->Selected(), HabitChoose::OFFSET) << "a new profile drags with the offset";

    habit->Regular();
    EXPECT_EQ(Profile().operationHabit, HabitChoose::REGULAR);
    // The fallback -1 stands for no choice, so a missing key cannot pass as a stored one.
    EXPECT_EQ(Stored().value("operationHabit", -1), HabitChoose::REGULAR) << "written at once";
    Frames(60);
    EXPECT_FALSE(habit->GetGameObject()->ActiveSelf()) << "the choice closes the dialog";

    // The result is dropped and the pointer from the first Show is read below, so the test counts
    // on the dialog object being shown again, not replaced.
    Show<HabitChoose>();
    Frames(1);
    EXPECT_EQ(habit->Selected(), HabitChoose::REGULAR);
}

TEST_F(LaunchTest, MusicSwitchedOffIsMutedAtOnceAndStaysMutedAfterARelaunch) {
    Profile().openId = "oBPstored_login_for_launch_01";
    Relaunch();
    SettingBorderUI* settings = Show<SettingBorderUI>();
    ASSERT_NE(Music(), nullptr);
    EXPECT_FALSE(Music()->Mute());
    EXPECT_EQ(settings->txtMusic->Text(), SettingBorderUI::ON);
    EXPECT_TRUE(settings->btmTest->ActiveSelf()) << "the test actions show off a phone";

    settings->OnMusic();
    EXPECT_TRUE(Music()->Mute());
    EXPECT_FALSE(Profile().isMusicOn);
    EXPECT_EQ(settings->txtMusic->Text(), SettingBorderUI::OFF);
    EXPECT_FALSE(settings->musicOn->ActiveSelf());
    EXPECT_FALSE(SoundManager::Instance()->SoundSource()->Mute()) << "sound effects are a switch of their own";

    // The quit stores isMusicOn as false, and the new run has to apply it without the settings
    // dialog being opened.
    Relaunch();
    ASSERT_EQ(Scene(), "Game");
    EXPECT_TRUE(Music()->Mute()) << "music starts muted";
    // The dialog of the earlier run went with it, so the pointer is taken anew.
    settings = Show<SettingBorderUI>();
    EXPECT_EQ(settings->txtMusic->Text(), SettingBorderUI::OFF);
    // A second press turns the music back on, which shows that the switch also works from a state
    // that was loaded as off.
    settings->OnMusic();
    EXPECT_FALSE(Music()->Mute());
}

TEST_F(LaunchTest, ClearingTheDataDropsOnlyTheProfileAtQuit) {
    Profile().openId = "oBPstored_login_for_launch_01";
    Relaunch();
    ASSERT_EQ(Scene(), "Game");
    // A marker in the other save object. It is set in memory alone, so the quit must still write
    // this object while it leaves out the cleared profile.
    GameSaveDataManager::Instance()->data.totalCrush = 7;
    SettingBorderUI* settings = Show<SettingBorderUI>();
    const int32_t items = Profile().refreshItemCount;
    settings->TestAddItem();
    EXPECT_EQ(Profile().refreshItemCount, items + SettingBorderUI::TEST_ITEMS);

    settings->TestClearData();
    // The request is checked before Relaunch ends the run. If that quit wrote the profile from
    // memory back, its openId would lead to the game scene and not to the login.
    EXPECT_TRUE(_runtime->runtime->QuitRequested());
    Relaunch();
    EXPECT_EQ(Scene(), "Login") << "a fresh profile has no login";
    EXPECT_EQ(GameSaveDataManager::Instance()->data.totalCrush, 7) << "the saved game is kept";
}

}  // namespace
