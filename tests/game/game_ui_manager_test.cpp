/*
 * Drives the in-game HUD through its own calls and checks what a player would see, such as texts,
 * shown objects and animations, along with the records behind it. The fixture builds the HUD on
 * the real assets and keeps hold of the profile and saved-game managers it works with. A test
 * usually fills those records, calls Inits so that the HUD takes them up, triggers an action and
 * runs frames while the routines move on. GameField::inst and GameManager::curStageId outlive the
 * objects of a test, so the tests that set them put them back at the end.
 */
#include "game/game_ui_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_hud.h"
#include "engine/animation/skeleton_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/game_tips.h"
#include "framework/pool_manager.h"
#include "framework/tip_text.h"
#include "game/game_manager.h"
#include "puzzle/game_save_data_manager.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"
#include "player/red_envelope_config_service.h"
#include "player/user_game_data_manager.h"
#include "tests/support/runtime_fixture.h"

namespace {
using engine::GameObject;
using engine::Transform;

// The HUD as the game scene builds it, under a main camera at the origin, with the real art (the
// tips and effects are skeleton assets whose completions drive the HUD).
class HudTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        BootOnGameAssets();
        GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        hud = BuildGameHud();
        profile = UserGameDataManager::Instance();
        save = GameSaveDataManager::Instance();
    }
    // Turns seconds into frames at 60 a second. Rounding keeps a fraction that binary cannot hold
    // exactly from costing a frame: 0.15 s is 9 frames.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }

    // Active objects of that name right under the HUD.
    int Shown(const std::string& name) const {
        int n = 0;
        for (Transform* child : hud->GetTransform()->Children())
            if (child->GetGameObject()->Name() == name && child->GetGameObject()->ActiveSelf()) ++n;
        return n;
    }
    // Counts hidden objects too, so a template is included: 2 means the template and one clone.
    int Named(const std::string& name) const {
        int n = 0;
        for (Transform* child : hud->GetTransform()->Children()) n += child->GetGameObject()->Name() == name;
        return n;
    }
    // One flag per tip, in child order. The tests rely on that order: Eliminate3 is at index 1 and
    // Over at index 4.
    std::vector<bool> TipsShown() const {
        std::vector<bool> shown;
        for (Transform* child : hud->eliminateTrans->Children())
            shown.push_back(child->GetGameObject()->ActiveSelf());
        return shown;
    }

    GameUIManager* hud = nullptr;
    UserGameDataManager* profile = nullptr;
    GameSaveDataManager* save = nullptr;
};

TEST_F(HudTest, CountUpStepsEveryFiftiethOfASecondInGameTime) {
    struct Case {
        int from, to;
        std::vector<std::string> shown;  // every value the label takes, in order
    };
    // 0.6 s at 0.05 s a step gives 12 steps. From 0 to 1000 each value is the exact share cut to a
    // whole number: 2 * 1000 / 12 = 166.7 shows as 166. With only 5 to climb it goes up by 1 and
    // ends early, and a target that is equal or lower writes nothing.
    const Case cases[] = {
        {0, 1000, {"83", "166", "250", "333", "416", "500", "583", "666", "750", "833", "916", "1000"}},
        {0, 5, {"1", "2", "3", "4", "5"}},
        {7, 7, {}},
        {9, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        auto* label = engine::RectTransform::Create("Count", hud->GetTransform())
                          ->GetGameObject()
                          ->AddComponent<engine::RichTextLabel>();
        // A text the count can never produce, which tells a label that was not written to from one
        // that shows a number.
        label->SetText("untouched");
        std::vector<std::string> shown;
        std::vector<int> frames;
        // Notes a value only when it differs from the last one noted, together with the frame in
        // which it was first seen.
        auto look = [&](int frame) {
            if (label->Text() == "untouched" || (!shown.empty() && shown.back() == label->Text())) return;
            shown.push_back(label->Text());
            frames.push_back(frame);
        };
        hud->StartRoutine(GameUIManager::NumAdd(label, c.from, c.to, 0.6f));
        // Looks before any frame has run, because the first value is written inside StartRoutine
        // itself.
        look(0);
        // The longest case writes its twelfth value at frame 33 (11 * 3); the frames after that
        // would reveal a value too many.
        for (int frame = 1; frame <= 60; ++frame) {
            Frames(1);
            look(frame);
        }
        EXPECT_EQ(shown, c.shown);
        // The first value at once, then one every 0.05 s (3 frames at 1/60).
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i], static_cast<int>(i) * 3);
        }
        if (c.shown.empty()) {
            EXPECT_EQ(label->Text(), "untouched");
        }
        engine::Destroy(label->GetGameObject());
        Frames(1);
    }
}

