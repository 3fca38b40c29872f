#pragma once
// The piece catalogue (configuration asset): every shape, in the order the asset gives. Shapes
// that cannot be used (a box larger than the board, cells that do not fill it, no block, an id
// already taken) are left out with a log line when the asset is read.

#include <optional>
#include <vector>

#include "framework/config_singleton.h"
#include "puzzle/block_group_data.h"

class BlockGroupDataService : public VexFramework::ConfigSingleton<BlockGroupDataService> {
public:
    std::vector<BlockGroupData> groups;

    // Classes A, B or C, in catalogue order (the easier deal).
    std::vector<BlockGroupData> GetRefreshGroup() const;
    // Classes A or B, in catalogue order (the easier deal after a revival).
    std::vector<BlockGroupData> GetRevivalGroup() const;
    // The distinct families of a class in order of first appearance; none when the class is empty.
    std::optional<std::vector<int32_t>> GetBlockTypeList(BlockGroupHardType hardType) const;
    // The shapes of a class in catalogue order; none when the class is empty.
    std::optional<std::vector<BlockGroupData>> GetBlockTypeListForData(BlockGroupHardType hardType) const;
    // The first shape with that id, or none.
    const BlockGroupData* GetGroupData(int32_t id) const;

    void Visit(VexFramework::RecordArchive& a) override;

private:
    void DropUnusable();
};
