#pragma once
// How far one player's balance may grow and how many rewarded videos may count in one day: what the
// game's reward configuration can pay in a day at the very most. A player id is the only credential
// the protocol has, so these bounds are what stops a forged client from uploading any balance it likes.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/json.h"

struct DailyLimits {
    // The tutorial's one-time gift (2 yuan), which comes on top of the envelopes.
    static constexpr int64_t FIRST_GIFT_FEN = 200;
    static constexpr int64_t SECONDS_PER_DAY = 86'400;

    int64_t cash = std::numeric_limits<int64_t>::max();    // fen the balance may grow by
    int64_t videos = std::numeric_limits<int64_t>::max();  // video events counted

    // The bound for the game's configuration assets RedEnvelopeConfigService and GameSettings (their
    // JSON objects; missing members take the game's defaults). Each video pays at most one envelope (the
    // largest tier's maximum); a day holds dailyMax online and start-of-game envelopes, refreshLimitMax
    // refresh videos plus one per refreshLimitInterval of play, one revival (half an envelope) per game
    // of at least reliveLimit.gameTime seconds, and the first gift.
    static DailyLimits FromRewardConfig(const engine::Json& redEnvelopeConfigService,
                                        const engine::Json& gameSettings);
    // The bound for the configuration assets in assetsDir/config; none with the reason in error.
    static std::optional<DailyLimits> FromAssets(const std::string& assetsDir, std::string& error);
};