TEST_F(HudTest, CountUpEndsQuietlyWhenItsLabelGoes) {
    auto* label = engine::RectTransform::Create("Count", hud->GetTransform())
                      ->GetGameObject()
                      ->AddComponent<engine::RichTextLabel>();
    // Taken as the base instead of 0, since the HUD may have routines of its own running.
    const size_t before = hud->RoutineCount();
    hud->StartRoutine(GameUIManager::NumAdd(label, 0, 1000, 0.6f));
    // Stops in the middle of the count: the values of frames 0 and 3 are written and ten are still
    // to come.
    Frames(4);
    engine::Destroy(label->GetGameObject());
    // 12 more frames, by which further steps fall due on the missing label. An undisturbed count
    // would still be running at frame 16, so the count of routines falls back only if this one
    // gave up.
    Seconds(0.2);
    EXPECT_EQ(hud->RoutineCount(), before);
}

// All cases end at 120 points. A best of 130 stays, 110 is beaten with a burst, and a best of 0 is
// replaced without one, since a new profile had nothing to beat.
TEST_F(HudTest, BestScoreCountsAndCelebratesOnlyWhenBeaten) {
    struct Case {
        const char* name;
        int best;
        std::string bestShown;
        bool burst;
        bool flag;
    };
    // The burst's clone is made once per HUD, so the case that plays it comes last.
    const Case cases[] = {
        {"best not reached", 130, "130", false, false},
        {"first game of a new profile", 0, "120", false, true},
        {"best beaten", 110, "120", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->data.bestScore = c.best;
        // Also clears the flag that the case before may have left set in the saved game.
        save->ResetData();
        // The score before the gain: 102 and the 18 passed below make the 120 passed with it.
        save->data.curScore = 102;
        // Comes after the records are filled, so that the HUD starts from this case's numbers.
        hud->Inits();
        hud->SetCurScore(120, 18);
        Seconds(0.7);
        EXPECT_EQ(hud->curScore->Text(), "120");
        EXPECT_EQ(hud->topScore->Text(), c.bestShown);
        // The reference stays empty until a burst is first played, so it tells whether one has
        // been.
        EXPECT_EQ(static_cast<bool>(hud->refreshTopAnim), c.burst);
        EXPECT_EQ(hud->isShowTopScoreAnim, c.flag);
        EXPECT_EQ(save->data.isShowTopScoreAnim, c.flag);
    }

    // One burst per game: a second rise above the best neither clones nor replays it.
    Seconds(3);
    hud->SetCurScore(140, 20);
    Seconds(0.1);
    EXPECT_EQ(Named("RefreshTopAnimTemplate"), 2) << "the template and its one clone";
    EXPECT_FALSE(hud->refreshTopAnim->GetGameObject()->ActiveSelf());

    // The marker ended beside the best score, pulsing.
    engine::SkeletonGraphic* marker = hud->refreshTopNew.Get();
    Transform* home = hud->topScore->GetTransform()->Parent();
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(marker->GetTransform()->Parent(), home);
    const engine::Vec3 at = marker->GetTransform()->Position(),
                       want = home->Position() + GameUIManager::TOP_NEW_OFFSET;
    EXPECT_NEAR(at.x, want.x, 1e-3);
    EXPECT_NEAR(at.y, want.y, 1e-3);
    // The skeleton has a "start" and an "animation"; after more than 3 s the second is the one
    // that must be running.
    EXPECT_EQ(marker->CurrentAnimation(), "animation");
    EXPECT_TRUE(marker->IsPlaying());
}

TEST_F(HudTest, ScoreRunsOnlyOutsideTheScriptedMode) {
    // Set before Inits and SetCurScore, so that both already see the scripted mode. The score
    // label then stays at 0 although 50 points came in.
    GameManager::curStageId = -1;
    hud->Inits();
    hud->SetCurScore(50, 50);
    Seconds(0.7);
    EXPECT_EQ(hud->curScore->Text(), "0");
    GameManager::curStageId = 0;
}

TEST_F(HudTest, ScorePopUpFollowsTheClear) {
    GameObject* fieldObject = GameObject::Create("GameField");
    fieldObject->SetActive(false);  // only its clear state is read
    auto* field = fieldObject->AddComponent<GameField>();
    // The squares are added in id order because the list is indexed by id, nine to a row; the
    // marks below depend on it.
    for (int id = 0; id < GameField::SQUARE_COUNT; ++id)
        field->_squares.emplace_back(
            GameObject::Create("Square" + std::to_string(id), fieldObject->GetTransform())
                ->AddComponent<Square>());
    // The HUD is not handed a field, so this one is made known through the static pointer before
    // any pop-up is asked for.
    GameField::inst = field;
    field->putPos = {1, -1, 0};
    field->_blockCrushes.score = 12;

    struct Case {
        const char* name;
        std::vector<int> marked;
        bool column;
        bool shown;
    };
    // Marks in a column show the pop-up, and so does having no marks at all. In rows the number
    // decides: 1 and 4 marked squares show nothing, 5 and 9 do. The column's ids lie nine apart,
    // and 9 to 17 are the second row.
    const Case cases[] = {
        {"one column", {4, 13, 22, 31, 40, 49, 58, 67, 76}, true, true},
        {"nothing cleared", {}, false, true},
        {"one marked in a row", {30}, false, false},
        {"four marked in rows", {0, 1, 2, 3}, false, false},
        {"five marked in rows", {0, 1, 2, 3, 4}, false, true},
        {"a full row", {9, 10, 11, 12, 13, 14, 15, 16, 17}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the marks of the case before, which would otherwise add to this one's count.
        for (const auto& square : field->_squares) square->ResetCrushStatus();
        for (int id : c.marked) {
            field->_squares[id]->preNormalCrushCount = 1;
            field->_squares[id]->isColCrush = c.column;
        }
        // No frames run between the cases, so earlier pop-ups are still up and only the difference
        // counts.
        const int before = Shown("CrushScore");
        hud->ShowCrushScore(BlockColorType::green);
        ASSERT_EQ(Shown("CrushScore") - before, c.shown ? 1 : 0);
        if (!c.shown) continue;
        // The newest pop-up is the last child of the HUD, which is how it is told from the older
        // ones.
        const Transform* popup = hud->GetTransform()->GetChild(hud->GetTransform()->ChildCount() - 1);
        EXPECT_EQ(popup->GetGameObject()->GetComponent<engine::RichTextLabel>()->Text(), "+12");
        // Three world units above the placed piece.
        EXPECT_NEAR(popup->Position().x, 1, 1e-3);
        EXPECT_NEAR(popup->Position().y, 2, 1e-3);
    }
    // Each pop-up goes once its 1.8 s are over; the template stays hidden.
    Seconds(2);
    EXPECT_EQ(Shown("CrushScore"), 0);
    EXPECT_TRUE(hud->crushScore);
    // The next is one of those, back under the HUD with its own number, at full size where the piece fell.
    VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    const size_t parked = pool->PooledCount("CrushScore");
    EXPECT_GE(parked, 1u);
    field->_blockCrushes.score = 7;
    // A new place and a new score, so that anything left over from the pop-up's earlier use would
    // show.
    field->putPos = {-1, 0, 0};
    hud->ShowCrushScore(BlockColorType::green);
    EXPECT_EQ(pool->PooledCount("CrushScore"), parked - 1) << "taken from the pool, not made again";
    ASSERT_EQ(Shown("CrushScore"), 1);
    const Transform* again = hud->GetTransform()->GetChild(hud->GetTransform()->ChildCount() - 1);
    EXPECT_EQ(again->GetGameObject()->GetComponent<engine::RichTextLabel>()->Text(), "+7");
    EXPECT_NEAR(again->Position().x, -1, 1e-3);
    EXPECT_NEAR(again->Position().y, 3, 1e-3);
    EXPECT_NEAR(again->LocalScale().x, 1, 1e-3);
    // The field goes away with the test's scene, and the static pointer must not be left pointing
    // at it.
    GameField::inst = nullptr;
}

TEST_F(HudTest, TipsHideAfterTwoSecondsOrAtOnceOnNone) {
    const std::vector<bool> none(5, false);
    hud->SetShowTips(GameShowTipsType::Eliminate3);
    EXPECT_EQ(TipsShown(), (std::vector<bool>{false, true, false, false, false}));
    Seconds(0.5);
    // None hides the tip after only half a second, without waiting for its two seconds to end.
    hud->SetShowTips(GameShowTipsType::None);
    EXPECT_EQ(TipsShown(), none);

    hud->SetShowTips(GameShowTipsType::Eliminate2);
    Seconds(1.5);
    // A new tip takes over, with two seconds of its own.
    hud->SetShowTips(GameShowTipsType::Over);
    // Now 3.4 s after Eliminate2 was shown. Its own two seconds ended at 2.0 s, so a timer left
    // running from it would have hidden the new tip by now. Another 0.15 s takes Over to 2.05 s.
    Seconds(1.9);
    EXPECT_EQ(TipsShown(), (std::vector<bool>{false, false, false, false, true}));
    Seconds(0.15);
    EXPECT_EQ(TipsShown(), none);
}

TEST_F(HudTest, RefreshButtonSpendsAnItemOrSaysThereIsNone) {
    profile->SetRefreshItemCount(1);
    hud->Inits();
    EXPECT_EQ(hud->rotateItem->Text(), "1");
    // Goes through the button itself, so its connection to the HUD is tested along with the
    // spending.
    hud->refreshButton->GetGameObject()->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(profile->RefreshItemCount(), 0);
    EXPECT_EQ(save->data.refreshItem, 1);
    // Read from the store, not from the profile in memory, which would hold the new count even if
    // nothing had been saved.
    const std::optional<engine::Json> stored = Store().Load(UserGameDataManager::Key());
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["refreshItemCount"], 0) << "the spent item is saved at once";
    EXPECT_TRUE(hud->refreshImgAdd->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(hud->refreshLimitAnim->GetGameObject()->ActiveSelf()) << "refills are still left";

    // No items and no refills are left now, so a refresh can only answer with the tip, which says
    // that supplies were used too fast and are still on their way.
    profile->SetRefreshVideoLimit(0);
    hud->RefreshBlock();
    EXPECT_EQ(VexFramework::GameTips::Instance()->Tip()->tipText->Text(), "消耗太快了，物资还在运送中~");
    EXPECT_EQ(profile->RefreshItemCount(), 0);
    // Brings the button up to date with the records. The limit hint appears only now that both the
    // items and the refills are at 0.
    hud->RefreshItem();
    EXPECT_TRUE(hud->refreshLimitAnim->GetGameObject()->ActiveSelf());
}

TEST_F(HudTest, AVideoRefillsTwoItemsAndPlayTimeGivesBackARefill) {
    RedEnvelopeConfig& config = RedEnvelopeConfigService::Instance()->redEnvelopeConfig;
    // Fixed here so that the waiting times below can be worked out, whatever the configuration
    // holds.
    config.refreshLimitInterval = 90;
    config.refreshLimitMax = 5;
    profile->SetRefreshItemCount(0);
    profile->RefreshVideoLimit();  // today's value first: a write keeps the day it finds
    profile->SetRefreshVideoLimit(1);
    profile->data.videoNum = 3;
    profile->data.totalCash = 0;
    hud->Inits();
    hud->RefreshBlock();  // no plug-in here: the video is watched at once
    EXPECT_EQ(profile->RefreshItemCount(), 2);
    EXPECT_EQ(profile->RefreshVideoLimit(), 0);
    EXPECT_EQ(profile->data.videoNum, 4);
    EXPECT_GE(profile->data.totalCash, 0);
    EXPECT_EQ(hud->rotateItem->Text(), "2");
    EXPECT_FALSE(hud->refreshLimitAnim->GetGameObject()->ActiveSelf()) << "items remain";
    // The template and one flying copy; the count of 1 after 2.5 s means that only the template is
    // left.
    EXPECT_EQ(Named("RefreshIcon"), 2) << "the icon flies to the button";
    Seconds(2.5);
    EXPECT_EQ(Named("RefreshIcon"), 1) << "and is gone when it arrives";

    profile->SetRefreshItemCount(0);
    hud->RefreshItem();
    EXPECT_TRUE(hud->refreshLimitAnim->GetGameObject()->ActiveSelf());
    // With the 2.5 s above this makes 88.5 s since the HUD was set up, still short of the 90 s
    // interval. Two more seconds reach 90.5 s.
    Seconds(86);
    EXPECT_EQ(profile->RefreshVideoLimit(), 0);
    Seconds(2);
    EXPECT_EQ(profile->RefreshVideoLimit(), 1) << "one refill per 90 s of play";
    // The item count is still 0: one refill in hand is enough to take the hint away.
    EXPECT_FALSE(hud->refreshLimitAnim->GetGameObject()->ActiveSelf());
}

// Assets and animations are found by plain strings, so a misspelt name or a missing picture shows
// up only when the file is loaded, as is done here for each one listed.
TEST_F(HudTest, EverySkeletonOfTheHudLoadsWithItsAnimations) {
    struct Case {
        const char* path;
        std::vector<const char*> animations;
    };
    const Case cases[] = {
        {"skeletons/hud_tip_good.json", {"animation"}},
        {"skeletons/hud_tip_great.json", {"animation"}},
        {"skeletons/hud_tip_perfect.json", {"animation"}},
        {"skeletons/hud_tip_revival.json", {"animation"}},
        {"skeletons/hud_tip_over.json", {"animation"}},
        {"skeletons/hud_start.json", {"animation"}},
        {"skeletons/hud_refresh_hint.json", {"animation"}},
        {"skeletons/hud_refresh_limit.json", {"animation"}},
        {"skeletons/hud_new_best_burst.json", {"animation"}},
        {"skeletons/hud_new_best.json", {"start", "animation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto data = engine::SkeletonData::Load(c.path);
        // The checks below read through data, so the test has to stop here if the file did not
        // load.
        ASSERT_TRUE(data);
        for (const char* name : c.animations) EXPECT_TRUE(data->FindAnimation(name)) << name;
        for (const auto& part : data->Parts()) {
            // A part that names no sprite has no picture to load and is passed over.
            if (!part.sprite.empty()) {
                EXPECT_TRUE(engine::Sprite::Load(part.sprite)) << part.sprite;
            }
        }
    }
}

}  // namespace
