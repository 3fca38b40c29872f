/*
 * Runs InsertionSort beside std::stable_sort on the same keys, from empty and single lists to
 * reversed and repeated ones, and expects equal results.
 */
#include "engine/core/insertion_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Equal keys keep their order, as std::stable_sort keeps them.
TEST(InsertionSortTest, SortsLikeTheStableSort) {
    using Item = std::pair<int, int>;  // key, original place
    const std::vector<std::vector<int>> cases = {
        {}, {5}, {1, 2, 3}, {3, 2, 1}, {2, 1, 2, 1, 2}, {0, 0, 0}, {4, -1, 4, 7, -1, 0, 4, 3, 3, 9, -5},
    };
    for (const std::vector<int>& keys : cases) {
        std::vector<Item> items;
        // The comparison ignores the place, so comparing whole pairs exposes swapped equals: keys
        // 2, 1, 2 must give (1,1), (2,0), (2,2).
        for (int i = 0; i < static_cast<int>(keys.size()); ++i) items.emplace_back(keys[static_cast<size_t>(i)], i);
        std::vector<Item> expected = items;
        const auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
        std::stable_sort(expected.begin(), expected.end(), byKey);
        InsertionSort(items.begin(), items.end(), byKey);
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
}  // namespace engine
