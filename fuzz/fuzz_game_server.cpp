// The reference server's request path: a request body is unscrambled, dispatched against a fresh
// SQLite database holding one bound account, and the answer scrambled. The answer must unscramble
// to a JSON object with a whole-number "ec", whatever came in.
//
// The input is the request's text and the body is its scrambling (what a client sends): the
// scrambling is a one-to-one map for each length, so every body is still reached, and the
// fuzzer's mutations of the text stay meaningful.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "services/rq_codec.h"
#include "tools/game_server/account_store.h"
#include "tools/game_server/request_dispatcher.h"
#include "tools/game_server/withdraw_tiers.h"

namespace {

namespace fs = std::filesystem;

// The game's keys (assets/config/ConstantSetting.json), so seeds read like the game's requests.
constexpr int32_t ENCRYPT_KEY = 5821;
constexpr int32_t DECRYPT_KEY = 3907;
// 2026-12-24 12:00 UTC: a fixed day, so login-day counting does not depend on when the run is.
constexpr std::time_t NOW = 1798113600;

std::optional<WithdrawTiers> tiers;
fs::path database;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    setenv("TZ", "UTC", 1);
    tzset();
    std::string error;
    tiers = WithdrawTiers::Load(std::string(BLOCKPUZZLE_SOURCE_ASSETS) + "/../tools/game_server/withdraw_tiers.json", error);
    if (!tiers) fuzzsupport::Fail("the server's tiers cannot be read");
    database = fuzzsupport::Folder("fuzz-server").Path() / "accounts.db";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bodies past the server's limit never reach the dispatcher (the HTTP layer refuses them).
    if (size > 64 * 1024) return 0;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(database.string() + suffix);
    AccountStore store;
    if (!store.Open(database.string())) fuzzsupport::Fail("the database cannot be opened");
    // One player exists, with a WeChat account and some balance, so withdrawals get past the first
    // checks.
    const int64_t day = RequestDispatcher::DayNumber(NOW);
    const std::optional<int32_t> player = store.Login(0, 105, "default", day);
    if (!player || store.Bind(*player, "o1", day) != player ||
        store.Upload(*player, {{"totalcash", 5000}, {"maxlevel", 20000}}, false) != AccountStore::Result::Ok)
        fuzzsupport::Fail("the fixed account cannot be made");
    const RequestDispatcher dispatcher(store, *tiers, CustomValues{1, 0, engine::Json::object()}, [] { return NOW; });

    // The seeds name that player 1, as a client would after its login; new ids are drawn at random, so
    // the requests are pointed at the id this account was given.
    std::string request(fuzzsupport::Text(data, size));
    const std::string seeded = "\"playerid\":1";
    const std::string given = "\"playerid\":" + std::to_string(*player);
    for (size_t at = request.find(seeded); at != std::string::npos;) {
        const size_t end = at + seeded.size();
        if (end < request.size() && request[end] >= '0' && request[end] <= '9') {
            at = request.find(seeded, end);  // a longer number: left as it is
            continue;
        }
        request.replace(at, seeded.size(), given);
        at = request.find(seeded, at + given.size());
    }
    const std::vector<uint8_t> bytes = RqCodec::Encrypt(request, ENCRYPT_KEY);
    const std::string body(bytes.begin(), bytes.end());
    // As GameServer::Serve does it.
    const RequestDispatcher::Outcome outcome = dispatcher.Handle(RqCodec::DecryptRequest(body, ENCRYPT_KEY));
    const std::string answerBody = RqCodec::EncryptAnswer(engine::DumpJson(outcome.answer), DECRYPT_KEY);

    const std::optional<std::string> text = RqCodec::Decrypt(answerBody, DECRYPT_KEY);
    const std::optional<engine::Json> answer = text ? engine::ParseJson(*text) : std::nullopt;
    if (!answer || !answer->is_object()) fuzzsupport::Fail("the answer is not a scrambled JSON object");
    const auto ec = answer->find("ec");
    if (ec == answer->end() || !ec->is_number_integer()) fuzzsupport::Fail("the answer has no whole-number ec");
    return 0;
}
