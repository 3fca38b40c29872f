#pragma once
// A stable sort that needs no memory of its own (std::stable_sort takes a buffer from the heap each
// call): for the short, nearly sorted lists that frames sort every time (draw order, cameras,
// canvases).

#include <iterator>
#include <utility>

namespace engine {

template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (It k = i; k != first && less(value, *--k); j = k) *j = std::move(*k);
        *j = std::move(value);
    }
}

}  // namespace engine
