#pragma once
// The game's own copy of the small static helpers. It shares the framework's implementation
// (VexFramework::Utils) for everything the two copies have in common, and adds a consuming
// random order and the root-canvas lookup instead of ListRandom.
//
// What a caller may rely on (beyond what framework/utils.h says for the shared operations):
// - GetRandomList(list): a random order of every element of `list`, which is left empty, so
//   pass a copy. Ends for any list, equal elements included. No list: empty, with a warning.
// - GetRootCanvas(rect): the root canvas above the nearest canvas at or above `rect`; nullptr
//   when there is none.
// Main thread only (the random generator is the engine's shared one).

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/utils.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class Utils {
public:
    static constexpr int SYMBOL_COUNT = VexFramework::Utils::SYMBOL_COUNT;
    using SymbolTable = VexFramework::Utils::SymbolTable;

    // The thousands symbols: "", "K", "M", "B", "T", "AA" … "ZZ" (index i stands for 1000^i).
    static constexpr SymbolTable numberSymbols = VexFramework::Utils::GetCombineSymbols();

    // The symbol table as numberSymbols holds it.
    static constexpr SymbolTable GetCombineSymbols() { return VexFramework::Utils::GetCombineSymbols(); }

    // As VexFramework::Utils::ConvertToSymbol: 1234 -> "1.23K", 1e15 -> "1AA", -1234 -> "-1K".
    static std::string ConvertToSymbol(double data, int decimalPlaces = 2);

    // f^p; 1 for p <= 0.
    static double Pow(double f, int p);

    // A uniformly drawn element (one engine draw); the default for an empty or missing collection.
    template <class Collection>
    static auto GetRandom(const Collection& collection)
        -> decltype(VexFramework::Utils::GetRandom(collection)) {
        return VexFramework::Utils::GetRandom(collection);
    }

    // The first element in list order that the predicate holds for; else the default.
    template <class List, class Predicate>
    static auto GFind(const List& list, Predicate predicate)
        -> decltype(VexFramework::Utils::GFind(list, std::move(predicate))) {
        return VexFramework::Utils::GFind(list, std::move(predicate));
    }

    // T on `go` itself, else on its nearest ancestor with one; nullptr if none or no object.
    template <class T>
    static T* FindInParents(const engine::GameObject* go) {
        return VexFramework::Utils::FindInParents<T>(go);
    }

    // A random order of `list`, moving every element out of it (the list is empty afterwards).
    //
    // The rule this game was built with redrew whenever the drawn value was already in the
    // result, and removed the first equal element: a list holding one value twice then redrew
    // forever. Here the drawn position itself leaves the list, so no position is taken twice and
    // any list ends. With distinct elements the old rule never redrew and removed exactly the
    // drawn position, so the draws and the order come out the same as before.
    template <class T>
    static std::vector<T> GetRandomList(std::vector<T>& list) {
        std::vector<T> result;
        result.reserve(list.size());
        while (!list.empty()) {
            const int r = engine::Random::Range(0, static_cast<int>(list.size()));
            result.push_back(std::move(list[static_cast<size_t>(r)]));
            list.erase(list.begin() + r);
        }
        return result;
    }
    // nullptr: an empty list, with a warning.
    template <class T>
    static std::vector<T> GetRandomList(std::vector<T>* list) {
        if (!list) {
            engine::Log::Warning("Utils.GetRandomList: no list");
            return {};
        }
        return GetRandomList(*list);
    }

    // The nearest canvas at or above `rect`, or its root canvas when it is nested in another;
    // nullptr for no rect or no canvas.
    static engine::Canvas* GetRootCanvas(const engine::RectTransform* rect);
};
