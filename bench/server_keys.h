#pragma once
// The server scrambling's keys as the game ships them (its configuration asset), for the benchmarks
// that talk to the reference server the way the game does.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/json.h"

namespace bench {

struct ServerKeys {
    int32_t encrypt = 0;
    int32_t decrypt = 0;
};

inline ServerKeys ReadServerKeys() {
    std::ifstream in(std::string(BLOCKPUZZLE_SOURCE_ASSETS) + "/config/ConstantSetting.json");
    std::stringstream text;
    text << in.rdbuf();
    const engine::Json config = engine::ParseJson(text.str()).value_or(engine::Json::object());
    const engine::Json server = config.value("server", engine::Json::object());
    return {server.value("encryptKey", 0), server.value("decryptKey", 0)};
}

}  // namespace bench
