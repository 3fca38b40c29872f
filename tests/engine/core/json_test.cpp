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

// ParseJson builds its values itself (see json.cpp); what it gives must be what the library's own parser gives,
// member order and duplicate keys included, and it must refuse what that refuses.
TEST(JsonTest, ParsesAsTheLibrarysParserDoes) {
    const char* valid[] = {
        R"({"b":1,"a":[true,false,null],"c":{"z":{},"y":[]}})",
        R"({"k":1,"j":2,"k":3})",  // a duplicate key keeps its first place and its last value
        R"([18446744073709551615,-9223372036854775808,1.5e-3,0,-0.0,"\u00e9\ud83d\ude00\n"])",
        R"(  "top"  )", "42", "null", "[]", "{}",
        R"([{"a":[{"b":[{"c":1}]}]},{"a":2}])",
        "{\"红包\":\"提现\",\"x\":[1,2,3]}",
    };
    for (const char* text : valid) {
        SCOPED_TRACE(text);
        const auto parsed = ParseJson(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->dump(), Json::parse(text).dump());
    }
    const char* invalid[] = {"", "{", R"({"a":})", "[1,]", R"({"a":1}x)", "\"\xff\"", R"({1:2})", "nul", "[1 2]"};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseJson(text).has_value());
        EXPECT_TRUE(Json::parse(text, nullptr, false).is_discarded());
    }
}

}  // namespace
}  // namespace engine
