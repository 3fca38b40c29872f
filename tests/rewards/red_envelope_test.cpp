// Red envelopes in the real game scene: the online button's refusals, which envelopes start the
// cool-down, paying once, the first gift and the reward effect to its end, the amount count-up,
// the amount draw's bands and the reward configuration's checks where it enters.

#include "game/red_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/app/platform_plugin.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/daily_clock.h"
#include "framework/game_tips.h"
#include "framework/record_archive.h"
#include "framework/tip_text.h"
#include "framework/type_name.h"
#include "game/game_manager.h"
#include "game/game_ui_manager.h"
#include "game/i_game_dialogs.h"
#include "player/red_envelope_config_service.h"
#include "player/user_game_data_manager.h"
#include "rewards/red_envelope_border.h"
#include "rewards/red_envelope_border_for_first.h"
#include "rewards/sg_hint.h"
#include "rewards/ui_public_manager.h"
#include "services/ad_manager.h"
#include "services/time_manager.h"
#include "tests/support/shown_toast.h"
#include "tests/support/runtime_fixture.h"

namespace {

using VexFramework::DailyClock;
using VexFramework::DateTime;
using VexFramework::TimeManager;

// Noon leaves room on both sides of the day, so a cool-down of a minute or two added to it cannot
// cross midnight and touch the daily count.
const DateTime NOON{2026, 6, 1, 12, 0, 0};

// Runs each test in the loaded game scene with the clock pinned to NOON. Playing frames moves
// animations and routines on but not this clock, which is why a cool-down can be compared to the
// exact second after some frames have passed. The profile and the configuration are shared
// singletons, so the tests set the values they rely on.
class RedEnvelopeTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        BootOnGameAssets();
        // The clock and its providers are in place before the scene loads, so whatever asks for
        // the time while loading already gets NOON.
        TimeManager::SetNow(NOON);
        DailyClock::SetNowProvider(&TimeManager::Now);
        DailyClock::SetTodayProvider(&TimeManager::Today);
        game_app::RegisterGameScene();
        _runtime->runtime->LoadFirstScene();
        Frames(2);
        ASSERT_NE(GameUIManager::inst.Get(), nullptr);
        // No plug-in: a rewarded video pays at once.
        engine::PlatformPlugin::Install(nullptr);
    }
    void TearDown() override {
        // The providers are set on the class and would outlive this test, so they are taken out
        // before the runtime goes down.
        DailyClock::SetNowProvider(nullptr);
        DailyClock::SetTodayProvider(nullptr);
        testsupport::RuntimeFixture::TearDown();
    }
    // Rounded rather than cut off, so a product such as 0.6 * 60 gives 36 frames even if it comes
    // out a hair below.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }
    UserGameDataManager& Profile() { return *UserGameDataManager::Instance(); }
    RedEnvelopeConfig& Config() { return RedEnvelopeConfigService::Instance()->redEnvelopeConfig; }
    template <class Dialog>
    Dialog* Shown() {
        engine::GameObject* object =
            engine::GameObject::Find("DialogManager/Canvas/" + VexFramework::ShortTypeName<Dialog>());
        // A dialog that exists but is switched off counts as not shown, so a closed one gives null
        // just like one that was not opened.
        return object && object->ActiveSelf() ? object->GetComponent<Dialog>() : nullptr;
    }
    static std::string Toast() { return testsupport::ShownToast(); }
    // Every tier a single amount, so a draw tells its tier.
    void SingleAmountTiers() {
        RedEnvelopeConfig& c = Config();
        // The upper bound is exclusive: 10 to 11 can only draw 10. Tier A therefore pays 10, tier
        // B 30 and tier C 80.
        c.minA = 10, c.maxA = 11, c.minB = 30, c.maxB = 31, c.minC = 80, c.maxC = 81;
        c.percentB = 30, c.percentC = 5;
    }
};

