// The revival offer and the game-over dialog in the real game scene: the countdown, its time-out,
// a revival's payments and difficulty drop, a video that fails, the tier progress, and the HUD's
// cash counter lifted above the game-over dialog and put back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "common/game_session.h"
#include "engine/app/plugin_messages.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "framework/type_name.h"
#include "game/game_data_manager.h"
#include "game/game_ui_manager.h"
#include "player/red_envelope_config_service.h"
#include "player/user_game_data_manager.h"
#include "puzzle/block_group.h"
#include "puzzle/block_type_ctrl_service.h"
#include "puzzle/game_field.h"
#include "puzzle/game_save_data_manager.h"
#include "rewards/pass_border_ui.h"
#include "rewards/revival_border_ui.h"
#include "services/ad_mask.h"
#include "tests/support/recording_plugin.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Plays the end of a game in the loaded scene: CheckOver leads to the revival offer or the
// game-over dialog, and the tests follow the session's process, the save and the profile from
// there. Offer brings a game to the point where the revival dialog stands open, and Seconds turns
// time into frames at 60 a second. The save, the profile and the configuration are singletons
// shared with the scene, so values are set before the step that reads them. Dialog pointers can be
// null and are asserted before use.
class RewardDialogTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        BootOnGameAssets();
        game_app::RegisterGameScene();
        _runtime->runtime->LoadFirstScene();
        Frames(2);
        flow = GameDataManager::inst.Get();
        ASSERT_NE(flow, nullptr);
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }
    GameSaveData& Save() { return GameSaveDataManager::Instance()->data; }
    UserGameData& Profile() { return UserGameDataManager::Instance()->data; }
    template <class Dialog>
    Dialog* Shown() {
        // Only the object and its component are looked for here; whether the dialog is switched on
        // is left to the test to ask.
        engine::GameObject* object =
            engine::GameObject::Find("DialogManager/Canvas/" + VexFramework::ShortTypeName<Dialog>());
        return object ? object->GetComponent<Dialog>() : nullptr;
    }
    // A game past both thresholds with nothing left to place: the offer comes 1.5 s after the tip.
    RevivalBorderUI* Offer() {
        // Both values are set before CheckOver, which picks between the offer and the end of the
        // game by them.
        flow->duration = 100;
        Save().curScore = 300;
        flow->CheckOver(false);
        Seconds(1.5);
        Frames(1);
        return Shown<RevivalBorderUI>();
    }
    std::string Count(RevivalBorderUI* d) { return d->txtCountDown->Text(); }

    GameDataManager* flow = nullptr;
};

TEST_F(RewardDialogTest, TheOfferCountsDownFromFiveAndRunsOutIntoTheGameOverDialog) {
    RevivalBorderUI* offer = Offer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(GameSession::process, GameProcess::Revival);
    EXPECT_EQ(Count(offer), "5");
    EXPECT_NEAR(offer->imgCountDown->fillAmount, 0.99f, 1e-4f);
    EXPECT_FALSE(offer->btnClose->ActiveSelf());
    Seconds(1.5);
    EXPECT_TRUE(offer->btnClose->ActiveSelf()) << "the give-up control after 1.5 s";
    // 3.5 s are left and show as 4.
    EXPECT_EQ(Count(offer), "4");
    EXPECT_EQ(Shown<PassBorderUI>(), nullptr);

    // Together with the 1.5 s above this makes 5.1 s, just past the end of the countdown.
    Seconds(3.6);
    EXPECT_FALSE(offer->isRevival);
    EXPECT_EQ(GameSession::process, GameProcess::Over);
    PassBorderUI* over = Shown<PassBorderUI>();
    ASSERT_NE(over, nullptr) << "at once, without a second tip";
    // The offer is switched off, not destroyed, so the pointer can still be read here.
    EXPECT_FALSE(offer->GetGameObject()->ActiveSelf());
}

TEST_F(RewardDialogTest, ARevivalPaysHalfAnEnvelopeAndLowersTheDifficulty) {
    RedEnvelopeConfig& config = RedEnvelopeConfigService::Instance()->redEnvelopeConfig;
    // A zero balance replaces tier A but not tier C, so tier C has to be ruled out for the amount
    // to be certain.
    config.percentC = 0;
    // An odd amount on purpose, to show how the half is rounded: the upper bound is exclusive, 37
    // is drawn, and 37 / 2 pays 18.
    config.minB = 37;
    config.maxB = 38;  // a zero balance always draws tier B
    BlockTypeCtrlService::Instance()->BlockTypeConfig.Score = 800;
    Profile().totalCash = 0;
    Profile().videoNum = 4;
    Save().difficultScore = 1700;
    RevivalBorderUI* offer = Offer();
    ASSERT_NE(offer, nullptr);
    engine::PlatformPlugin::Install(nullptr);  // no plug-in: the video pays at once
    offer->Revival();
    Seconds(0.5);
    EXPECT_EQ(Profile().totalCash, 18);
    EXPECT_EQ(Profile().videoNum, 5);
    // This flag is what turns the second CheckOver below straight into the end of the game.
    EXPECT_TRUE(Save().isLoseOnce);
    EXPECT_EQ(Save().difficultScore, 2800);
    EXPECT_EQ(GameSession::process, GameProcess::Gameing);
    EXPECT_EQ(GameField::inst->_cubeGroups.size(), 3u) << "a fresh set of pieces";
    EXPECT_EQ(Shown<RevivalBorderUI>(), nullptr);
    EXPECT_EQ(Shown<PassBorderUI>(), nullptr);

    // One revival a game: the next time nothing fits, the game ends.
    flow->CheckOver(false);
    EXPECT_EQ(GameSession::process, GameProcess::Over);
}

