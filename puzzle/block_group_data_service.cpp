/*
 * Answers queries on the shape list by scanning it from front to back, so results keep the list's
 * order. Reading the asset fills the list and then filters it, and the queries rely on that filter
 * for distinct ids and filled boxes. The list queries return copies, while the lookup by id
 * returns a pointer into the list itself.
 */
#include "puzzle/block_group_data_service.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"

namespace {
template <class Pred>
std::vector<BlockGroupData> Select(const std::vector<BlockGroupData>& groups, Pred keep) {
    std::vector<BlockGroupData> out;
    for (const BlockGroupData& g : groups)
        if (keep(g)) out.push_back(g);
    return out;
}
}  // namespace

std::vector<BlockGroupData> BlockGroupDataService::GetRefreshGroup() const {
    // Classes compare by their numbers, A = 0 to F = 5, so this keeps 0, 1 and 2.
    return Select(groups, [](const BlockGroupData& g) { return g.blockGroupHardType <= BlockGroupHardType::C; });
}

std::vector<BlockGroupData> BlockGroupDataService::GetRevivalGroup() const {
    return Select(groups, [](const BlockGroupData& g) { return g.blockGroupHardType <= BlockGroupHardType::B; });
}

std::optional<std::vector<int32_t>> BlockGroupDataService::GetBlockTypeList(BlockGroupHardType hardType) const {
    std::vector<int32_t> families;
    for (const BlockGroupData& g : groups)
        if (g.blockGroupHardType == hardType && std::find(families.begin(), families.end(), g.type) == families.end())
            families.push_back(g.type);
    if (families.empty()) return std::nullopt;
    return families;
}

std::optional<std::vector<BlockGroupData>> BlockGroupDataService::GetBlockTypeListForData(
    BlockGroupHardType hardType) const {
    std::vector<BlockGroupData> shapes = Select(groups, [hardType](const BlockGroupData& g) {
        return g.blockGroupHardType == hardType;
    });
    if (shapes.empty()) return std::nullopt;
    return shapes;
}

// The pointer aims into groups, so it must not be kept across a change to that vector.
const BlockGroupData* BlockGroupDataService::GetGroupData(int32_t id) const {
    for (const BlockGroupData& g : groups)
        if (g.id == id) return &g;
    return nullptr;
}

void BlockGroupDataService::Visit(VexFramework::RecordArchive& a) {
    a("groups", groups);
    if (a.IsReading()) DropUnusable();
}

void BlockGroupDataService::DropUnusable() {
    std::set<int32_t> seen;
    std::erase_if(groups, [&seen](const BlockGroupData& g) {
        std::string problem = g.Problem();
        // An id is recorded only for a shape that is otherwise usable, so a broken shape does not
        // block a later good one with the same id.
        if (problem.empty() && !seen.insert(g.id).second) problem = "its id is taken by an earlier shape";
        if (problem.empty()) return false;
        engine::Log::Error("catalogue: shape " + std::to_string(g.id) + " is left out: " + problem);
        return true;
    });
    // Runs after the erasure, so a class whose shapes were all dropped is reported too; F is not
    // checked.
    for (int t = 0; t <= static_cast<int>(BlockGroupHardType::E); ++t)
        if (!GetBlockTypeList(static_cast<BlockGroupHardType>(t)))
            engine::Log::Warning("catalogue: no shape of class " + std::string(1, static_cast<char>('A' + t)));
}