TEST_F(RedEnvelopeTest, TheOnlineButtonSaysWhyThereIsNoEnvelope) {
    const char* none = "";
    struct Case {
        int32_t takenToday;
        int32_t coolDownLeft;
        const char* toast;
        bool opens;
    };
    const int32_t max = Config().dailyMax;
    // The second case meets both refusals at once and the daily limit wins, since waiting would
    // not help the player. The last case is one below the limit with the cool-down just over, and
    // the envelope opens.
    for (const Case& c : {Case{3, 60, RedEnvelope::COOL_DOWN_TOAST, false},
                          Case{max, 60, RedEnvelope::DAILY_MAX_TOAST, false},
                          Case{max, 0, RedEnvelope::DAILY_MAX_TOAST, false}, Case{max - 1, 0, none, true}}) {
        SCOPED_TRACE(std::to_string(c.takenToday) + " taken, " + std::to_string(c.coolDownLeft) + " s left");
        // The toast of the case before may still be up and would be read as this one's. Either
        // pointer can be null, so both are checked.
        if (VexFramework::GameTips* tips = VexFramework::GameTips::inst.Get())
            if (VexFramework::TipText* tip = tips->Tip()) tip->GetGameObject()->SetActive(false);
        Profile().SetOnlineRedPackCount(c.takenToday);
        // With 0 s left the end equals the current time, which must already count as over.
        Profile().data.onlineRedPackTimeEnd = NOON.AddSeconds(c.coolDownLeft);
        GameUIManager::inst->RedEnvelope();
        Frames(1);
        EXPECT_EQ(Toast(), c.toast);
        RedEnvelopeBorder* envelope = Shown<RedEnvelopeBorder>();
        EXPECT_EQ(envelope != nullptr, c.opens);
        if (envelope) {
            EXPECT_EQ(envelope->txtTitle->Text(), RedEnvelopeBorder::ONLINE_TITLE);
            EXPECT_FALSE(envelope->IsStart());
        }
    }
}

