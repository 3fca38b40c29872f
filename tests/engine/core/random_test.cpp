/*
 * Checks that Random repeats its sequence after InitState with the same seed, and that its results
 * stay within their bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"

namespace engine {
namespace {

TEST(RandomTest, SeedGivesRepeatableSequenceWithinBounds) {
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 200; ++i) values.push_back(Random::Range(0, 7));
        return values;
    };
    Random::InitState(42);
    const std::vector<int> first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    bool sawLow = false, sawHigh = false;
    // Both ends, 0 and 6, must turn up among the 200 draws, so a range that is too narrow fails as
    // well.
    for (int v : first) {
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7) << "upper bound is exclusive";
        sawLow |= v == 0;
        sawHigh |= v == 6;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Value();
        ASSERT_GE(f, 0.0f);
        // Unlike Range with integers, Value may return its upper bound.
        ASSERT_LE(f, 1.0f);
    }
}

}  // namespace
}  // namespace engine
