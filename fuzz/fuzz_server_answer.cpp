// The game server's answers as the client meets them: the body goes through the unscrambling, the
// text through the JSON reader, and the object to every one of the client's answer handlers, whose
// listener merges it into the profile and the withdrawal lists.
//
// Each input is tried twice: as the raw body (what a broken or hostile server sends), and as the
// plain answer text, scrambled the way the reference server does, so that the handlers see
// well-formed objects often.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/json.h"
#include "fuzz/fuzz_support.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "services/constant_setting.h"
#include "services/rq_codec.h"
#include "services/rq_server_helper.h"
#include "services/rq_server_manager.h"

namespace {

using VexFramework::RqServerManager;

// The game's listener, except that a login sends no further requests: the fuzzer would otherwise
// queue HTTP requests to nowhere with every input.
class NoRequestHelper : public RqServerHelper {
public:
    void OnLogin(int32_t playerId) override {
        if (UserGameDataManager* profile = UserGameDataManager::Instance()) profile->data.playerId = playerId;
    }
    void OnBindWechat(int32_t playerId) override { OnLogin(playerId); }
};

testsupport::HeadlessRuntime* runtime = nullptr;

void FeedHandlers(const std::optional<std::string>& text) {
    if (!text) return;
    const std::optional<engine::Json> answer = engine::ParseJson(*text);
    // The client hands only objects to its handlers.
    if (!answer || !answer->is_object()) return;
    RqServerManager* client = RqServerManager::Instance();
    using Handler = void (RqServerManager::*)(const engine::Json&);
    for (Handler handler : {&RqServerManager::OnLoginAnswer, &RqServerManager::OnBindAnswer,
                            &RqServerManager::OnPlayerDataAnswer, &RqServerManager::OnUploadAnswer,
                            &RqServerManager::OnWithdrawAnswer, &RqServerManager::OnWithdrawConfigAnswer,
                            &RqServerManager::OnWithdrawRecordAnswer, &RqServerManager::OnCustomDataAnswer})
        (client->*handler)(*answer);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runtime = &fuzzsupport::Runtime("fuzz-answer");
    if (!runtime->booted) fuzzsupport::Fail("the headless engine did not boot");
    // Nothing this target does should reach a network; a refused loopback port makes sure.
    VexFramework::ConstantSetting::Instance()->server.url = "http://127.0.0.1:1/";
    RqServerManager::Instance()->Init(std::make_shared<NoRequestHelper>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzzsupport::Text(data, size);
    // Every input starts from the same profile and lists, so a finding replays alone.
    UserGameDataManager::Instance()->ResetData();
    RedPackManager::Instance()->configs.clear();
    RedPackManager::Instance()->recordDatas.clear();

    FeedHandlers(RqServerManager::Decrypt(input));

    const int32_t key = VexFramework::ConstantSetting::Instance()->server.decryptKey;
    const std::optional<std::string> roundTrip = RqCodec::Decrypt(RqCodec::EncryptAnswer(input, key), key);
    if (!roundTrip || *roundTrip != input) fuzzsupport::Fail("an answer the server scrambles does not unscramble to its text");
    FeedHandlers(roundTrip);

    // Toasts and anything else the handlers made are destroyed at the end of a frame.
    runtime->Frames(1);
    return 0;
}
