/*
 * Checks two utility classes, one in the framework namespace and one global, mostly by putting the
 * same input through both and expecting the same answer. It covers number text, integer powers,
 * random picks and orders, list searches and lookups up the object tree. Random cases set the seed
 * again before a call, so that a draw made by the test can be compared with the one made inside
 * the helper. Bad input is expected to give a default value plus a log line, which the quiet
 * fixture captures.
 */
#include "framework/utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "common/utils.h"

namespace {

using FrameworkUtils = VexFramework::Utils;
using GameUtils = ::Utils;

// Keeps expected warnings out of the test output.
class QuietLog : public ::testing::Test {
protected:
    // Stderr output is a global switch, so TearDown has to turn it back on or later tests would
    // run silent. The captured lines stay readable through log.
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override { engine::Log::SetStderr(true); }
    engine::LogCapture log;
};

// ---- Thousands symbols and number text ----

TEST(NumberSymbolsTest, TableRunsFromEmptyThroughLettersToZZ) {
    const auto& symbols = FrameworkUtils::numberSymbols;
    // 681 is the empty entry, four single letters and 26 × 26 = 676 pairs. A pair sits at 5 + 26 ×
    // outer + inner, so "BA" is at 5 + 26 = 31 and "ZZ" at 5 + 650 + 25 = 680.
    ASSERT_EQ(symbols.size(), 681u);
    const struct {
        size_t index;
        const char* symbol;
    } fixed[] = {{0, ""},   {1, "K"},  {2, "M"},   {3, "B"},   {4, "T"},
                 {5, "AA"}, {6, "AB"}, {30, "AZ"}, {31, "BA"}, {680, "ZZ"}};
    for (const auto& f : fixed) {
        SCOPED_TRACE(f.index);
        EXPECT_EQ(symbols[f.index], f.symbol);
    }
    // Two capitals each, strictly ascending: outer letter first, no code missing or repeated.
    for (size_t i = 5; i < symbols.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(symbols[i].size(), 2u);
        // The cast matters because isupper is undefined for a negative char.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(symbols[i][0])) &&
                    std::isupper(static_cast<unsigned char>(symbols[i][1])));
        // Entry 5 is left out because its predecessor is "T", which sorts after "AA". From entry 6
        // on, 676 strictly rising pairs of capitals can only be the full set.
        if (i > 5) {
            EXPECT_LT(symbols[i - 1], symbols[i]);
        }
    }
    EXPECT_EQ(FrameworkUtils::GetCombineSymbols(), symbols);
    EXPECT_EQ(GameUtils::numberSymbols, symbols);
    EXPECT_EQ(GameUtils::GetCombineSymbols(), symbols);
}

// The index of the symbol is the number of times the value can be divided by 1000 while staying at
// 1000 or more beforehand. The quotient is then rounded to the given places, ties to even, and
// trailing zeros are dropped: 1500000 becomes 1.5 at index 2, "1.5M". The largest double, about
// 1.7977e308, is 179.77 at index 102; 102 - 5 = 97 = 3 × 26 + 19, which is "DT".
TEST(ConvertToSymbolTest, Examples) {
    const struct {
        double data;
        int places;
        const char* expected;
    } cases[] = {
        {0, 2, "0"},
        {999, 2, "999"},
        {999.6, 2, "1000"},  // below 1000: whole numbers, no symbol
        {0.5, 2, "0"},       // halfway goes to the even neighbour
        {2.5, 2, "2"},
        {3.5, 2, "4"},
        {1000, 2, "1K"},
        {1234, 2, "1.23K"},
        {1115, 2, "1.12K"},  // 1.115 is a hair under halfway in binary, exactly halfway as written
        {1125, 2, "1.12K"},
        {1135, 2, "1.14K"},
        {999999, 2, "1000K"},  // the symbol is chosen before rounding
        {1500000, 2, "1.5M"},
        {1234567, 2, "1.23M"},
        {1234567, 4, "1.2346M"},
        {1234.5, 15, "1.2345K"},
        {1500, 0, "2K"},
        {2500, 0, "2K"},
        {1e9, 2, "1B"},
        {1e12, 2, "1T"},
        {1e15, 2, "1AA"},
        {1e24, 2, "1AD"},  // the double is just under 10^24; as written it is 10^24
        {std::numeric_limits<double>::max(), 2, "179.77DT"},
        {-1234, 2, "-1K"},  // negatives are whole numbers too
        {-1500, 2, "-2K"},
        {-2.5, 2, "-2"},
        {-0.4, 2, "0"},  // no "-0"
        {1e-300, 2, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.data << " with " << c.places << " places");
        EXPECT_EQ(FrameworkUtils::ConvertToSymbol(c.data, c.places), c.expected);
        EXPECT_EQ(GameUtils::ConvertToSymbol(c.data, c.places), c.expected);
    }
    // Calls without the second argument, since the table passes the places explicitly.
    EXPECT_EQ(FrameworkUtils::ConvertToSymbol(1234), "1.23K") << "two places unless told";
}

