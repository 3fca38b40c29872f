#pragma once
// The classes a normal deal draws from: one bucket per class A to E that has shapes, weighted by
// the class's difficulty weight times its number of families, as probabilities in single precision.

#include <array>
#include <cstddef>

#include "puzzle/block_group_hard_type.h"

class BlockGroupDataService;

class DealBuckets {
public:
    struct Bucket {
        BlockGroupHardType type = BlockGroupHardType::A;
        float probability = 0;
    };

    static DealBuckets For(const BlockGroupDataService& catalogue, const std::array<float, 5>& weights);

    // The first bucket whose running sum reaches r; A when none does (rounding can leave the last
    // sum just under 1).
    BlockGroupHardType Pick(float r) const;

    size_t Count() const { return _count; }
    const Bucket& operator[](size_t i) const { return _buckets[i]; }

private:
    std::array<Bucket, 5> _buckets{};
    size_t _count = 0;
};
