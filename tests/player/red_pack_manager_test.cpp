/*
 * Checks the rules that decide when a player may take a reward: daily counters, the cool-down
 * between online envelopes, and the withdrawal tiers with their marks. The tests hold the clock
 * still, change the live config and profile, and read the answers back through the managers or
 * from the save file. The day's first read of a daily value stamps it with the date, so the order
 * of reads and writes matters throughout. Tier answers join two sources, the list of tiers in one
 * manager and the player's counters and withdrawn marks in the other, matched by index.
 */
#include "player/red_pack_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "framework/daily_clock.h"
#include "player/red_envelope_config_service.h"
#include "player/user_game_data_manager.h"
#include "services/time_manager.h"
#include "tests/support/runtime_fixture.h"

namespace {

using VexFramework::DailyClock;
using VexFramework::DateTime;
using VexFramework::TimeManager;

// Midday leaves room to move: six hours later is still the same date.
const DateTime NOON{2025, 3, 14, 12, 0, 0};

// A headless run on fresh folders whose clock stands still at NOON until a test moves it; the
// day rule reads the same clock, as it does once the network time has started.
class RewardsFixture : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        Boot();
        // Set after Boot, so the tests see this time whatever the start of the run did with the
        // clock.
        TimeManager::SetNow(NOON);
        DailyClock::SetTodayProvider(&TimeManager::Today);
    }
    void TearDown() override {
        // The provider is set for the whole process, so it is dropped here; otherwise later tests
        // would go on taking their date from the game's clock.
        DailyClock::SetTodayProvider(nullptr);
        testsupport::RuntimeFixture::TearDown();
    }
    UserGameDataManager& Profile() { return *UserGameDataManager::Instance(); }
    // A reference to the live config: a test's change takes effect at the next question asked of
    // the managers.
    RedEnvelopeConfig& Config() { return RedEnvelopeConfigService::Instance()->redEnvelopeConfig; }
};

class UserGameDataManagerTest : public RewardsFixture {};

TEST_F(UserGameDataManagerTest, DailyValuesRestartOnTheFirstReadOfANewDay) {
    UserGameDataManager& profile = Profile();
    EXPECT_EQ(profile.OnlineRedPackCount(), 0);
    EXPECT_EQ(profile.RefreshVideoLimit(), 2);  // refreshLimitDefault
    // This write lasts because the reads above have already stamped both values with today's date.
    profile.SetOnlineRedPackCount(10);
    profile.SetRefreshVideoLimit(4);
    EXPECT_EQ(profile.OnlineRedPackCount(), 10);
    EXPECT_EQ(profile.RefreshVideoLimit(), 4);

    // Just after midnight; a write before the day's first read does not survive that read.
    TimeManager::SetNow(DateTime{2025, 3, 15, 0, 0, 1});
    // The value becomes 6 but its key is still March 14. The read below finds an old key, puts the
    // value back to 0 and moves the key to March 15.
    profile.SetOnlineRedPackCount(6);
    EXPECT_EQ(profile.OnlineRedPackCount(), 0);
    EXPECT_EQ(profile.RefreshVideoLimit(), 2);
    // The key holds the date without the time of day, though the clock stands at one second past
    // midnight.
    EXPECT_EQ(profile.data.onlineRedPackCount.key, (DateTime{2025, 3, 15}));
    profile.SetOnlineRedPackCount(1);
    EXPECT_EQ(profile.OnlineRedPackCount(), 1);
}

TEST_F(UserGameDataManagerTest, RefreshVideoLimitWritesAreClampedToTheMaximum) {
    UserGameDataManager& profile = Profile();
    ASSERT_EQ(Config().refreshLimitMax, 5);
    profile.RefreshVideoLimit();  // the day's first read, so the writes below stay
    // Pairs of the value written and the value read back: 7 is cut to the maximum of 5, -1 is
    // raised to 0, and both ends of the range stay as they are.
    for (const auto& [written, stored] :
         std::vector<std::pair<int, int>>{{7, 5}, {-1, 0}, {5, 5}, {0, 0}, {3, 3}}) {
        SCOPED_TRACE(written);
        profile.SetRefreshVideoLimit(written);
        EXPECT_EQ(profile.RefreshVideoLimit(), stored);
    }
}

