// The withdrawal screens in the real game scene: the tier rows' progress and buttons, the press
// that asks for the WeChat login first, the limit toasts, and the records' list routine with its
// status texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/slider.h"
#include "framework/game_tips.h"
#include "framework/tip_text.h"
#include "framework/type_name.h"
#include "game/game_ui_manager.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "rewards/recoder_item.h"
#include "rewards/red_packet_border_ui.h"
#include "rewards/red_packet_item.h"
#include "rewards/red_packet_record.h"
#include "services/constant_setting.h"
#include "services/platform_manager.h"
#include "tests/support/shown_toast.h"
#include "tests/support/refusing_port.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Drives the withdrawal dialogs through the booted game scene and reads back what their rows,
// toasts and record list show. A test writes tiers, profile values or records straight into the
// shared managers, opens the screen through the HUD's own call, presses buttons or pumps frames,
// then checks widgets and managers. Tiers have to be in place before the screen opens, since its
// rows are built then. Profile values may change later, because an open screen picks them up on a
// refresh. Closing a dialog takes about a second of frames, so tests pump 60 before looking for it
// to be gone.
class WithdrawalTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        BootOnGameAssets();
        // Requests leave but nothing answers: the tests put the answers in place themselves.
        VexFramework::ConstantSetting::Instance()->server.url =
            "http://127.0.0.1:" + std::to_string(_down.Port()) + "/";
        game_app::RegisterGameScene();
        _runtime->runtime->LoadFirstScene();
        Frames(2);
        ASSERT_NE(GameUIManager::inst.Get(), nullptr);
    }
    UserGameData& Profile() { return UserGameDataManager::Instance()->data; }
    RedPackManager& RedPacks() { return *RedPackManager::Instance(); }
    void SetTiers(const std::vector<WithdrawConfig>& tiers) { RedPacks().configs = tiers; }
    template <class Dialog>
    Dialog* Shown() {
        // Dialogs are found by path, with the type's short name as the object's name, so a dialog
        // whose object is named otherwise would read as not shown.
        engine::GameObject* object =
            engine::GameObject::Find("DialogManager/Canvas/" + VexFramework::ShortTypeName<Dialog>());
        // A closed dialog may still exist as an inactive object. Both that and a missing object
        // give null, which lets a test assert null for "closed".
        return object && object->ActiveSelf() ? object->GetComponent<Dialog>() : nullptr;
    }
    // The screen as the HUD's button opens it, its rows built.
    RedPacketBorderUI* OpenScreen() {
        // Goes through the HUD manager rather than creating the dialog directly. The two frames
        // that follow give the rows time to be built before a test reads them.
        GameUIManager::inst->GetCash();
        Frames(2);
        return Shown<RedPacketBorderUI>();
    }
    static std::string Toast() { return testsupport::ShownToast(); }
    // Hides a toast left from an earlier step, so that the one read next belongs to the press
    // under test. With no tips object or no tip yet there is nothing to do.
    void ClearToast() {
        if (VexFramework::GameTips* tips = VexFramework::GameTips::inst.Get())
            if (VexFramework::TipText* tip = tips->Tip()) tip->GetGameObject()->SetActive(false);
    }
    // The arguments come in another order than the struct's members: videos first here, days first
    // in WithdrawConfig. The cash is fixed at 30, in hundredths, which a row shows as "0.30".
    static WithdrawConfig Tier(const char* id, int32_t videos, int32_t days = 0, int32_t score = 0) {
        return WithdrawConfig{id, 30, days, videos, score};
    }
    // A missing label reads as "?", so a check fails with a readable difference instead of
    // dereferencing null.
    static std::string Text(const engine::Ref<engine::Label>& label) { return label ? label->Text() : "?"; }

    // Lives as long as the fixture, so the url set in SetUp goes on pointing at this port for the
    // whole test.
    testsupport::RefusingPort _down;
};

struct RowCase {
    // Becomes the suffix of the test's name, so it may hold just letters and digits and must
    // differ from case to case.
    const char* name;
    // Limits are running totals over the tiers, not the videos each tier needs by itself. With {5,
    // 7} the second tier needs 7 - 5 = 2 videos of its own.
    std::vector<int32_t> videoLimits;
    int32_t videosWatched;
    // Zero-based row positions, the same index MarkWithdrawn takes, not the tiers' text ids, which
    // start at "1".
    std::vector<int32_t> withdrawn;
    // per row: percent text, button shown ("get", "gray", "done")
    std::vector<std::pair<const char*, const char*>> rows;
};

