#pragma once
// The thresholds a game must reach before revival is offered (configuration asset).

#include <cstdint>

#include "framework/config_singleton.h"
#include "framework/record_archive.h"

struct ReliveLimit {
    int32_t score = 250;    // least score of the game
    int32_t gameTime = 90;  // least play time, seconds

    void Visit(VexFramework::RecordArchive& a) {
        a("score", score);
        a("gameTime", gameTime);
    }
};

class GameSettings : public VexFramework::ConfigSingleton<GameSettings> {
public:
    ReliveLimit reliveLimit;

    void Visit(VexFramework::RecordArchive& a) override { a("reliveLimit", reliveLimit); }
};
