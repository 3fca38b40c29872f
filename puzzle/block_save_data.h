#pragma once
// One offered piece of a saved game: its catalogue id and its colour (that of its first block).

#include <cstdint>

#include "framework/record_archive.h"
#include "puzzle/block_color_type.h"

class BlockSaveData {
public:
    int32_t id = 0;
    BlockColorType colorType = BlockColorType::blue;

    void Visit(VexFramework::RecordArchive& a) {
        a("id", id, 0, INT32_MAX);  // the catalogue decides which ids exist
        a("colorType", colorType, BlockColorType::blue, BlockColorType::purple);
    }
};