TEST_F(RewardDialogTest, TheDifficultyDropsWithinItsCycle) {
    struct Case {
        int32_t before, cycle, after;
    };
    // Scores below the drop stop at 0 instead of turning negative, as with 300. A cycle of 0 is
    // accepted and leaves the plain drop: 1700 - 500 = 1200.
    for (const Case& c : {Case{1700, 800, 2800}, Case{300, 800, 0}, Case{800, 800, 1100}, Case{0, 800, 0},
                          Case{1700, 0, 1200}}) {
        SCOPED_TRACE(std::to_string(c.before) + " / " + std::to_string(c.cycle));
        EXPECT_EQ(RevivalBorderUI::LoweredDifficulty(c.before, c.cycle), c.after);
    }
}

TEST_F(RewardDialogTest, AVideoThatFailsLeavesTheOfferOpen) {
    testsupport::RecordingPlugin* plugin = testsupport::RecordingPlugin::Install();
    // A video that reports ready makes Revival wait for the plug-in. Without a plug-in it would
    // pay at once and there would be no failure to test.
    plugin->bools["IsVideoReady"] = true;
    RevivalBorderUI* offer = Offer();
    ASSERT_NE(offer, nullptr);
    offer->Revival();
    EXPECT_TRUE(AdMask::Instance()->IsDark());
    Seconds(1);
    EXPECT_EQ(Count(offer), "5") << "the mask holds the countdown";
    // The message goes the way the platform would send it and is handled by the next frame, hence
    // the single frame before the mask is checked.
    engine::PluginMessages::Post("AdManager", "OnAdLoadFailed", "Video");
    Frames(1);
    EXPECT_FALSE(AdMask::isMasking);
    // Only these 1.2 s count, leaving 3.8 s, shown as 4. Had the masked second counted too, 2.8 s
    // would be left and the text would be 3.
    Seconds(1.2);
    EXPECT_EQ(Count(offer), "4") << "counting on";
    EXPECT_TRUE(offer->GetGameObject()->ActiveSelf());
    EXPECT_EQ(GameSession::process, GameProcess::Revival);
}

TEST_F(RewardDialogTest, TierProgressInTwoSegments) {
    struct Case {
        float prev, limit, videos;
        const char* text;
        bool full;
    };
    // With a span of 10 the first three videos fill half the bar and the other seven the second
    // half: 2 / 3 * 50 = 33.3 and 50 + 2 / 7 * 50 = 64.3. Beyond the limit it stays at 100 %. In
    // the last case 4 videos lie below the tier's start of 10, and the negative progress shows as
    // 0 %.
    for (const Case& c : {Case{0, 10, 2, "33.3%", false}, Case{0, 10, 5, "64.3%", false}, Case{0, 10, 12, "100%", true},
                          Case{0, 3, 0, "0%", false}, Case{0, 3, 1, "66.7%", false}, Case{10, 20, 4, "0%", false}}) {
        SCOPED_TRACE(c.text);
        const PassBorderUI::Progress p = PassBorderUI::TierProgress(c.videos - c.prev, c.limit - c.prev);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.full, c.full);
    }
    // A hundred fen make a yuan, and zeros at the end are dropped along with a bare decimal point:
    // 30 gives 0.3 and 100 gives 1.
    for (const auto& [fen, text] : std::vector<std::pair<int32_t, std::string>>{{30, "0.3"}, {100, "1"}, {5, "0.05"}, {1234, "12.34"}})
        EXPECT_EQ(PassBorderUI::Yuan(fen), text);
}

TEST_F(RewardDialogTest, TheCashCounterRisesAboveTheGameOverDialogAndComesBack) {
    GameUIManager* hud = GameUIManager::inst.Get();
    engine::Transform* cash = hud->cash.Get();
    ASSERT_NE(cash, nullptr);
    // Both positions are kept because the counter changes its parent: the local one shows that it
    // returns to its place in the top bar, the world one that it looks the same on screen.
    const engine::Vec3 home = cash->LocalPosition();
    const engine::Vec3 onScreen = cash->Position();
    Save().curScore = 10;  // under the revival threshold: straight to the end
    flow->CheckOver(false);
    Seconds(1.6);
    PassBorderUI* over = Shown<PassBorderUI>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(cash->Parent(), over->GetTransform()->Parent()) << "drawn with the dialogs";
    // Later siblings are drawn over earlier ones, so as the last child the counter lies on top of
    // the dialog.
    EXPECT_EQ(cash->Parent()->Children().back(), cash);
    Seconds(1.2);
    EXPECT_EQ(over->txtScore->Text(), "10") << "counted up within a second";

    const int items = UserGameDataManager::Instance()->RefreshItemCount();
    hud->RefreshBlock();
    EXPECT_EQ(UserGameDataManager::Instance()->RefreshItemCount(), items) << "the refresh button is dead after the end";

    over->Restart();
    Seconds(0.5);
    // Restart has to hand the counter back to the top bar, or it would stay among the dialogs
    // during the next game.
    EXPECT_EQ(cash->Parent(), hud->topInfo.Get());
    EXPECT_EQ(cash->LocalPosition(), home);
    EXPECT_EQ(cash->Position(), onScreen);
    EXPECT_EQ(GameSession::process, GameProcess::Gameing);
    EXPECT_EQ(Save().curScore, 0) << "a fresh game";
}

}  // namespace