// GoogleTest finds this by its name and signature and prints the case's name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class WithdrawalRowTest : public WithdrawalTest, public ::testing::WithParamInterface<RowCase> {};

// Percent is measured in two halves: the first three tenths of a tier's own videos fill 0 to 50,
// the rest fill 50 to 100. For a need of 10, 3 videos give 50% and 4 give 50 + 50/7, shown as 57%.
// For a need of 40 the first half ends at 12. The button follows from the same state: gray while
// videos are short, get when full, done once withdrawn.
TEST_P(WithdrawalRowTest, ShowsTheVideoProgressInTwoSegmentsAndTheButtonOfItsState) {
    const RowCase& c = GetParam();
    std::vector<WithdrawConfig> tiers;
    for (size_t i = 0; i < c.videoLimits.size(); ++i)
        tiers.push_back(Tier(std::to_string(i + 1).c_str(), c.videoLimits[i]));
    tiers[0].cash = 30;
    SetTiers(tiers);
    Profile().videoNum = c.videosWatched;
    for (int32_t index : c.withdrawn) UserGameDataManager::Instance()->MarkWithdrawn(index);

    RedPacketBorderUI* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->packetItems.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        RedPacketItem* row = screen->packetItems[i].Get();
        ASSERT_NE(row, nullptr);
        // The row's id is its position from 0, while the tier ids made above start at "1".
        EXPECT_EQ(row->id, static_cast<int32_t>(i));
        EXPECT_EQ(Text(row->txtPercent), c.rows[i].first);
        EXPECT_EQ(row->ButtonShown(), c.rows[i].second);
        const bool full = std::string(c.rows[i].first) == "100%";
        // A withdrawn row reads 100% whatever its videos, so its slider is left out of the check.
        // A full row that can still be claimed must have the slider at its end.
        if (full && row->ButtonShown() != "done") {
            EXPECT_FLOAT_EQ(row->adSlider->Value(), 1);
        }
    }
    EXPECT_EQ(Text(screen->packetItems[0]->txtCount), "0.30");
}

