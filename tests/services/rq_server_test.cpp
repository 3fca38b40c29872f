// The game server's client: request texts, the answers' handlers, and the transport over loopback.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/singleton_registry.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "services/constant_setting.h"
#include "services/i_rq_server_listener.h"
#include "services/platform_manager.h"
#include "services/rq_codec.h"
#include "framework/game_tips.h"
#include "framework/tip_text.h"
#include "engine/ui/label.h"
#include "services/rq_server_helper.h"
#include "services/rq_server_manager.h"
#include "tests/support/recording_plugin.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/refusing_port.h"
#include "tests/support/temp_folder.h"

namespace {
using engine::Json;
using VexFramework::RqServerManager;

// What the listener heard, in order.
class RecordingListener : public IRqServerListener {
public:
    // Each call becomes one line of text in order of arrival, so a test can compare content and
    // sequence together.
    std::vector<std::string> heard;
    void OnLogin(int32_t id) override { heard.push_back("login " + std::to_string(id)); }
    void OnBindWechat(int32_t id) override { heard.push_back("bind " + std::to_string(id)); }
    void OnPlayerData(const Json& data) override { heard.push_back("data " + engine::DumpJson(data)); }
    // An empty order still leaves the blank before it, which is why expected texts such as "cash 0
    // 57 " end in a space.
    void OnWithdrawCash(int32_t status, int32_t balance, const std::string& order) override {
        heard.push_back("cash " + std::to_string(status) + " " + std::to_string(balance) + " " + order);
    }
    void OnWithdrawConfig(const Json& data) override { heard.push_back("tiers " + engine::DumpJson(data)); }
    void OnWithdrawRecord(const Json& data) override { heard.push_back("records " + engine::DumpJson(data)); }
    void OnWithdrawFailed() override { heard.push_back("withdraw failed"); }
};

// Runs the real client on a headless runtime, with a recording listener at its end and, where a
// test calls Serve, a loopback server that decodes and keeps the requests. Answers come back on
// the client's side as frames are pumped, so a test sends, waits with FramesUntil and then
// compares.
class RqServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _runtime = std::make_unique<testsupport::HeadlessRuntime>(_folder.PathOf("data"));
        ASSERT_TRUE(_runtime->booted);
        client = RqServerManager::Instance();
        listener = std::make_shared<RecordingListener>();
        client->Init(listener);
    }
    // The server stops and its thread is joined before anything else goes. A thread still joinable
    // when destroyed would end the program, and the server's handler writes to the mutex and lists
    // of this object.
    void TearDown() override {
        if (_server) {
            _server->stop();
            _thread.join();
        }
        _runtime.reset();
    }
    void Frames(int n) { _runtime->Frames(n); }
    // Pumps frames until the condition holds (a loopback answer takes a few milliseconds).
    template <class F>
    bool FramesUntil(F done, int cap = 600) {
        // The short sleep gives the server's thread real time to answer, since frames alone may
        // pass faster than that. With 600 rounds of at least 2 ms the wait lasts 1.2 seconds or
        // more before it gives up.
        for (int i = 0; i < cap && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more after the last round, so an answer that came in on the final frame still
        // counts.
        return done();
    }
    // A loopback server answering with `answer(request text)`; the client's address points at it.
    void Serve(std::function<void(const std::string&, httplib::Response&)> answer) {
        _server = std::make_unique<httplib::Server>();
        // One request per connection, so no idle connection is kept open when the test ends.
        _server->set_keep_alive_max_count(1);
        // The server runs on a thread of its own: it touches nothing of the engine, and what it
        // records is guarded.
        const int32_t key = VexFramework::ConstantSetting::Instance()->server.encryptKey;
        _server->Post("/api", [this, answer, key](const httplib::Request& req, httplib::Response& res) {
            const std::string text = RqCodec::DecryptRequest(req.body, key);
            {
                // The lock covers the two lists and is released before `answer` runs. Some answers
                // sleep for hundreds of milliseconds, and holding it that long would stall the
                // main thread in Received().
                std::lock_guard<std::mutex> lock(_mutex);
                _received.push_back(text);
                _contentTypes.push_back(req.get_header_value("Content-Type"));
            }
            answer(text, res);
        });
        // The system picks a free port, and it is known before listening begins. Tests therefore
        // need no fixed port.
        const int port = _server->bind_to_any_port("127.0.0.1");
        // Listening blocks until stop() is called, hence the thread. The loop that follows waits
        // until the server runs, so the first request cannot come too early.
        _thread = std::thread([this] { _server->listen_after_bind(); });
        while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        VexFramework::ConstantSetting::Instance()->server.url = "http://127.0.0.1:" + std::to_string(port) + "/api";
    }
    // The answer body for a text (the key is read on the main thread, before the server starts).
    std::function<std::string(const std::string&)> Scrambler() {
        const int32_t key = VexFramework::ConstantSetting::Instance()->server.decryptKey;
        // The key is captured by value, so the returned function can run on the server's thread
        // without touching the settings.
        return [key](const std::string& text) { return RqCodec::EncryptAnswer(text, key); };
    }
    // Gives out a copy made under the lock, because the server's thread may add to the list while
    // a test is still comparing.
    std::vector<std::string> Received() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _received;
    }
    std::vector<std::string> ContentTypes() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _contentTypes;
    }

    RqServerManager* client = nullptr;
    std::shared_ptr<RecordingListener> listener;