using ConvertToSymbolBadInputTest = QuietLog;

// NaN and both infinities become "0". Places outside 0 to 15 are clamped, and the number is still
// converted.
TEST_F(ConvertToSymbolBadInputTest, NonFiniteAndOutOfRangePlacesAreLoggedAndStillGiveText) {
    const struct {
        double data;
        int places;
        const char* expected;
    } cases[] = {
        {std::nan(""), 2, "0"},
        {std::numeric_limits<double>::infinity(), 2, "0"},
        {-std::numeric_limits<double>::infinity(), 2, "0"},
        {1234, -1, "1K"},         // clamped to 0
        {1234.5, 16, "1.2345K"},  // clamped to 15
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.data << " with " << c.places << " places");
        // Cleared per row, so a message left by an earlier row cannot satisfy the check below.
        log.Clear();
        EXPECT_EQ(FrameworkUtils::ConvertToSymbol(c.data, c.places), c.expected);
        EXPECT_TRUE(log.Contains("ConvertToSymbol"));
    }
}

// Exponents of zero or below give 1, so 2 to the power -3 is 1 and not 0.125. The INT_MAX rows
// check parity at the top of the range: INT_MAX is odd and keeps the sign of -1, while one less is
// even. 2 to the power 1024 is just past the largest double and becomes infinity. Exact comparison
// works because the finite results are exactly representable.
TEST(PowTest, IntegerPowers) {
    const struct {
        double f;
        int p;
        double expected;
    } cases[] = {
        {2, 0, 1},
        {2, -3, 1},
        {2, 10, 1024},
        {-3, 3, -27},
        {0.5, 3, 0.125},
        {10, 15, 1e15},
        {0, 5, 0},
        {-1, INT_MAX, -1},
        {-1, INT_MAX - 1, 1},
        {2, 1024, std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f << "^" << c.p);
        EXPECT_EQ(FrameworkUtils::Pow(c.f, c.p), c.expected);
        EXPECT_EQ(GameUtils::Pow(c.f, c.p), c.expected);
    }
}

// ---- Random picks and orders ----

using GetRandomTest = QuietLog;

// A pick must consume one Range(0, count) draw and step that far from the first element. The list
// and the set have no index operator, so position means iteration order; the set iterates as a, b,
// c, d whatever order it was filled in.
TEST_F(GetRandomTest, PicksTheDrawnPositionInEnumerationOrder) {
    const std::list<int> list = {10, 20, 30, 40, 50};
    const std::set<std::string> set = {"d", "a", "c", "b"};
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        const int r = engine::Random::Range(0, 5);
        // Rewinds the generator, so the helper makes the same draw that r was taken from.
        engine::Random::InitState(seed);
        EXPECT_EQ(FrameworkUtils::GetRandom(list), *std::next(list.begin(), r));
        engine::Random::InitState(seed);
        const int s = engine::Random::Range(0, 4);
        engine::Random::InitState(seed);
        EXPECT_EQ(GameUtils::GetRandom(set), *std::next(set.begin(), s));
    }
}

TEST_F(GetRandomTest, ReachesEveryElementAndOnlyThose) {
    const std::vector<int> colours = {0, 1, 2, 3, 4};
    // With a fixed seed the 500 draws are the same in each run, so this cannot fail now and then.
    // An index past the end would show up as a foreign value or a crash.
    engine::Random::InitState(5);
    std::set<int> seen;
    for (int draw = 0; draw < 500; ++draw) seen.insert(GameUtils::GetRandom(colours));
    EXPECT_EQ(seen, std::set<int>(colours.begin(), colours.end()));
}

