#pragma once
// One occupied square of a saved board: its id and the block's shown colour.

#include <cstdint>

#include "framework/record_archive.h"
#include "puzzle/block_color_type.h"

class SquareSaveData {
public:
    int32_t id = 0;
    BlockColorType colorType = BlockColorType::blue;

    void Visit(VexFramework::RecordArchive& a) {
        a("id", id, 0, 80);  // square ids of the 9 x 9 board
        a("colorType", colorType, BlockColorType::blue, BlockColorType::purple);
    }
};