INSTANTIATE_TEST_SUITE_P(
    Tiers, WithdrawalRowTest,
    ::testing::Values(
        // 8 of 0, 5, 15: the last tier counts from 5: have 3 of 10, its first segment (3) full.
        RowCase{"EightVideos", {0, 5, 15}, 8, {}, {{"100%", "get"}, {"100%", "get"}, {"50%", "gray"}}},
        // Two more than the tier before, none of them watched, then both.
        RowCase{"NoneOfTwo", {5, 7}, 5, {}, {{"100%", "get"}, {"0%", "gray"}}},
        RowCase{"BothOfTwo", {5, 7}, 7, {}, {{"100%", "get"}, {"100%", "get"}}},
        // Whole percents, half away from zero: 3 of 40 is 3/12 of the first half, 12.5.
        RowCase{"RoundsHalfAway", {40}, 3, {}, {{"13%", "gray"}}},
        // 4 of 10: past the first segment (3), 50 + 1/7 × 50.
        RowCase{"SecondSegment", {10}, 4, {}, {{"57%", "gray"}}},
        // A withdrawn tier reads full with the stamp, whatever its videos.
        RowCase{"Withdrawn", {0, 10}, 4, {0, 1}, {{"100%", "done"}, {"100%", "done"}}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

TEST_F(WithdrawalTest, GetLogsInToWeChatFirstThenWithdrawsAndMarksTheTier) {
    // The id "7" differs from the row's position on purpose: the checks below expect
    // position-based numbers, index 0 for the mark and 1 for curGetLv.
    SetTiers({Tier("7", 0, 1, 0)});
    Profile().loginDay = 1;
    // Without an openId the first press goes to the login and leaves the tier unmarked. The second
    // press then finds the id and sends the request.
    Profile().openId.clear();
    RedPacketBorderUI* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    RedPacketItem* row = screen->packetItems.at(0).Get();
    ASSERT_EQ(row->ButtonShown(), "get");

    row->btnGet->Click();
    EXPECT_EQ(Profile().openId, VexFramework::PlatformManager::TEST_OPEN_ID)
        << "the login's id, through the open screen";
    EXPECT_FALSE(UserGameDataManager::Instance()->GetWithdrawRecord(0)) << "no request before the login";
    EXPECT_EQ(row->ButtonShown(), "get");

    // Reset first, so that the 1 checked below must come from the second press. curGetLv counts
    // from one: row 0 gives 1.
    RedPackManager::curGetLv = 0;
    row->btnGet->Click();
    EXPECT_TRUE(UserGameDataManager::Instance()->GetWithdrawRecord(0)) << "marked when the request leaves";
    EXPECT_EQ(RedPackManager::curGetLv, 1);
    EXPECT_EQ(row->ButtonShown(), "done");
    ASSERT_TRUE(screen->getCashAnim);
    EXPECT_TRUE(screen->getCashAnim->GetGameObject()->ActiveSelf());

    // Hidden, the screen no longer hears logins.
    screen->Close();
    Frames(60);
    ASSERT_EQ(Shown<RedPacketBorderUI>(), nullptr);
    // Emptied so that the login raised next would be visible if the hidden screen still wrote it
    // to the profile.
    Profile().openId.clear();
    VexFramework::PlatformManager::loginEvent.Raise("oSomeoneElse");
    EXPECT_EQ(Profile().openId, "");
}

TEST_F(WithdrawalTest, WithoutTiersTheScreenSaysSoAndStaysUsable) {
    RedPacks().configs.clear();
    RedPacketBorderUI* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->packetItems.empty());
    EXPECT_EQ(Toast(), RedPacketBorderUI::NO_TIERS_TOAST);
    engine::Transform* empty = screen->GetTransform()->Find(RedPacketBorderUI::EMPTY);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetGameObject()->ActiveSelf());
    // Tiers that come later get no rows in this run; the records still open.
    SetTiers({Tier("1", 0)});
    screen->OnRedPacketRecord();
    Frames(2);
    EXPECT_NE(Shown<RedPacketRecord>(), nullptr);
    EXPECT_TRUE(screen->packetItems.empty());
}

TEST_F(WithdrawalTest, ALongTierListScrollsToItsLastRowAtFullSize) {
    std::vector<WithdrawConfig> tiers;
    // Limits of 0 make every row claimable at once, and twelve rows are more than the view shows,
    // so the last one starts out of sight.
    for (int i = 0; i < 12; ++i) tiers.push_back(Tier(std::to_string(i + 1).c_str(), 0));
    SetTiers(tiers);
    RedPacketBorderUI* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->packetItems.size(), 12u);
    RedPacketItem* last = screen->packetItems.back().Get();
    engine::Transform* lastGet =
        last->GetTransform()->Find(last->ButtonShown() == "get" ? RedPacketItem::GET : RedPacketItem::GRAY);
    ASSERT_NE(lastGet, nullptr);
    EXPECT_FLOAT_EQ(last->GetTransform()->LocalScale().x, 1) << "rows keep their size";
    // Asks the UI system which component a click at the button's centre would hit. The rectangle
    // is worked out anew at each call, so the same check follows the button after the list has
    // scrolled.
    auto clickAtLastGet = [&] {
        auto* canvas = screen->GetGameObject()->GetComponentInParent<engine::Canvas>();
        const auto* rect = dynamic_cast<engine::RectTransform*>(lastGet);
        const engine::Vec2 centre = engine::UiSystem::ScreenRectOf(*canvas, *rect).Center();
        engine::Component* target = Engine().Service<engine::UiSystem>().ClickTargetAt(centre);
        return target && target->GetTransform() == lastGet;
    };
    EXPECT_FALSE(clickAtLastGet()) << "below the list's end, clipped";

    auto* view = screen->content->GetTransform()->Parent()->GetGameObject()->GetComponent<engine::ScrollView>();
    ASSERT_NE(view, nullptr);
    // Position 1 is the end of the list. The frame after it lets the new scroll position take
    // effect before the next hit test.
    view->SetNormalizedPosition(1);
    Frames(1);
    EXPECT_TRUE(clickAtLastGet());
}