// With nothing to pick from, the result is a default-made element: "" for strings, 0 for ints.
// Empty collections stay silent, while a null pointer logs one line per call.
TEST_F(GetRandomTest, OneElementEmptyAndMissingCollections) {
    const std::vector<std::string> one = {"L"};
    for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(FrameworkUtils::GetRandom(one), "L");
    EXPECT_EQ(FrameworkUtils::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(GameUtils::GetRandom(std::vector<int>{}), 0);
    // Has to come before the null calls below, which add lines to the same capture.
    EXPECT_TRUE(log.Lines().empty()) << "an empty collection is no mistake";

    const std::vector<int>* missing = nullptr;
    EXPECT_EQ(FrameworkUtils::GetRandom(missing), 0);
    EXPECT_EQ(GameUtils::GetRandom(missing), 0);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// The order rule as the game was first built with, for distinct elements only: redraw when the
// drawn value is taken, else move the first equal element to the result.
std::vector<int> OriginalRandomOrder(std::vector<int> list) {
    std::vector<int> result;
    // Taken up front because the loop shrinks list while result grows.
    const size_t n = list.size();
    while (result.size() < n) {
        const int value = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
        // With distinct elements this never triggers, as a value leaves list once it is in result.
        // With repeats it would spin forever: from {2, 2} the second 2 is always found in result.
        if (std::ranges::find(result, value) != result.end()) continue;
        result.push_back(value);
        // Erasing closes the gap, so the next draw has an upper bound one lower and the later
        // elements move down one position.
        list.erase(std::ranges::find(list, value));
    }
    return result;
}

using RandomOrderTest = QuietLog;

// Compares the exact sequence, not just the contents, so changing the number, bounds or order of
// draws in either helper fails here. The empty and one-element lists cover the ends of the range.
TEST_F(RandomOrderTest, DistinctListsFollowTheOriginalDraws) {
    const std::vector<std::vector<int>> lists = {{}, {7}, {1, 2}, {3, 1, 4, 5, 9, 2, 6}};
    for (const auto& input : lists) {
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << input.size() << " elements, seed " << seed);
            engine::Random::InitState(seed);
            const std::vector<int> expected = OriginalRandomOrder(input);

            engine::Random::InitState(seed);
            // GetRandomList empties what it is given, so it works on a copy and input stays whole
            // for ListRandom.
            std::vector<int> consumed = input;
            EXPECT_EQ(GameUtils::GetRandomList(consumed), expected);
            EXPECT_TRUE(consumed.empty()) << "GetRandomList takes every element out of the caller's list";

            engine::Random::InitState(seed);
            EXPECT_EQ(FrameworkUtils::ListRandom(input), expected);
        }
    }
}

// The reference routine cannot handle repeats, so only the contents are compared here, after
// sorting both sides. That also proves the helpers finish when equal elements are present.
TEST_F(RandomOrderTest, RepeatedElementsEndWithAPermutation) {
    const std::vector<int> input = {2, 2, 1, 2, 1, 3};
    std::vector<int> sorted = input;
    std::ranges::sort(sorted);
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        std::vector<int> consumed = input;
        std::vector<int> order = GameUtils::GetRandomList(consumed);
        EXPECT_TRUE(consumed.empty());
        std::ranges::sort(order);
        EXPECT_EQ(order, sorted);

        const std::vector<int> untouched = input;
        order = FrameworkUtils::ListRandom(untouched);
        // ListRandom must leave its argument alone, in contrast to GetRandomList, which drains it.
        EXPECT_EQ(untouched, input);
        std::ranges::sort(order);
        EXPECT_EQ(order, sorted);
    }
}

TEST_F(RandomOrderTest, NaNsAreOrderedToo) {
    // NaN equals nothing, not even itself: the order must not look it up by value.
    const double nan = std::nan("");
    const std::vector<double> input = {nan, 1.0, nan};
    engine::Random::InitState(8);
    const std::vector<double> order = FrameworkUtils::ListRandom(input);
    ASSERT_EQ(order.size(), 3u);
    // Counted with isnan because comparing whole vectors with == would fail on the NaNs. Two NaNs
    // among three elements leaves room for just the 1.0.
    EXPECT_EQ(std::ranges::count_if(order, [](double v) { return std::isnan(v); }), 2);
}

