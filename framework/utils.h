#pragma once
// Small static helpers of the framework: random picks and orders, compact number text with
// thousands symbols, an integer power, searches in lists and up the scene hierarchy.
//
// What a caller may rely on:
// - numberSymbols / GetCombineSymbols(): 681 symbols, index i stands for 1000^i: "", "K", "M",
//   "B", "T", then "AA", "AB" … "AZ", "BA" … "ZZ". Built at compile time, so usable from anywhere.
// - ConvertToSymbol(data, decimalPlaces): the number over the largest power of 1000 below it,
//   rounded half to even (no decimals below 1000 and for negatives), no trailing zeros, ASCII '-'.
// - Pow(f, p): f to the integer power p; 1 for p <= 0; ends at once whatever p is.
// - GetRandom(collection): the element at a uniform draw of the engine's generator, in
//   enumeration order; the element type's default for an empty or missing collection.
// - GFind(list, predicate): the first element, in order, the predicate holds for; else the default.
// - FindInParents<T>(go): T on the object or its nearest ancestor with one; nullptr if none.
// - ListRandom(list): a random order of the elements; the input is left as it was.
// Bad input (no collection, no predicate, NaN, decimalPlaces outside 0..15) logs a warning and
// gets the result noted; nothing throws. Main thread only (the generator is shared).

#include <algorithm>
#include <array>
#include <climits>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace VexFramework {

namespace utils_detail {

inline constexpr int LETTERS = 26;

// "AAABAC…ZZ": every two-letter code back to back; the symbol table views into it.
inline constexpr std::array<char, 2 * LETTERS* LETTERS> LETTER_PAIRS = [] {
    std::array<char, 2 * LETTERS * LETTERS> pairs{};
    for (int k = 0; k < LETTERS * LETTERS; ++k) {
        pairs[2 * k] = static_cast<char>('A' + k / LETTERS);
        pairs[2 * k + 1] = static_cast<char>('A' + k % LETTERS);
    }
    return pairs;
}();

template <class F>
struct IsStdFunction : std::false_type {};
template <class R, class... Args>
struct IsStdFunction<std::function<R(Args...)>> : std::true_type {};

// Only pointers and std::function can be empty; a lambda is always there.
template <class F>
bool IsMissingCallable(const F& f) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> || IsStdFunction<F>::value)
        return f == nullptr;
    else
        return false;
}

// Random::Range takes ints; no real collection gets near the limit.
inline int ClampCount(std::ptrdiff_t count) {
    return static_cast<int>(std::clamp<std::ptrdiff_t>(count, 0, INT_MAX));
}

}  // namespace utils_detail

class Utils {
public:
    static constexpr int SYMBOL_COUNT = 681;
    static constexpr int MAX_DECIMAL_PLACES = 15;
    using SymbolTable = std::array<std::string_view, SYMBOL_COUNT>;

    // The thousands symbols; defined right after the class (it needs the class complete).
    static const SymbolTable numberSymbols;

    // The symbol table as numberSymbols holds it.
    static constexpr SymbolTable GetCombineSymbols() {
        SymbolTable symbols{};
        symbols[0] = "";
        symbols[1] = "K";
        symbols[2] = "M";
        symbols[3] = "B";
        symbols[4] = "T";
        for (int k = 0; k < utils_detail::LETTERS * utils_detail::LETTERS; ++k)
            symbols[5 + k] = std::string_view(utils_detail::LETTER_PAIRS.data() + 2 * k, 2);
        return symbols;
    }

    // Compact text: 999 -> "999", 1234 -> "1.23K", 1e15 -> "1AA", -1234 -> "-1K". NaN and
    // infinities give "0"; decimalPlaces is clamped to 0..15. Both log a warning.
    static std::string ConvertToSymbol(double data, int decimalPlaces = 2);

    // f^p by repeated squaring: exact wherever the plain product is (integers, powers of two).
    static double Pow(double f, int p);

    // A uniformly drawn element (one draw of engine::Random::Range(0, count)); default if empty.
    template <std::ranges::forward_range Collection>
    static std::ranges::range_value_t<Collection> GetRandom(const Collection& collection) {
        const int count = utils_detail::ClampCount(std::ranges::distance(collection));
        if (count == 0) return {};
        const int r = engine::Random::Range(0, count);
        return *std::ranges::next(std::ranges::begin(collection), r);
    }
    // nullptr: the default, with a warning.
    template <std::ranges::forward_range Collection>
    static std::ranges::range_value_t<Collection> GetRandom(const Collection* collection) {
        if (!collection) {
            engine::Log::Warning("Utils.GetRandom: no collection");
            return {};
        }
        return GetRandom(*collection);
    }

    // The first element in list order that the predicate holds for; the default when none does
    // or the predicate is empty (warning).
    template <std::ranges::input_range List, class Predicate>
    requires std::predicate<Predicate&, std::ranges::range_reference_t<const List>>
    static std::ranges::range_value_t<List> GFind(const List& list, Predicate predicate) {
        if (utils_detail::IsMissingCallable(predicate)) {
            engine::Log::Warning("Utils.GFind: no predicate");
            return {};
        }
        for (const auto& item : list)
            if (std::invoke(predicate, item)) return item;
        return {};
    }
    // nullptr: the default, with a warning.
    template <std::ranges::input_range List, class Predicate>
    requires std::predicate<Predicate&, std::ranges::range_reference_t<const List>>
    static std::ranges::range_value_t<List> GFind(const List* list, Predicate predicate) {
        if (!list) {
            engine::Log::Warning("Utils.GFind: no list");
            return {};
        }
        return GFind(*list, std::move(predicate));
    }

    // T on `go` itself, else on its nearest ancestor that has one (active or not); nullptr when
    // `go` is nullptr or nothing up the chain has a T.
    template <class T>
    static T* FindInParents(const engine::GameObject* go) {
        return go ? go->GetComponentInParent<T>() : nullptr;
    }

    // A random order of `list`, which stays as it was. Equal elements are fine.
    template <class T>
    static std::vector<T> ListRandom(const std::vector<T>& list) {
        std::vector<T> copy = list;
        std::vector<T> result;
        result.reserve(copy.size());
        while (!copy.empty()) {
            // GetRandom's draw, kept inline so the removal knows the position: a value that is
            // not equal to itself (NaN) would not be found again by value.
            const int r = engine::Random::Range(0, utils_detail::ClampCount(std::ssize(copy)));
            auto picked = copy.begin() + r;
            if constexpr (std::equality_comparable<T>) {
                // The first equal element leaves the copy, as the original order rule has it.
                if (auto first = std::ranges::find(copy, *picked); first != copy.end()) picked = first;
            }
            result.push_back(std::move(*picked));
            copy.erase(picked);
        }
        return result;
    }
    // nullptr: an empty list, with a warning.
    template <class T>
    static std::vector<T> ListRandom(const std::vector<T>* list) {
        if (!list) {
            engine::Log::Warning("Utils.ListRandom: no list");
            return {};
        }
        return ListRandom(*list);
    }
};

inline constexpr Utils::SymbolTable Utils::numberSymbols = Utils::GetCombineSymbols();

}  // namespace VexFramework
