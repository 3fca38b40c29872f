#pragma once
// One withdrawal tier as the game server lists it. Its position in RedPackManager::configs is the
// tier index used by the profile's withdrawRecord and by the screens.

#include <cstdint>
#include <string>

#include "framework/record_archive.h"

struct WithdrawConfig {
    std::string id;    // the server's key of the tier, a decimal integer sent back when withdrawing
    int32_t cash = 0;  // fen
    int32_t loginDayLimit = 0;
    int32_t videoNumLimit = 0;
    int32_t totalScoreLimit = 0;

    void Visit(VexFramework::RecordArchive& a) {
        a("id", id);
        a("cash", cash);
        a("loginDayLimit", loginDayLimit);
        a("videoNumLimit", videoNumLimit);
        a("totalScoreLimit", totalScoreLimit);
    }
};
