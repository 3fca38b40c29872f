#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string Nested(std::size_t depth, char open = '[', char close = ']', std::string_view inner = "") {
    return std::string(depth, open) + std::string(inner) + std::string(depth, close);
}

// A text nested 100,000 deep fits in well under a megabyte; it must be refused, not recursed into.
TEST(JsonTest, NestingPastTheLimitIsRefusedAndBracketsInsideStringsDoNotCount) {
    std::string deepObject;
    for (int i = 0; i < 100'000; ++i) deepObject += "{\"a\":";
    deepObject += "1" + std::string(100'000, '}');
    const std::string manyBracketsInText = "[\"" + std::string(100'000, '[') + "\"]";
    const std::string escapedQuote = "[\"\\\"" + std::string(500, '{') + "\"]";
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"arrays 100,000 deep", Nested(100'000), false},
        {"objects 100,000 deep", deepObject, false},
        {"unclosed, 100,000 deep", std::string(100'000, '['), false},
        {"exactly at the limit", Nested(MAX_JSON_DEPTH), true},
        {"one past the limit", Nested(MAX_JSON_DEPTH + 1), false},
        {"brackets inside a string", manyBracketsInText, true},
        {"an escaped quote does not end the string", escapedQuote, true},
        {"an ordinary record", R"({"a":[1,{"b":[2,3]}],"c":"]]]"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = ParseJson(c.text);
        EXPECT_EQ(parsed.has_value(), c.accepted);
        EXPECT_EQ(JsonDepthWithin(c.text), c.accepted);
    }
}

}  // namespace
}  // namespace engine