TEST_F(RedEnvelopeTest, OnlyATakenOnlineEnvelopeStartsTheCoolDownButEveryTakenOneCounts) {
    struct Case {
        const char* name;
        bool start;
        bool take;
        int32_t coolDown;
        int32_t counted;
    };
    for (const Case& c :
         {Case{"online, taken", false, true, 120, 1}, Case{"online, closed", false, false, 0, 0},
          Case{"start of game, taken", true, true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        // The profile keeps its values from one case to the next, so the count and the cool-down
        // are cleared. The video count is not; its starting value is noted instead.
        Profile().SetOnlineRedPackCount(0);
        Profile().data.onlineRedPackTimeEnd = DateTime::MinValue();
        const int32_t videos = Profile().data.videoNum;
        if (c.start) {
            // One second past the configured play time, so that Restart brings up the
            // start-of-game envelope.
            GameManager::inst->curTime = static_cast<float>(Config().startRedPackGameTime) + 1;
            GameManager::inst->Restart();
        } else {
            GameUIManager::inst->RedEnvelope();
        }
        RedEnvelopeBorder* envelope = Shown<RedEnvelopeBorder>();
        ASSERT_NE(envelope, nullptr);
        EXPECT_EQ(envelope->IsStart(), c.start);
        EXPECT_EQ(envelope->txtTitle->Text(),
                  c.start ? RedEnvelopeBorder::START_TITLE : RedEnvelopeBorder::ONLINE_TITLE);
        Frames(1);
        EXPECT_FALSE(envelope->btnClose->ActiveSelf()) << "no way out for the first second";
        Seconds(1);
        EXPECT_TRUE(envelope->btnClose->ActiveSelf());
        if (c.take)
            envelope->GetRedEnvelope();
        else
            envelope->ClickClose();
        Seconds(0.5);
        EXPECT_EQ(Shown<RedEnvelopeBorder>(), nullptr);
        // A static flag, so the outcome can still be read after the dialog is gone.
        EXPECT_EQ(RedEnvelopeBorder::isGet, c.take);
        // Only the online envelope that was taken sets the 120 s. The start-of-game one adds to
        // the daily count but leaves the online button free.
        EXPECT_EQ(Profile().OnlineLeftTime(), c.coolDown);
        EXPECT_EQ(Profile().OnlineRedPackCount(), c.counted);
        EXPECT_EQ(Profile().data.videoNum, videos + c.counted);
    }
}

TEST_F(RedEnvelopeTest, ATakenEnvelopePaysOnceWhateverIsPressedOrReportedAgain) {
    SingleAmountTiers();
    Profile().data.totalCash = 500;
    Profile().data.videoNum = 7;
    GameUIManager::inst->RedEnvelope();
    RedEnvelopeBorder* envelope = Shown<RedEnvelopeBorder>();
    ASSERT_NE(envelope, nullptr);
    // Four attempts to be paid follow: two taps and two reports of the video's end, the last one
    // after the dialog has had 2 s to close.
    envelope->GetRedEnvelope();                // the video pays at once
    envelope->GetRedEnvelope();                // a second tap in the same frame
    AdManager::Instance()->OnVideoFinished();  // the video's end reported again
    Seconds(2);
    AdManager::Instance()->OnVideoFinished();
    const int32_t paid = Profile().data.totalCash - 500;
    // With tiers of 10, 30 and 80, a double payment would give 20, 40, 60, 90, 110 or 160, none of
    // which passes. A triple 10 would look like 30, but the video count below would then be off.
    EXPECT_TRUE(paid == 10 || paid == 30 || paid == 80) << paid;
    EXPECT_EQ(Profile().data.videoNum, 8);
    EXPECT_EQ(Profile().OnlineRedPackCount(), 1);
    EXPECT_EQ(Profile().OnlineLeftTime(), Config().redPacCoolDown);
}

TEST_F(RedEnvelopeTest, TheFirstGiftPaysTwoYuanWithoutAVideoAndTheEffectBringsItToTheBalance) {
    Profile().data.totalCash = 60;
    Profile().data.videoNum = 3;
    ASSERT_TRUE(IGameDialogs::Get()->ShowFirstGift());
    RedEnvelopeBorderForFirst* gift = Shown<RedEnvelopeBorderForFirst>();
    ASSERT_NE(gift, nullptr);
    gift->Get();
    gift->Get();  // a second tap while it closes
    // Amounts are kept in hundredths of a yuan: 60 + 200 = 260. A second payment would make it
    // 460.
    EXPECT_EQ(Profile().data.totalCash, 260);
    EXPECT_EQ(Profile().data.videoNum, 3);
    // The gift takes nothing from the day's online envelopes.
    EXPECT_EQ(Profile().OnlineRedPackCount(), 0);
    EXPECT_EQ(UIPublicManager::Instance()->cashCount, 200);

    engine::GameObject* effect = engine::GameObject::Find("DialogManager/Canvas/RedEnvelope");
    ASSERT_NE(effect, nullptr) << "the opening envelope where the gift was";
    Seconds(1);
    const engine::Label* amount =
        effect->GetTransform()->GetGameObject()->GetComponentInChildren<engine::Label>();
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->Text(), "¥2.00");
    // 1.6 s after the tap the effect object is destroyed, so amount must not be read from here on.
    Seconds(0.6);
    EXPECT_EQ(engine::GameObject::Find("DialogManager/Canvas/RedEnvelope"), nullptr)
        << "gone once it has played";
    Seconds(0.5);
    const engine::Label* added = SgHint::Instance()->txtAddCash.Get();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Text(), "+2.00");
    EXPECT_GT(added->Opacity(), 0.5f);
    Seconds(2.1);
    EXPECT_FLOAT_EQ(added->Opacity(), 0) << "faded within 2 s";
}

TEST_F(RedEnvelopeTest, TheAmountCountsInCentsOrInTwelveStepsAndEndsOnTheTarget) {
    struct Case {
        float target;
        size_t steps;
        const char* first;
    };
    // An amount under 12 cents goes up cent by cent, because twelve steps would repeat some texts:
    // 0.10 takes 10 steps. Larger ones take twelve equal steps, rounded to the cent: 0.35 / 12 =
    // 0.029 shows ¥0.03 and 2.00 / 12 = 0.167 shows ¥0.17.
    for (const Case& c : {Case{0.10f, 10, "¥0.01"}, Case{0.35f, 12, "¥0.03"}, Case{2.00f, 12, "¥0.17"}}) {
        SCOPED_TRACE(c.target);
        engine::GameObject* object = engine::GameObject::Create("Amount");
        auto* label = object->AddComponent<engine::Label>();
        UIPublicManager::Instance()->StartRoutine(UIPublicManager::FloatAdd(
            engine::Ref<engine::Label>(label), 0, c.target, UIPublicManager::COUNT_SECONDS));
        // The routine writes its first step as soon as it is started, so the label is read before
        // a frame has run. Reading it later could miss that step.
        std::vector<std::string> shown{label->Text()};
        int lastChange = 0;
        // One second, well beyond the 36 frames allowed, so that a late change is caught. Only
        // changes are stored, and two steps with the same text would leave the count short.
        for (int frame = 1; frame <= 60; ++frame) {
            Frames(1);
            if (label->Text() != shown.back()) {
                shown.push_back(label->Text());
                lastChange = frame;
            }
        }
        EXPECT_EQ(shown.size(), c.steps);
        EXPECT_EQ(shown.front(), c.first);
        EXPECT_EQ(shown.back(), UIPublicManager::Currency(c.target));
        EXPECT_LE(lastChange, 36) << "within about 0.6 s";
        engine::Destroy(object);
    }
}

