/*
 * Builds a probability table of the difficulty classes and picks a class by running sum.
 */
#include "puzzle/deal_buckets.h"

#include "puzzle/block_group_data_service.h"

DealBuckets DealBuckets::For(const BlockGroupDataService& catalogue, const std::array<float, 5>& weights) {
    DealBuckets result;
    float sum = 0;
    for (int t = 0; t < 5; ++t) {
        const auto type = static_cast<BlockGroupHardType>(t);
        const auto families = catalogue.GetBlockTypeList(type);
        if (!families) continue;  // a class without shapes gets no bucket
        // Weight 0.2 with 3 families gives 0.6; beside a bucket of 0.4 the sum is 1 and its
        // probability stays 0.6.
        const float weight = weights[static_cast<size_t>(t)] * static_cast<float>(families->size());
        result._buckets[result._count++] = {type, weight};
        sum += weight;
    }
    // With no buckets or only zero weights, dividing by 1 keeps the zeros where 0 / 0 would give
    // NaN.
    if (sum == 0) sum = 1;
    for (size_t b = 0; b < result._count; ++b) result._buckets[b].probability /= sum;
    return result;
}

BlockGroupHardType DealBuckets::Pick(float r) const {
    float running = 0;
    for (size_t b = 0; b < _count; ++b) {
        running += _buckets[b].probability;
        if (running >= r) return _buckets[b].type;
    }
    return BlockGroupHardType::A;
}
