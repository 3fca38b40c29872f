#pragma once
// The rules of a deal and of a placement's points, on plain data: which deal an emptied tray gets,
// the three shapes of a normal deal (with its rescue) and of an easier deal, and what a drop
// scores. The board calls them with its own model; the balancing simulator calls them with its.
// The draws use the engine's generator of the calling thread.

#include <cstdint>
#include <vector>

#include "puzzle/block_group_data.h"
#include "puzzle/board_model.h"

class BlockGroupDataService;
class BlockTypeCtrlService;

class DealRules {
public:
    static constexpr float EASIER_DEAL_SHARE = 0.4f;

    struct NormalDeal {
        std::vector<BlockGroupData> shapes;
        // None of the drawn shapes fitted, and the first was replaced by the first fitting shape
        // of the catalogue.
        bool rescued = false;
    };

    // An emptied tray is refilled with an easier deal in the first 40 % of each difficulty cycle
    // (`cycle` 0: the score itself is the remainder).
    static bool DealEasier(int32_t cycle, int32_t difficultScore);
    // A drop of `blocks` blocks that completes `lines` rows and columns.
    static int32_t PlacementScore(int32_t blocks, int32_t lines);
    // The shape fits somewhere on a board whose squares `taken` are not free.
    static bool FitsSomewhere(const BlockGroupData& data, SquareSet taken);
    // Three draws by difficulty class with the weights of `difficultScore`; when none of them fits,
    // the first becomes the first fitting shape in catalogue order (if any).
    static NormalDeal DrawNormal(const BlockGroupDataService& catalogue, const BlockTypeCtrlService& difficulty,
                                 int32_t difficultScore, SquareSet taken);
    // Three picks from `pool` (the refresh or revival selection), each a fitting shape when one
    // exists; when none fits, the previous pick again (the first: any pool shape).
    static std::vector<BlockGroupData> DrawEasier(const std::vector<BlockGroupData>& pool, SquareSet taken);
};
