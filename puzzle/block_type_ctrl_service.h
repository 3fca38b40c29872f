#pragma once
// The difficulty configuration (configuration asset). Only Score, the length of the difficulty
// cycle, is read by the game; the weights of the classes are fixed by the band of the score within
// its cycle.

#include <array>

#include "framework/config_singleton.h"
#include "framework/record_archive.h"

struct BlockTypeData {
    int32_t Score = 6000;
    int32_t ScoreMax = 800;
    float PA = 0, PB = 0, PC = 0, PD = 0, PE = 0;

    void Visit(VexFramework::RecordArchive& a);
};

class BlockTypeCtrlService : public VexFramework::ConfigSingleton<BlockTypeCtrlService> {
public:
    BlockTypeData BlockTypeConfig;

    // The weights of classes A to E for a difficulty score (inclusive upper bounds 300, 500, 700, 1000).
    std::array<float, 5> GetWeight(int32_t diffiultScore) const;
    void Visit(VexFramework::RecordArchive& a) override { a("BlockTypeConfig", BlockTypeConfig); }
};