TEST_F(WithdrawalTest, GetToastsTheFirstShortLimitAndSendsNothing) {
    struct Case {
        int32_t videos, days, score;
        const char* toast;
    };
    // Each case below misses exactly one of these limits by one: 4 of 5 videos, 2 of 3 days, 2999
    // of 3000 points. The toast therefore shows which limit was checked.
    SetTiers({Tier("1", 5, 3, 3000)});
    // With an id already present the press gets as far as the limits instead of asking for a
    // login.
    Profile().openId = "oLoggedIn";
    RedPacketBorderUI* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    RedPacketItem* row = screen->packetItems.at(0).Get();
    for (const Case& c : {Case{4, 3, 3000, "观看视频次数不够"}, Case{5, 2, 3000, "登录天数不足3天"},
                          Case{5, 3, 2999, "累计得分需要3000分"}}) {
        SCOPED_TRACE(c.toast);
        Profile().videoNum = c.videos, Profile().loginDay = c.days, Profile().totalScore = c.score;
        ClearToast();
        Frames(61);  // the once-a-second refresh picks the videos up
        (row->ButtonShown() == "get" ? row->btnGet : row->btnGray)->Click();
        Frames(1);
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_FALSE(UserGameDataManager::Instance()->GetWithdrawRecord(0));
    }
}

TEST_F(WithdrawalTest, RecordsWaitForTheAnswerShowEveryStatusAndStopWaitingWhenHidden) {
    RedPacketBorderUI* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // Set beforehand, so that finding it false after opening proves that the records dialog
    // cleared it. A flag left from an earlier answer would otherwise pass for the new one.
    RedPacks().RecordInits = true;
    screen->OnRedPacketRecord();
    Frames(2);
    RedPacketRecord* records = Shown<RedPacketRecord>();
    ASSERT_NE(records, nullptr);
    EXPECT_FALSE(RedPacks().RecordInits) << "cleared for the answer to come";
    EXPECT_TRUE(records->IsWaiting());
    EXPECT_EQ(records->RowCount(), 0);

    // Status 9 stands for a number with no text of its own: its row is still built, with an empty
    // status.
    const std::vector<std::pair<int32_t, const char*>> statuses = {
        {0, "审核中"},   {1, "人工审核通过"}, {2, "人工审核失败"}, {3, "支付中"},
        {4, "支付完成"}, {5, "支付失败"},     {6, "未实名"},       {9, ""}};
    RedPacks().recordDatas.clear();
    for (const auto& [status, text] : statuses)
        RedPacks().recordDatas.push_back(
            {0.3f, "2026-12-24 10:00:0" + std::to_string(status), status, "cash"});
    // The flag is what the waiting routine looks for, so the records have to be filled in before
    // it is raised.
    RedPacks().RecordInits = true;
    Frames(2);
    EXPECT_FALSE(records->IsWaiting());
    ASSERT_EQ(records->RowCount(), static_cast<int32_t>(statuses.size()));
    engine::Transform* content = records->content->GetTransform();
    for (size_t i = 0; i < statuses.size(); ++i) {
        SCOPED_TRACE(statuses[i].first);
        // Rows follow the order of the records. Each record's time ends in its status number, 6
        // giving "10:00:06", so a row in the wrong place fails the time check too.
        auto* row = content->GetChild(static_cast<int>(i))->GetGameObject()->GetComponent<RecoderItem>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Text(row->txtStatus), statuses[i].second);
        EXPECT_EQ(Text(row->txtCash), "0.3元");
        EXPECT_EQ(Text(row->txtTime), "2026-12-24 10:00:0" + std::to_string(statuses[i].first));
    }

    // Shown again with no answer: the old rows stay; hidden, the routine is gone and a late
    // answer rebuilds nothing.
    records->Close();
    Frames(60);
    screen->OnRedPacketRecord();
    Frames(2);
    ASSERT_TRUE(records->IsWaiting());
    EXPECT_EQ(records->RowCount(), static_cast<int32_t>(statuses.size()));
    records->Close();
    Frames(60);
    ASSERT_EQ(Shown<RedPacketRecord>(), nullptr);
    EXPECT_FALSE(records->IsWaiting());
    // Cut to one record, so that a rebuild would be noticed: the row count would fall from 8 to 1.
    RedPacks().recordDatas.resize(1);
    RedPacks().RecordInits = true;
    Frames(2);
    EXPECT_EQ(records->RowCount(), static_cast<int32_t>(statuses.size()));
}

}  // namespace
