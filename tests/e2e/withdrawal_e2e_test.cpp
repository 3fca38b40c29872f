// The withdrawal screen of the game binary against the reference server over loopback: opened
// from the HUD, the server's tiers as rows, the WeChat login before the first request, a paid
// withdrawal with the new balance, one the server refuses with its reason, and the records; with the
// server's accounts in SQLite and in PostgreSQL.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "player/user_game_data_manager.h"
#include "services/constant_setting.h"
#include "services/rq_server_helper.h"
#include "tests/e2e/game_process.h"
#include "tests/e2e/reference_server.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/postgres_database.h"
#include "tests/support/temp_folder.h"

namespace {
using engine::Json;

// Three tiers with no video requirement: 0.30 (paid), 50.00 (more than the balance: the server
// refuses) and one that needs 9 login days (refused locally).
constexpr const char* TIERS = R"({
  "1": {"cash": 30, "logindaylimit": 1, "videonumlimiit": 0, "levellimit": 0},
  "2": {"cash": 5000, "logindaylimit": 1, "videonumlimiit": 0, "levellimit": 0},
  "3": {"cash": 100, "logindaylimit": 9, "videonumlimiit": 0, "levellimit": 0}
})";
constexpr int32_t BALANCE = 50;

enum class Backend { Sqlite, Postgres };

class WithdrawalEndToEndTest : public ::testing::TestWithParam<Backend> {
protected:
    // Steps the game until `done` holds for its state; the server answers in real time.
    template <class F>
    Json StateWhen(e2e::GameSession& game, F done) {
        Json state;
        for (int i = 0; i < 1000; ++i) {
            game.Send({{"cmd", "frames"}, {"n", 3}});
            state = game.Send({{"cmd", "state"}});
            if (done(state)) return state;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "gave up waiting; last state: "
                      << engine::DumpJson(state.value("withdrawal", Json()));
        return state;
    }
    static Json Screen(const Json& state) { return state["withdrawal"].value("screen", Json::object()); }
    static Json Row(const Json& state, size_t i) {
        const Json rows = Screen(state).value("rows", Json::array());
        return i < rows.size() ? rows[i] : Json::object();
    }
    static std::string Toast(const Json& state) {
        return state.contains("toast") && state["toast"].is_string() ? state["toast"].get<std::string>() : "";
    }
    // The balance put on the player's account, as the game's own upload would.
    void PutBalance(const std::string& url, int32_t playerId) {
        testsupport::HeadlessRuntime runtime(_folder.PathOf("uploader"));
        ASSERT_TRUE(runtime.booted);
        VexFramework::ConstantSetting::Instance()->server.url = url;
        UserGameDataManager::Instance()->data.playerId = playerId;
        engine::LogCapture log;
        RqServerHelper::UploadUserData(RqServerHelper::kTotalCash, BALANCE);
        for (int i = 0; i < 500 && !log.Contains("上传玩家信息-ec:0"); ++i) {
            runtime.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(log.Contains("上传玩家信息-ec:0")) << "the balance is on the server";
    }

    // The server's --db for the backend under test.
    std::string Database() {
        if (GetParam() == Backend::Sqlite) return _folder.PathOf("server.db");
        _postgres = std::make_unique<testsupport::PostgresDatabase>();
        return _postgres->Made() ? _postgres->Url() : "";
    }

    testsupport::TempFolder _folder{"withdrawal-e2e"};
    std::unique_ptr<testsupport::PostgresDatabase> _postgres;
};

TEST_P(WithdrawalEndToEndTest, TiersFromTheServerAPaidAndARefusedWithdrawalAndTheRecords) {
    std::ofstream(_folder.PathOf("tiers.json")) << TIERS;
    const std::string database = Database();
    ASSERT_FALSE(database.empty()) << _postgres->Error();
    e2e::ReferenceServer server(database, {"--tiers", _folder.PathOf("tiers.json")});
    ASSERT_FALSE(server.url.empty()) << "the reference server did not start";
    e2e::GameSession game(_folder.PathOf("game"), {"--server", server.url});
    ASSERT_TRUE(game.Running());

    // The rows are made from the tiers known when the screen first opens.
    Json state = StateWhen(game, [](const Json& s) {
        return s["profile"].value("playerId", 0) != 0 && s["withdrawal"].value("tiers", 0) == 3;
    });
    const int32_t playerId = state["profile"].value("playerId", 0);
    ASSERT_NE(playerId, 0);
    PutBalance(server.url, playerId);

    game.Send({{"cmd", "tap"}, {"path", "Hud/TopBar/TopInfo/GetCash"}});
    game.Send({{"cmd", "ads"}, {"close", true}});  // the screen's interstitial
    state = StateWhen(game, [](const Json& s) { return Screen(s).value("rows", Json::array()).size() == 3; });
    EXPECT_EQ(Row(state, 0)["cash"], "0.30");
    EXPECT_EQ(Row(state, 1)["cash"], "50.00");
    EXPECT_EQ(Row(state, 2)["cash"], "1.00");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Row(state, i)["percent"], "100%");
        EXPECT_EQ(Row(state, i)["button"], "get");
    }

    // No WeChat account yet: the press logs in, the bind brings the server's balance.
    const std::string first = "DialogManager/Canvas/RedPacketBorderUI/List/Content/Item0/Get";
    game.Send({{"cmd", "tap"}, {"path", first}});
    state = StateWhen(game, [](const Json& s) {
        return !s["profile"].value("openId", std::string()).empty() && Screen(s)["balance"] == "0.50";
    });
    EXPECT_EQ(Row(state, 0)["button"], "get") << "nothing asked for before the login";

    game.Send({{"cmd", "tap"}, {"path", first}});
    state = StateWhen(
        game, [](const Json& s) { return Toast(s) == "提现成功!" && Screen(s)["balance"] == "0.20"; });
    EXPECT_EQ(Row(state, 0)["button"], "done");

    game.Send({{"cmd", "tap"}, {"path", "DialogManager/Canvas/RedPacketBorderUI/List/Content/Item1/Get"}});
    state = StateWhen(game, [](const Json& s) { return Toast(s) == "余额不足!"; });
    EXPECT_EQ(Screen(state)["balance"], "0.20") << "a refusal leaves the balance";
    state = StateWhen(game, [](const Json& s) { return Row(s, 1)["button"] != "done"; });
    EXPECT_EQ(Row(state, 1)["button"], "get") << "the server's marks replace the one set on asking";
    EXPECT_EQ(Row(state, 0)["button"], "done");

    game.Send({{"cmd", "tap"}, {"path", "DialogManager/Canvas/RedPacketBorderUI/List/Content/Item2/Get"}});
    state = StateWhen(game, [](const Json& s) { return Toast(s) == "登录天数不足9天"; });
    EXPECT_EQ(Row(state, 2)["button"], "get") << "refused before any request";

    game.Send({{"cmd", "tap"}, {"text", "提现记录"}});
    state = StateWhen(game, [](const Json& s) {
        const Json records = s["withdrawal"].value("records", Json::object());
        return records.value("shown", false) && !records.value("waiting", true);
    });
    const Json rows = state["withdrawal"]["records"]["rows"];
    ASSERT_EQ(rows.size(), 1u) << "only the paid withdrawal";
    EXPECT_EQ(rows[0]["cash"], "0.3元");
    EXPECT_EQ(rows[0]["status"], "审核中");
    EXPECT_FALSE(rows[0].value("time", std::string()).empty());
    EXPECT_EQ(game.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, WithdrawalEndToEndTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