TEST_F(UserGameDataManagerTest, TheTenthEnvelopeEndsTheOnlineEnvelopesForTheDay) {
    // Set here so that the count of ten does not depend on the config's default.
    Config().dailyMax = 10;
    UserGameDataManager& profile = Profile();
    for (int taken = 1; taken <= 10; ++taken) {
        SCOPED_TRACE(taken);
        // The read inside the argument comes before the write, so in the first round it also
        // stamps the day and the write lasts.
        profile.SetOnlineRedPackCount(profile.OnlineRedPackCount() + 1);
        // Nine taken still leaves one; at ten both answers flip together.
        EXPECT_EQ(profile.OnlineMax(), taken == 10);
        EXPECT_EQ(profile.OnlineValid(), taken < 10);
    }
    TimeManager::SetNow(NOON.AddSeconds(6 * 3600));
    EXPECT_FALSE(profile.OnlineValid()) << "still the same day";
    // No write is needed to reopen the envelopes: the next read sees a new date and counts from 0.
    TimeManager::SetNow(NOON.AddDays(1));
    EXPECT_TRUE(profile.OnlineValid());
    EXPECT_FALSE(profile.OnlineMax());
}

TEST_F(UserGameDataManagerTest, CoolDownLeftStaysWithinTheConfiguredCoolDown) {
    Config().redPacCoolDown = 180;
    UserGameDataManager& profile = Profile();
    EXPECT_EQ(profile.OnlineLeftTime(), 0) << "a new profile has no cool-down";
    EXPECT_TRUE(profile.OnlineValid());

    // Both clocks count whole seconds, so an end 45.7 s ahead is stored as 45 s ahead.
    const struct {
        const char* what;
        // Seconds from the frozen clock to the stored end; a negative value lies in the past.
        int64_t endFromNow;
        int left;
    } cases[] = {
        {"running", 45, 45},
        {"just ended", 0, 0},
        {"ended", -1, 0},
        {"ended yesterday", -86400, 0},
        {"just started", 180, 180},
        {"clock moved backwards", 181, 180},
        {"clock moved back a day", 86400, 180},
    };
    // The time left is held between 0 and the configured 180 s. An end 181 s ahead, possible after
    // the clock was set back, gives 180, and one a whole day ahead gives 180 too, so a changed
    // clock costs the player one cool-down at most.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        profile.data.onlineRedPackTimeEnd = NOON.AddSeconds(c.endFromNow);
        EXPECT_EQ(profile.OnlineLeftTime(), c.left);
        // No envelope has been taken in this test, so the daily maximum plays no part and the
        // cool-down alone decides.
        EXPECT_EQ(profile.OnlineValid(), c.left == 0);
    }

    Config().redPacCoolDown = 0;
    profile.data.onlineRedPackTimeEnd = NOON.AddSeconds(45);
    // The upper bound is now 0, which wins over an end that is still 45 s ahead.
    EXPECT_EQ(profile.OnlineLeftTime(), 0) << "no cool-down configured";
}

class ProfileLoadTest : public RewardsFixture {};