private:
    // Declared before the runtime and so destroyed after it: the data folder is there for as long
    // as the runtime may use it.
    testsupport::TempFolder _folder{"rq"};
    std::unique_ptr<testsupport::HeadlessRuntime> _runtime;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::mutex _mutex;
    std::vector<std::string> _received;
    std::vector<std::string> _contentTypes;
};

TEST(RqCodecTest, MasksFollowTheLengthAndTheIndex) {
    // Byte i is XORed with the low eight bits of length + key + i. For "abc" and key 250 the masks
    // are 253, 254 and 255, and 'a' (0x61) becomes 0x61 ^ 0xFD = 0x9C.
    const std::vector<uint8_t> body = RqCodec::Encrypt("abc", 250);
    ASSERT_EQ(body.size(), 3u);
    const int masks[] = {(3 + 250) & 0xFF, (3 + 250 + 1) & 0xFF, (3 + 250 + 2) & 0xFF};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(body[static_cast<size_t>(i)], ("abc"[i] ^ masks[i]) & 0xFF) << i;
    // The length is part of the mask: two bytes start at 252 and three at 253, so the shared first
    // letter 'a' comes out differently.
    EXPECT_NE(RqCodec::Encrypt("ab", 250)[0], RqCodec::Encrypt("abc", 250)[0]) << "equal prefixes, other lengths";
    EXPECT_EQ(RqCodec::Encrypt("abc", 250), body) << "the same text, the same bytes";

    // An empty array is a valid answer with an empty text. It differs from the malformed bodies
    // below, which give no value at all.
    EXPECT_EQ(RqCodec::Decrypt("[]", 7), std::string());
    // Answers use another form than requests: a JSON array of numbers, masked with key + index and
    // without the length. Here 'x' ^ 7 and 'y' ^ 8 make [127,113].
    const std::string two = engine::DumpJson(Json::array({'x' ^ 7, 'y' ^ 8}));
    EXPECT_EQ(RqCodec::Decrypt(two, 7), std::string("xy"));
    // In turn: not an array, an element that is not a number, not JSON at all, and an array inside
    // the array.
    for (const char* bad : {"{}", "[\"a\"]", "not json", "[1,[2]]"}) EXPECT_FALSE(RqCodec::Decrypt(bad, 7)) << bad;
}