TEST_F(RedEnvelopeTest, TheDrawFallsInItsBandAtTheEdges) {
    SingleAmountTiers();
    struct Case {
        int32_t a;
        int32_t balance;
        int32_t amount;
    };
    // The draw a runs from 0 to 9999 and the percentages are limits on it: below 5 % (500) is tier
    // C, from there to below 30 % (3000) tier B, the rest tier A. Tier B's real share is thus 25
    // %. With a zero balance tier A gives way to tier B, so 3000 pays 30 instead of 10, while tier
    // C stays possible.
    for (const Case& c : {Case{0, 100, 80}, Case{499, 100, 80}, Case{500, 100, 30}, Case{2999, 100, 30},
                          Case{3000, 100, 10}, Case{9999, 100, 10}, Case{499, 0, 80}, Case{3000, 0, 30}}) {
        SCOPED_TRACE("a " + std::to_string(c.a) + ", balance " + std::to_string(c.balance));
        Profile().data.totalCash = c.balance;
        EXPECT_EQ(RedEnvelopeConfigService::Instance()->GetRedValueFor(c.a), c.amount);
    }
}

TEST_F(RedEnvelopeTest, ABadConfigurationIsRefusedWhereItEnters) {
    const std::optional<engine::Json> json = engine::ParseJson(R"({"redEnvelopeConfig": {
        "redPacCoolDown": -30, "minA": -5, "maxA": 30, "minB": 60, "maxB": 40, "percentB": 30,
        "minC": 80, "maxC": 200, "percentC": 150, "dailyMax": -1, "startRedPackGameTime": 180}})");
    ASSERT_TRUE(json);
    // Has to exist before Visit, which is where the messages checked below are logged.
    engine::LogCapture log;
    // A separate service object, so the bad values do not reach the shared configuration that the
    // scene uses.
    RedEnvelopeConfigService config;
    VexFramework::RecordArchive reader(*json, "RedEnvelopeConfigService");
    config.Visit(reader);
    const RedEnvelopeConfig& c = config.redEnvelopeConfig;
    EXPECT_EQ(c.redPacCoolDown, 0);
    EXPECT_EQ(c.minA, 0);
    EXPECT_EQ(c.maxA, 30);
    // A negative limit falls back to 10 rather than to 0, which would shut the online envelopes
    // off for good.
    EXPECT_EQ(c.dailyMax, 10);
    EXPECT_EQ(c.percentC, 0) << "a percentage over 100";
    EXPECT_EQ(c.startRedPackGameTime, 180);
    // The bad percentage and the empty tier B are not among the reader's problems; they show up in
    // the log.
    EXPECT_EQ(reader.Problems().size(), 3u);  // the cool-down, minA and dailyMax
    EXPECT_TRUE(log.Contains("percentC")) << "logged";
    EXPECT_TRUE(log.Contains("tier B has min 60")) << "the empty tier is logged";

    Profile().data.totalCash = 0;  // always tier B now
    // The local service still reads the shared profile's balance. Tier C is out at 0 %, the zero
    // balance turns tier A into B, and 60 to 40 leaves nothing to draw, so the minimum is paid at
    // both ends and in the middle.
    for (int a : {0, 5000, 9999}) EXPECT_EQ(config.GetRedValueFor(a), 60) << "an empty tier pays its min";
}

}  // namespace