TEST_F(RandomOrderTest, MissingListsGiveEmptyOrders) {
    std::vector<int>* missing = nullptr;
    EXPECT_TRUE(GameUtils::GetRandomList(missing).empty());
    // The cast passes a pointer to a const list, matching the read-only use of ListRandom.
    EXPECT_TRUE(FrameworkUtils::ListRandom(static_cast<const std::vector<int>*>(missing)).empty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

// ---- Searches ----

using GFindTest = QuietLog;

// Both 4 and 6 and 8 are even, so the answer 4 shows that the search stops at the first match. No
// match gives the element type's default, 0 for int and nullptr for pointers, without logging.
TEST_F(GFindTest, FirstMatchInListOrderElseDefault) {
    const std::vector<int> squares = {1, 4, 6, 8};
    const auto even = [](int v) { return v % 2 == 0; };
    EXPECT_EQ(FrameworkUtils::GFind(squares, even), 4);
    EXPECT_EQ(GameUtils::GFind(squares, [](int v) { return v > 100; }), 0);

    int a = 1, b = 2;
    const std::vector<int*> pointers = {&a, &b};
    EXPECT_EQ(FrameworkUtils::GFind(pointers, [](const int* p) { return *p == 2; }), &b);
    EXPECT_EQ(FrameworkUtils::GFind(pointers, [](const int* p) { return *p == 3; }), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

// A null list, an empty std::function and a null function pointer must each be noticed before use.
// Calling the empty std::function would throw bad_function_call, and calling the null pointer
// would be undefined.
TEST_F(GFindTest, MissingListOrPredicateIsLogged) {
    const std::vector<int>* missing = nullptr;
    EXPECT_EQ(FrameworkUtils::GFind(missing, [](int) { return true; }), 0);
    const std::vector<int> list = {5};
    EXPECT_EQ(GameUtils::GFind(list, std::function<bool(int)>()), 0);
    bool (*noFunction)(int) = nullptr;
    EXPECT_EQ(FrameworkUtils::GFind(list, noFunction), 0);
    EXPECT_EQ(log.Lines().size(), 3u);
}

// A component with a number to tell instances apart. The markers placed in the tree use non-zero
// ids, because the table below reads 0 as no marker.
struct Marker : engine::Component {
    ENGINE_COMPONENT(Marker)
    explicit Marker(int id_ = 0) : id(id_) {}
    int id;
};

// The chain is root, middle, leaf, marked, and leaf carries no marker. The search from leaf
// therefore has to climb to middle and stop there, giving 2 and not 1.
TEST(FindInParentsTest, OwnObjectFirstThenNearestAncestor) {
    engine::Engine engine;
    engine::GameObject* root = engine::GameObject::Create("root");
    root->AddComponent<Marker>(1);
    engine::GameObject* middle = engine::GameObject::Create("middle", root->GetTransform());
    middle->AddComponent<Marker>(2);
    engine::GameObject* leaf = engine::GameObject::Create("leaf", middle->GetTransform());
    engine::GameObject* marked = engine::GameObject::Create("marked", leaf->GetTransform());
    marked->AddComponent<Marker>(4);
    engine::GameObject* loner = engine::GameObject::Create("loner");

    const struct {
        engine::GameObject* go;
        int expectedId;  // 0: none
    } cases[] = {{marked, 4}, {leaf, 2}, {middle, 2}, {root, 1}, {loner, 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.go ? c.go->Name() : "no object");
        for (Marker* found :
             {FrameworkUtils::FindInParents<Marker>(c.go), GameUtils::FindInParents<Marker>(c.go)}) {
            if (c.expectedId == 0) {
                EXPECT_EQ(found, nullptr);
            } else {
                // An assert, because the next line reads through the pointer.
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(found->id, c.expectedId);
            }
        }
    }
}

using GetRootCanvasTest = QuietLog;

// The button lies under a nested canvas, yet the outer root is expected, so stopping at the
// nearest canvas is not enough. A rect that has a canvas on its own object counts as well.
TEST_F(GetRootCanvasTest, NearestCanvasOrItsRoot) {
    engine::Engine engine;
    engine::Canvas* root = engine::Canvas::Create("ui");
    engine::RectTransform* panel = engine::RectTransform::Create("panel", root->GetTransform());
    engine::RectTransform* nested = engine::RectTransform::Create("nested", panel);
    nested->GetGameObject()->AddComponent<engine::Canvas>();
    engine::RectTransform* button = engine::RectTransform::Create("button", nested);
    engine::Canvas* other = engine::Canvas::Create("other");
    engine::RectTransform* stray = engine::RectTransform::Create("stray", nullptr);

    const struct {
        const char* name;
        engine::RectTransform* rect;
        engine::Canvas* expected;
    } cases[] = {
        {"panel", panel, root},
        {"button in a nested canvas", button, root},
        {"nested canvas", nested, root},
        {"root itself", root->Rect(), root},
        {"other root", other->Rect(), other},
        {"no canvas above", stray, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameUtils::GetRootCanvas(c.rect), c.expected);
    }
    // Checked before the null call, so that finding no canvas is shown to be silent and the single
    // line below belongs to the null argument.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(GameUtils::GetRootCanvas(nullptr), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