TEST(RqServerHelpersTest, DigestQueryAndVersion) {
    EXPECT_EQ(RqServerManager::MD5Encrypt(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(RqServerManager::MD5Encrypt("红包"), "4dfa3b47e701c7581cb8dda9c8eadb6f");
    // Lengths around the padding's edges (55, 56, 64 bytes) and several blocks.
    const std::pair<std::string, const char*> digests[] = {
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"}};
    // With 55 bytes the closing mark and the 8-byte length just fit one 64-byte block, 55 + 1 + 8
    // = 64. One byte more needs a second block, which is where a padding mistake would show.
    for (const auto& [text, digest] : digests) EXPECT_EQ(RqServerManager::MD5Encrypt(text), digest) << text.size();
    // The pairs keep the order in which they are given, b before a here. An address that already
    // has a query is continued with "&", and an empty list still leaves the "?".
    EXPECT_EQ(RqServerManager::CreateGetData("http://h/a", {{"b", "2"}, {"a", "1"}}), "http://h/a?b=2&a=1");
    EXPECT_EQ(RqServerManager::CreateGetData("http://h/a?x=0", {{"a", "1"}}), "http://h/a?x=0&a=1");
    EXPECT_EQ(RqServerManager::CreateGetData("http://h/a", {}), "http://h/a?");
    // The number is made from the version's digits, so 1.0.5 gives the 105 that the request texts
    // carry.
    EXPECT_EQ(RqServerManager::VersionNumber("1.0.5"), 105);
    EXPECT_EQ(RqServerManager::VersionNumber("1.0.5-beta"), std::nullopt) << "not digits and dots: no request";
    EXPECT_EQ(RqServerManager::VersionNumber(""), std::nullopt);
}

TEST_F(RqServerTest, RequestTextsByteForByte) {
    Serve([](const std::string&, httplib::Response& res) { res.set_content("[]", "text/plain"); });
    // UploadUserData takes no player id, so the 57 in its text has to come from the profile.
    UserGameDataManager::Instance()->data.playerId = 57;
    client->RequestLogin(0);
    client->RequestUploadVideoEvent(57);
    RqServerHelper::UploadUserData("totalcash", 230);
    client->RequestPlayerData(57);
    client->RequestWithdrawCash(57, "oX", 3);
    client->RequestBindWechat(57, "oX");
    client->RequestWithdrawConfig(57);
    client->RequestWithdrawRecord(57);
    client->RequestCustomData();
    // Nine calls make ten requests, because RequestCustomData sends two: getAdId and getLate.
    ASSERT_TRUE(FramesUntil([this] { return Received().size() == 10; }));
    std::vector<std::string> received = Received();
    // Requests may reach the server in another order than they were sent, so both sides are
    // compared sorted. The expected list must stay in byte order, where capitals come before small
    // letters: getAdId, getLate, getWithdrawConfig, getplayerdata.
    std::sort(received.begin(), received.end());
    const std::vector<std::string> expected = {
        R"({"action":"bindopenid","playerid":57,"openid":"oX"})",
        R"({"action":"getAdId","packagename":"com.vex.blockpuzzle","channel":"default","version":105})",
        R"({"action":"getLate","packagename":"com.vex.blockpuzzle","channel":"default","version":105})",
        R"({"action":"getWithdrawConfig","playerid":57,"packagename":"com.vex.blockpuzzle"})",
        R"({"action":"getplayerdata","playerid":57,"info":"[\"openid\",\"totalcash\",\"totalpay\",\"loginday\",\"continuousloginday\",\"videonum\",\"maxlevel\",\"withdrawalrecord\"]"})",
        R"({"action":"login","playerid":0,"version":105,"channel":"default"})",
        R"({"action":"updateplayerdata","playerid":57,"event":"videonum"})",
        R"({"action":"updateplayerdata","playerid":57,"type":"replace","info":"{\"totalcash\":230}"})",
        R"({"action":"withdraw","playerid":57,"type":"cash","openid":"oX","packagename":"com.vex.blockpuzzle","degree":3})",
        R"({"action":"withdrawrecord","playerid":57})",
    };
    EXPECT_EQ(received, expected);
    EXPECT_EQ(ContentTypes()[0], "application/octet-stream");
}

TEST_F(RqServerTest, AnswerHandlers) {
    enum Handler { Login, Bind, Withdraw, PlayerData, Tiers, Records };
    // The handlers differ in what they accept. Login needs an ec of 0, while a bind with ec 5 and
    // tiers with ec 1 still reach the listener; player data refuses an ec sent as text. Missing
    // numbers are passed on as 0. Cash is turned into hundredths with rounding: 0.57 × 100 falls
    // just below 57 in floating point, and cutting it off would give 56.
    const struct {
        const char* answer;
        Handler handler;
        std::vector<std::string> heard;
    } cases[] = {
        {R"({"playerid":9})", Login, {}},
        {R"({"ec":3,"playerid":9})", Login, {}},
        {R"({"ec":0})", Login, {"login 0"}},
        {R"({"ec":5,"oldplayerid":12})", Bind, {"bind 12"}},
        {R"({"ec":0,"status":0,"totalcash":1500})", Withdraw, {"cash 0 150000 "}},
        {R"({"ec":0,"totalcash":0.57})", Withdraw, {"cash 0 57 "}},
        {R"({"ec":0,"status":-5,"orderid":"A1"})", Withdraw, {"cash -5 0 A1"}},
        {R"({"ec":0})", Withdraw, {"cash 0 0 "}},
        {R"({"ec":"0","data":{"maxlevel":5}})", PlayerData, {}},
        {R"({"ec":0,"data":{"maxlevel":5}})", PlayerData, {"data {\"maxlevel\":5}"}},
        {R"({"ec":1,"withdrawConfig":{"2":{},"1":{}}})", Tiers, {"tiers {\"2\":{},\"1\":{}}"}},
        {R"({"ec":0,"data":[]})", Records, {"records []"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // All rows share one listener, so it is emptied before each answer. Otherwise the lines of
        // earlier rows would be compared again.
        listener->heard.clear();
        // The handlers are called directly with parsed JSON, so no server is needed and the codec
        // plays no part here.
        const Json answer = *engine::ParseJson(c.answer);
        switch (c.handler) {
            case Login: client->OnLoginAnswer(answer); break;
            case Bind: client->OnBindAnswer(answer); break;
            case Withdraw: client->OnWithdrawAnswer(answer); break;
            case PlayerData: client->OnPlayerDataAnswer(answer); break;
            case Tiers: client->OnWithdrawConfigAnswer(answer); break;
            case Records: client->OnWithdrawRecordAnswer(answer); break;
        }
        EXPECT_EQ(listener->heard, c.heard);
    }
    engine::LogCapture log;
    client->OnBindAnswer(*engine::ParseJson(R"({"ec":5,"oldplayerid":12})"));
    EXPECT_TRUE(log.Contains("绑定微信-ec:5"));
    testsupport::RecordingPlugin* plugin = testsupport::RecordingPlugin::Install();
    // The two values go out in different forms: `late` as a number, `adid` as JSON text with its
    // quotes kept.
    client->OnCustomDataAnswer(*engine::ParseJson(R"({"ec":0,"late":1,"adid":"abc"})"));
    EXPECT_EQ(plugin->calls, (std::vector<std::string>{"SetCustomValue(kNativePress, 1)",
                                                        "SetCustomValue(kAdConfig, \"abc\")"}));
}

TEST_F(RqServerTest, ProfileMergesTheServersValues) {
    RqServerHelper helper;
    UserGameData& profile = UserGameDataManager::Instance()->data;
    profile.openId = "local";
    // The score comes from "maxlevel", and 230.7 is cut to 230, not rounded. One member of the
    // wrong type does not keep the others from being taken.
    helper.OnPlayerData(*engine::ParseJson(
        R"({"maxlevel":900,"totalcash":230.7,"openid":"server","loginday":"x","withdrawalrecord":{"cash":[1,0,1]},"ban":1})"));
    EXPECT_EQ(profile.totalScore, 900);
    EXPECT_EQ(profile.totalCash, 230);
    EXPECT_EQ(profile.openId, "local") << "never overwritten";
    EXPECT_EQ(profile.loginDay, 0) << "a member of the wrong type is ignored";
    EXPECT_EQ(profile.withdrawRecord[0], 1);
    EXPECT_EQ(profile.withdrawRecord[2], 1);

    Json many = Json::array();
    // Forty marks are more than the profile's 17 slots, so the check below shows that the list
    // does not grow with the answer.
    for (int i = 0; i < 40; ++i) many.push_back(1);
    helper.OnPlayerData({{"withdrawalrecord", {{"cash", many}}}});
    EXPECT_EQ(profile.withdrawRecord.size(), 17u) << "marks beyond the tiers' slots have nowhere to go";

    helper.OnWithdrawConfig(*engine::ParseJson(
        R"({"2":{"cash":300,"logindaylimit":2,"videonumlimiit":5,"levellimit":100},"1":{"cash":30},"bad":7})"));
    // Tiers are used by position in this list, by the rows as well as by the withdrawal marks.
    // That is why the entry "bad" is kept as an empty tier: dropping it would move up whatever
    // followed.
    RedPackManager* redPacks = RedPackManager::Instance();
    ASSERT_EQ(redPacks->configs.size(), 3u) << "a tier that is not an object keeps its place";
    EXPECT_EQ(redPacks->configs[0].id, "2") << "the server's order";
    EXPECT_EQ(redPacks->configs[0].videoNumLimit, 5);
    EXPECT_EQ(redPacks->configs[1].id, "1");
    EXPECT_EQ(redPacks->configs[2].cash, 0);

    // The balance arrives in hundredths, as OnWithdrawAnswer passes it on, and is divided back:
    // 150000 becomes 1500. A status other than 0, as in the next call, leaves the profile's cash
    // alone.
    helper.OnWithdrawCash(0, 150000, "");
    EXPECT_EQ(profile.totalCash, 1500);
    helper.OnWithdrawCash(-5, 0, "");
    EXPECT_EQ(profile.totalCash, 1500);
}

// Negative or absurd values of a server answer used to land in the profile as they came.
TEST_F(RqServerTest, ProfileTakesOnlyValuesInRangeFromTheServer) {
    RqServerHelper helper;
    UserGameData& profile = UserGameDataManager::Instance()->data;
    const struct {
        const char* member;
        int64_t sent;
        // A pointer to member lets one loop write and read whichever profile field the row is
        // about.
        int32_t UserGameData::*field;
        bool taken;
    } cases[] = {
        {"maxlevel", 2147483647, &UserGameData::totalScore, true},
        {"maxlevel", -1, &UserGameData::totalScore, false},
        {"totalcash", -500, &UserGameData::totalCash, false},
        {"totalcash", 2'000'000'000, &UserGameData::totalCash, false},
        {"totalcash", 1234, &UserGameData::totalCash, true},
        {"totalpay", -1, &UserGameData::totalPay, false},
        {"loginday", 1'000'000, &UserGameData::loginDay, false},
        {"loginday", 30, &UserGameData::loginDay, true},
        {"continuousloginday", -3, &UserGameData::continuousLoginDay, false},
        {"videonum", -7, &UserGameData::videoNum, false},
        {"videonum", 8, &UserGameData::videoNum, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.sent));
        // 77 is none of the values sent, so finding it afterwards means that the answer was
        // refused, and a taken value cannot be mistaken for it.
        profile.*(c.field) = 77;
        engine::LogCapture log;
        helper.OnPlayerData({{c.member, c.sent}});
        EXPECT_EQ(profile.*(c.field), c.taken ? c.sent : 77);
        // Checked both ways: a refused value has to leave a log line, and a taken one must not.
        EXPECT_EQ(log.Contains("ignored"), !c.taken);
    }
    profile.withdrawRecord.assign(17, 0);
    // Marks are judged one by one. The -4 and the 9 leave their slots at 0, and the 1 after them
    // is still stored in slot 3.
    helper.OnPlayerData({{"withdrawalrecord", {{"cash", {1, -4, 9, 1}}}}});
    EXPECT_EQ(profile.withdrawRecord[0], 1);
    EXPECT_EQ(profile.withdrawRecord[1], 0) << "a mark is 0 or 1";
    EXPECT_EQ(profile.withdrawRecord[2], 0);
    EXPECT_EQ(profile.withdrawRecord[3], 1);
    profile.totalCash = 77;
    helper.OnWithdrawCash(0, -150000, "");
    EXPECT_EQ(profile.totalCash, 77) << "no negative balance after a withdrawal";
}

TEST_F(RqServerTest, TransportFailuresAndAnswersInAnyOrder) {
    // Scrambler() runs while the lambda is being made, on the main thread. The server's thread
    // then uses only the finished function with its copy of the key.
    Serve([scrambled = Scrambler()](const std::string& text, httplib::Response& res) {
        if (text.find("bindopenid") != std::string::npos) {
            res.status = 500;
            res.set_content("oops", "text/plain");
            return;
        }
        // The first request's answer is held back until the second has been answered.
        if (text.find("\"playerid\":1,") != std::string::npos || text.find("\"playerid\":1}") != std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The answer's id tells which request it belongs to: 100 for player 1, 200 for the other.
        const int id = text.find("\"playerid\":1") != std::string::npos ? 100 : 200;
        res.set_content(scrambled(R"({"ec":0,"playerid":)" + std::to_string(id) + "}"), "text/plain");
    });
    engine::LogCapture log;
    client->RequestBindWechat(4, "o");
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("errorMsg"); }));
    EXPECT_TRUE(log.Contains("action:\"bindopenid\", errorMsg:"));
    EXPECT_TRUE(listener->heard.empty()) << "no handler for an error status";

    // Player 1 is asked first but answered last, since the server holds that answer for 150 ms.
    // The listener therefore hears 200 before 100. A client that paired answers with requests by
    // order would mix the two up.
    client->RequestLogin(1);
    client->RequestLogin(2);
    ASSERT_TRUE(FramesUntil([this] { return listener->heard.size() == 2; }));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"login 200", "login 100"})) << "each answer to its own request";
    EXPECT_TRUE(log.Contains("action:\"login\", data:{\"ec\":0,\"playerid\":200}"));
}

