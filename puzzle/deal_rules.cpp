#include "puzzle/deal_rules.h"

#include <algorithm>

#include "common/utils.h"
#include "puzzle/block_group_data_service.h"
#include "puzzle/block_type_ctrl_service.h"
#include "puzzle/deal_buckets.h"

bool DealRules::DealEasier(int32_t cycle, int32_t difficultScore) {
    const int32_t remainder = cycle == 0 ? difficultScore : difficultScore % cycle;
    return static_cast<float>(cycle) * EASIER_DEAL_SHARE > static_cast<float>(remainder);
}

int32_t DealRules::PlacementScore(int32_t blocks, int32_t lines) { return blocks + 9 * lines * lines; }

bool DealRules::FitsSomewhere(const BlockGroupData& data, SquareSet taken) {
    return BoardModel::Fits(PieceShape::Of(data), taken);
}

DealRules::NormalDeal DealRules::DrawNormal(const BlockGroupDataService& catalogue,
                                            const BlockTypeCtrlService& difficulty, int32_t difficultScore,
                                            SquareSet taken) {
    NormalDeal deal;
    const DealBuckets buckets = DealBuckets::For(catalogue, difficulty.GetWeight(difficultScore));
    for (int draw = 0; draw < 3; ++draw) {
        // NOTE: a bucket names its class, so a catalogue missing a class still deals from the right one.
        const BlockGroupHardType type = buckets.Pick(engine::Random::Value());
        const auto shapes = catalogue.GetBlockTypeListForData(type);
        if (shapes && !shapes->empty()) deal.shapes.push_back(Utils::GetRandom(*shapes));
    }
    const auto fits = [taken](const BlockGroupData& d) { return FitsSomewhere(d, taken); };
    if (!deal.shapes.empty() && std::none_of(deal.shapes.begin(), deal.shapes.end(), fits)) {
        const auto first = std::find_if(catalogue.groups.begin(), catalogue.groups.end(), fits);
        if (first != catalogue.groups.end()) {
            deal.shapes.front() = *first;
            deal.rescued = true;
        }
    }
    return deal;
}

std::vector<BlockGroupData> DealRules::DrawEasier(const std::vector<BlockGroupData>& pool, SquareSet taken) {
    std::vector<BlockGroupData> picks;
    // Each pick shuffles the whole pool and takes the first shape that fits. The shuffle runs on the
    // shapes' places rather than on copies of the shapes: the same draws, in the same order, without
    // copying every shape (and its cells) three times a deal.
    std::vector<uint32_t> places;
    for (int pick = 0; pick < 3 && !pool.empty(); ++pick) {
        places.resize(pool.size());
        for (size_t i = 0; i < places.size(); ++i) places[i] = static_cast<uint32_t>(i);
        const std::vector<uint32_t> order = Utils::GetRandomList(places);
        const auto fitting = std::find_if(order.begin(), order.end(),
                                          [&](uint32_t i) { return FitsSomewhere(pool[i], taken); });
        if (fitting != order.end())
            picks.push_back(pool[*fitting]);
        else
            picks.push_back(picks.empty() ? pool[order.front()] : picks.back());
    }
    return picks;
}
