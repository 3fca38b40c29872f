/*
 * Counts a shape's blocks, checks that its numbers describe a usable box, and names its fields for
 * the archive.
 */
#include "puzzle/block_group_data.h"

#include <algorithm>

int32_t BlockGroupData::BlockCount() const {
    return static_cast<int32_t>(std::count(data.begin(), data.end(), uint8_t{1}));
}

std::string BlockGroupData::Problem() const {
    if (row < 1 || row > MAX_SIDE || column < 1 || column > MAX_SIDE) return "its box is not 1 to 9 cells a side";
    // IsBlock indexes the cells without a bounds check, so the size must match exactly: a box of 2
    // rows and 3 columns needs 6 cells.
    if (data.size() != static_cast<size_t>(row * column)) return "its cells do not fill its box";
    if (BlockCount() == 0) return "it has no block";
    const auto hard = static_cast<int32_t>(blockGroupHardType);
    if (hard < 0 || hard > static_cast<int32_t>(BlockGroupHardType::F)) return "its class is not A to F";
    return {};
}

void BlockGroupData::Visit(VexFramework::RecordArchive& a) {
    a("id", id);
    a("type", type);
    a("row", row);
    a("column", column);
    a("blockGroupHardType", blockGroupHardType);
    a("data", data);
}