TEST_F(RqServerTest, ASlowAnswerTimesOut) {
    Serve([scrambled = Scrambler()](const std::string&, httplib::Response& res) {
        // Three times the 0.2 seconds the client is given below, so the request runs out of time
        // well before the answer leaves.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        res.set_content(scrambled(R"({"ec":0,"playerid":1})"), "text/plain");
    });
    RqServerManager::timeoutSeconds = 0.2f;
    engine::LogCapture log;
    client->RequestLogin(0);
    const bool failed = FramesUntil([&] { return log.Contains("action:\"login\", errorMsg:"); });
    // The timeout is static and outlives this test, so it is set back before the result is
    // checked. Keeping the result in `failed` makes that happen on success and failure alike.
    RqServerManager::timeoutSeconds = 10;
    EXPECT_TRUE(failed);
    EXPECT_TRUE(listener->heard.empty());
}

// A text nested 100,000 deep fits well inside the answers' limit; it used to overflow the stack at
// every start. Now it is no answer: logged, no handler, the game goes on.
TEST_F(RqServerTest, AnAnswerNestedTooDeeplyIsNoAnswer) {
    // The brackets are balanced, so depth is the one thing wrong with this text: 100,000 arrays
    // inside each other as the data of an answer whose ec is 0.
    const std::string deep =
        R"({"ec":0,"data":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    Serve([scrambled = Scrambler(), deep](const std::string&, httplib::Response& res) {
        res.set_content(scrambled(deep), "text/plain");
    });
    engine::LogCapture log;
    client->RequestPlayerData(3);
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("action:\"getplayerdata\", data:"); }));
    // The text is already logged at this point. Two more frames give a handler the chance to run,
    // so an empty list really means that none was called.
    Frames(2);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_FALSE(RqCodec::Decrypt(std::string(100'000, '[') + std::string(100'000, ']'), 7))
        << "nested arrays are no answer body either";
}

