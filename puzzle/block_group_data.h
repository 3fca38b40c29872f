#pragma once
// One shape of the piece catalogue: a box of row × column cells, row by row from the top; a 1 is a
// block, anything else an empty cell. Ordered by id.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/record_archive.h"
#include "puzzle/block_group_hard_type.h"

class BlockGroupData {
public:
    static constexpr int32_t MAX_SIDE = 9;  // the board's side

    int32_t id = 0;
    int32_t type = 0;  // the family the shape belongs to
    int32_t row = 1;
    int32_t column = 1;
    BlockGroupHardType blockGroupHardType = BlockGroupHardType::A;
    std::vector<uint8_t> data;

    bool operator<(const BlockGroupData& other) const { return id < other.id; }
    bool IsBlock(int32_t i, int32_t j) const { return data[static_cast<size_t>(i * column + j)] == 1; }
    int32_t BlockCount() const;
    // Empty when the shape can be used; otherwise what is wrong with it.
    std::string Problem() const;

    void Visit(VexFramework::RecordArchive& a);
};
