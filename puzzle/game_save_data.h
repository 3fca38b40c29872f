#pragma once
// The game in progress, as stored under "GameSaveData". The board and the offered pieces are
// copied in only when the record is saved; the counters are live. Field names are the stored
// format (vaildColors is spelled so).

#include <cstdint>
#include <vector>

#include "framework/data_base.h"
#include "puzzle/block_save_data.h"
#include "puzzle/square_save_data.h"
#include "puzzle/block_color_type.h"

class GameSaveData : public VexFramework::DataBase {
public:
    std::vector<SquareSaveData> squareData;
    std::vector<BlockSaveData> blockData;
    int32_t curScore = 0;
    bool isRevival = false;
    std::vector<BlockColorType> vaildColors;
    bool isShowTopScoreAnim = false;
    int32_t difficultScore = 0;
    int32_t totalCrush = 0;
    int32_t lots_crush2 = 0;
    int32_t lots_crush3 = 0;
    int32_t lots_crush4 = 0;
    int32_t refreshItem = 0;
    int32_t step = 0;
    bool isLoseOnce = false;

    void Visit(VexFramework::RecordArchive& a) override;
};