TEST_F(RqServerTest, AnAnswerBodyPastTheAnswersLimitFailsTheRequest) {
    Serve([](const std::string&, httplib::Response& res) {
        // The body is an empty array padded with blanks to two bytes over the limit. It would be
        // valid JSON, so size is the one reason to fail it.
        res.set_content("[" + std::string(RqCodec::MAX_ANSWER_BODY_BYTES, ' ') + "]", "text/plain");
    });
    engine::LogCapture log;
    client->RequestLogin(0);
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("action:\"login\", errorMsg:"); }));
    EXPECT_TRUE(log.Contains("larger than"));
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(RqServerTest, AnUnreachableServerIsLoggedOnly) {
    // Has to stay alive until both requests have failed, because it is what keeps the port
    // refusing.
    testsupport::RefusingPort down;
    VexFramework::ConstantSetting::Instance()->server.url = "http://127.0.0.1:" + std::to_string(down.Port()) + "/api";
    engine::LogCapture log;
    client->RequestWithdrawRecord(3);
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("action:\"withdrawrecord\", errorMsg:"); }));
    EXPECT_TRUE(listener->heard.empty());

    // A withdrawal without its answer is heard of, so it cannot look done.
    client->RequestWithdrawCash(3, "o", 1);
    // The record request above failed with nothing but a log line. The withdrawal also calls the
    // listener, because its tier was marked when the request left and somebody has to undo that.
    ASSERT_TRUE(FramesUntil([this] { return !listener->heard.empty(); }));
    EXPECT_EQ(listener->heard, std::vector<std::string>{"withdraw failed"});
}

TEST_F(RqServerTest, AWithdrawalWithoutAnswerTakesItsMarkBack) {
    RqServerHelper helper;
    UserGameDataManager* profile = UserGameDataManager::Instance();
    profile->MarkWithdrawn(0);
    profile->MarkWithdrawn(1);
    // Counts from one, so 2 means slot 1. Slot 0 belongs to an earlier withdrawal and must keep
    // its mark when this one is taken back.
    RedPackManager::curGetLv = 2;  // the second tier was asked for
    helper.OnWithdrawFailed();
    EXPECT_TRUE(profile->GetWithdrawRecord(0));
    EXPECT_FALSE(profile->GetWithdrawRecord(1));
    // The player is told as well: the mark disappears together with a toast, not silently.
    EXPECT_EQ(VexFramework::GameTips::Instance()->Tip()->tipText->Text(), RqServerHelper::WITHDRAW_FAILED_TOAST);
}

}  // namespace