// Loading fits both lists to a fixed length: missing entries become 0 and extra ones are dropped.
// Four stored marks become 17, and so do 20.
TEST_F(ProfileLoadTest, StoredListsAreBroughtToTheirSlots) {
    const struct {
        const char* what;
        engine::Json stored;
        std::vector<int32_t> courseFlags;
        std::vector<int32_t> firstMarks;  // then zeros up to 17
    } cases[] = {
        {"saved before the tutorial flags and marks existed", engine::Json::object(), {0, 0}, {}},
        {"one tutorial flag", {{"courseFlags", engine::Json::array({1})}}, {1, 0}, {}},
        {"both flags", {{"courseFlags", engine::Json::array({1, 1})}}, {1, 1}, {}},
        {"a short list of marks",
         {{"withdrawRecord", engine::Json::array({1, 1, 0, 1})}},
         {0, 0},
         {1, 1, 0, 1}},
        {"more marks than slots",
         {{"withdrawRecord", std::vector<int>(20, 1)}},
         {0, 0},
         std::vector<int32_t>(UserGameData::WITHDRAW_TIERS, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();  // the manager of the case before saves its profile while the run ends
        engine::Json stored = c.stored;
        // A marker: reading 123 back proves that the file was loaded and that the lists are not
        // just those of a new profile.
        stored["totalCash"] = 123;
        ASSERT_TRUE(Store().Save("UserGameData", stored));
        // The run's first use of the manager comes after the file is written, so it loads this
        // case's profile.
        const UserGameData& data = Profile().data;
        EXPECT_EQ(data.totalCash, 123);
        EXPECT_EQ(data.courseFlags, c.courseFlags);
        std::vector<int32_t> marks = c.firstMarks;
        marks.resize(UserGameData::WITHDRAW_TIERS, 0);
        EXPECT_EQ(data.withdrawRecord, marks);
    }
}

TEST_F(ProfileLoadTest, ASavedProfileComesBackWhole) {
    UserGameDataManager& profile = Profile();
    profile.data.openId = "wx-open";
    profile.data.courseFlags = {1, 0};
    profile.data.tutorialStep = 1;  // after the second placement: the highest step there is
    profile.data.totalCash = 250;
    // Index 16 is the last of the 17 slots.
    ASSERT_TRUE(profile.MarkWithdrawn(16));
    profile.SetOnlineRedPackCount(profile.OnlineRedPackCount() + 3);
    profile.RefreshVideoLimit();
    // Differs from the default of 2, so a value that had been reset could not pass for the loaded
    // one.
    profile.SetRefreshVideoLimit(1);
    profile.data.onlineRedPackTimeEnd = NOON.AddSeconds(90);
    profile.Save();

    const engine::Json stored = *Store().Load("UserGameData");
    EXPECT_EQ(stored["withdrawRecord"].size(), 17u);

    Restart();
    // The clock has to be back on the same day before the first read. With another date the loaded
    // keys would count as old, and the 3 and the 1 would read as 0 and 2.
    TimeManager::SetNow(NOON);
    DailyClock::SetTodayProvider(&TimeManager::Today);
    // Above the 90 s left, so the upper bound does not cut the loaded value.
    Config().redPacCoolDown = 180;
    UserGameDataManager& loaded = Profile();
    EXPECT_EQ(loaded.data.openId, "wx-open");
    EXPECT_EQ(loaded.data.courseFlags, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(loaded.data.tutorialStep, 1);
    EXPECT_EQ(loaded.data.totalCash, 250);
    EXPECT_TRUE(loaded.GetWithdrawRecord(16));
    EXPECT_EQ(loaded.OnlineRedPackCount(), 3);
    EXPECT_EQ(loaded.RefreshVideoLimit(), 1);
    EXPECT_EQ(loaded.OnlineLeftTime(), 90);
}

class RedPackManagerTest : public RewardsFixture {
protected:
    RedPackManager& RedPacks() { return *RedPackManager::Instance(); }
    static WithdrawConfig Tier(int videos, int loginDays, int score) {
        WithdrawConfig tier;
        // All tiers share one id, so nothing that tells them apart in these tests can go by it.
        tier.id = "100";
        tier.cash = 30;
        tier.videoNumLimit = videos;
        tier.loginDayLimit = loginDays;
        tier.totalScoreLimit = score;
        return tier;
    }
    void SetPlayer(int videos, int loginDays, int score) {
        Profile().data.videoNum = videos;
        Profile().data.loginDay = loginDays;
        Profile().data.totalScore = score;
    }
    void SetWithdrawn(const std::set<int>& tiers) {
        // Clears the marks first, so nothing from the case before stays set.
        Profile().data.withdrawRecord.assign(UserGameData::WITHDRAW_TIERS, 0);
        for (int tier : tiers) Profile().MarkWithdrawn(tier);
    }
};

TEST_F(RedPackManagerTest, TheFirstUnmetRequirementIsTold) {
    // The requirements are checked in the order videos, login days, score, and the first that
    // fails gives the message. With 12 videos, 2 days and 0 points both others fail, yet the days
    // are told. Meeting a limit exactly is enough: 10, 3 and 5000 give an empty message.
    const WithdrawConfig tier = Tier(10, 3, 5000);
    const struct {
        int videos, loginDays, score;
        const char* message;
        bool videosMet, extraMet;
    } cases[] = {
        {12, 2, 0, "登录天数不足3天", true, false},
        {9, 5, 9999, "观看视频次数不够", false, true},
        {0, 0, 0, "观看视频次数不够", false, false},
        {10, 3, 4999, "累计得分需要5000分", true, false},
        {10, 3, 5000, "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SetPlayer(c.videos, c.loginDays, c.score);
        EXPECT_EQ(RedPacks().GetLimitString(tier), c.message);
        // This looks at the videos alone, while CheckExtraLimit looks at login days and score.
        // With 9 videos, 5 days and 9999 points the first is false and the second true.
        EXPECT_EQ(RedPacks().GetCurRedPackStatus(tier), c.videosMet);
        EXPECT_EQ(RedPacks().CheckExtraLimit(tier), c.extraMet);
    }
}

TEST_F(RedPackManagerTest, TheCurrentTierIsTheFirstNotWithdrawn) {
    RedPacks().configs = {Tier(5, 0, 0), Tier(10, 1, 0), Tier(20, 2, 0)};
    const struct {
        std::set<int> withdrawn;
        int current;  // -1: none
    } cases[] = {
        {{}, 0}, {{0}, 1}, {{0, 1}, 2}, {{1}, 0}, {{2}, 0}, {{0, 2}, 1}, {{0, 1, 2}, -1},
    };
    // Gaps count: with tiers 0 and 2 withdrawn the answer is 1, and with just tier 2 withdrawn it
    // is still 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.withdrawn));
        SetWithdrawn(c.withdrawn);
        const WithdrawConfig* current = RedPacks().GetCurConfig();
        if (c.current < 0) {
            EXPECT_EQ(current, nullptr);
        } else {
            // Compares addresses: the result points into the manager's own list, so it does not
            // survive a change to that list.
            EXPECT_EQ(current, &RedPacks().configs[static_cast<size_t>(c.current)]);
        }
        // 0 means both the first tier and no tier at all; the null from GetCurConfig tells them
        // apart.
        EXPECT_EQ(RedPacks().GetCurConfigId(), c.current < 0 ? 0 : c.current);
    }
    RedPacks().configs.clear();
    EXPECT_EQ(RedPacks().GetCurConfig(), nullptr);
    EXPECT_EQ(RedPacks().GetCurConfigId(), 0);
}

TEST_F(RedPackManagerTest, CashCanBeTakenWhenSomeTierLeftMeetsEverything) {
    const struct {
        const char* what;
        std::set<int> withdrawn;
        int videos, loginDays, score;
        bool canTake;
    } cases[] = {
        {"nothing met", {}, 0, 0, 0, false},
        {"first tier met", {}, 5, 1, 0, true},
        {"first tier short of login days", {}, 5, 0, 0, false},
        {"first tier withdrawn, second short of videos", {0}, 9, 3, 5000, false},
        {"first tier withdrawn, second short of login days", {0}, 10, 2, 5000, false},
        {"first tier withdrawn, second short of score", {0}, 10, 3, 4999, false},
        {"first tier withdrawn, second met", {0}, 10, 3, 5000, true},
        {"second met while the first is left", {}, 10, 3, 5000, true},
        {"both withdrawn", {0, 1}, 99, 99, 99999, false},
    };
    // Once tier 0 is withdrawn the second tier's limits decide, so 9 videos, 2 days or 4999 points
    // are each enough to refuse.
    RedPacks().configs = {Tier(5, 1, 0), Tier(10, 3, 5000)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetWithdrawn(c.withdrawn);
        SetPlayer(c.videos, c.loginDays, c.score);
        EXPECT_EQ(RedPacks().CheckGetCash(), c.canTake);
    }
    RedPacks().configs.clear();
    // Counters far above the limits, so the refusal can come from the empty list alone.
    SetPlayer(99, 99, 99999);
    EXPECT_FALSE(RedPacks().CheckGetCash()) << "no tiers received";
}

TEST_F(RedPackManagerTest, IndexesOutsideTheListsReadAsNoTier) {
    RedPacks().configs = {Tier(5, 0, 0), Tier(10, 0, 0), Tier(20, 0, 0)};
    for (const auto& [index, videos] :
         std::vector<std::pair<int, int>>{{-1, 0}, {0, 5}, {2, 20}, {3, 0}, {99, 0}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(RedPacks().GetWithdrawConfigVideoLimit(index), videos);
    }
    // The tier is found by its address in the list, which is why the equal copy below is not
    // found. A miss gives 0, the same as the first tier.
    EXPECT_EQ(RedPacks().GetWithDrawId(&RedPacks().configs[2]), 2);
    const WithdrawConfig copy = RedPacks().configs[2];
    EXPECT_EQ(RedPacks().GetWithDrawId(&copy), 0) << "only that very tier is found";
    EXPECT_EQ(RedPacks().GetWithDrawId(nullptr), 0);

    UserGameDataManager& profile = Profile();
    // Every mark is set, so a false below must come from the range check and not from an unset
    // mark.
    profile.data.withdrawRecord.assign(UserGameData::WITHDRAW_TIERS, 1);
    for (int index : {-1, 17, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(profile.GetWithdrawRecord(index));
        EXPECT_FALSE(profile.MarkWithdrawn(index));
    }
    // Refused writes must not make the list longer.
    EXPECT_EQ(profile.data.withdrawRecord.size(), 17u);
}

TEST_F(RedPackManagerTest, TiersPastTheSeventeenthSlotNeverCountAsWithdrawn) {
    std::vector<WithdrawConfig> tiers;
    // Nineteen tiers, two more than there are marks; tiers 17 and 18 have no slot.
    for (int i = 0; i < 19; ++i) tiers.push_back(Tier(i, 0, 0));
    RedPacks().configs = tiers;
    SetPlayer(100, 0, 0);
    // Fills slots 0 to 16, so the first tier not withdrawn is 17, which has no mark and reads as
    // still open.
    for (int i = 0; i < UserGameData::WITHDRAW_TIERS; ++i) ASSERT_TRUE(Profile().MarkWithdrawn(i));

    EXPECT_EQ(RedPacks().GetCurConfig(), &RedPacks().configs[17]);
    EXPECT_EQ(RedPacks().GetCurConfigId(), 17);
    // Tier 17 asks for 17 videos and the player has 100, so cash can still be taken.
    EXPECT_TRUE(RedPacks().CheckGetCash());

    EXPECT_FALSE(Profile().MarkWithdrawn(17));
    EXPECT_FALSE(Profile().GetWithdrawRecord(17));
    EXPECT_EQ(RedPacks().GetCurConfigId(), 17) << "it stays current until the server says otherwise";
    Profile().Save();
    EXPECT_EQ((*Store().Load("UserGameData"))["withdrawRecord"].size(), 17u)
        << "the stored form keeps 17 marks";
}

}  // namespace
