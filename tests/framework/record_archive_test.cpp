/*
 * Checks how records are turned into text and back. A record lists its fields once, in Visit, and
 * that same list serves the direct text writer, the JSON value builder and the reader. The direct
 * writer is compared character by character with the text obtained through a JSON value, over
 * defaults, empty containers, odd strings and extreme numbers. One record is then read back, and
 * the hand-written date formatting is compared with snprintf.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "framework/data_base.h"
#include "framework/record_archive.h"
#include "framework/time_value.h"

namespace VexFramework {
namespace {

enum class Colour { red = 1, blue = 2 };

// A nested record needs only a Visit method; unlike the outer records it does not derive from
// DataBase. The two extra arguments are the lowest and highest allowed value, so 80, used in the
// defaults below, sits right on the limit.
struct Cell {
    int32_t id = 0;
    Colour colour = Colour::red;
    void Visit(RecordArchive& a) {
        a("id", id, 0, 80);
        a("colour", colour, Colour::red, Colour::blue);
    }
};

// One field of every kind a record can hold, nested records and lists of them included.
struct Everything : DataBase {
    bool flag = true;
    uint8_t byte = 255;
    int32_t whole = -7;
    int64_t wide = std::numeric_limits<int64_t>::min();
    // 0.1f is not the same number as the double 0.1, so both writers have to widen it in the same
    // way to give the same digits.
    float ratio = 0.1f;
    double exact = 1e300;
    std::string text = "plain";
    DateTime when = DateTime::MinValue();
    Colour colour = Colour::blue;
    std::vector<int32_t> numbers{1, -2, 3};
    std::vector<Colour> colours{Colour::red, Colour::blue};
    std::vector<Cell> cells{{4, Colour::blue}, {80, Colour::red}};
    // Includes an empty inner list, which must come out as a list of its own and not be dropped.
    std::vector<std::vector<int32_t>> nested{{}, {1}, {2, 3}};
    // Given as b, a, but std::map walks its keys in sorted order, so a is visited first.
    std::map<std::string, int32_t> counts{{"b", 2}, {"a", 1}};
    std::map<std::string, Cell> cellsByName{{"x", {1, Colour::red}}};
    TimeValue<int32_t> daily;
    Cell one;
    void Visit(RecordArchive& a) override {
        a("flag", flag);
        a("byte", byte);
        a("whole", whole);
        a("wide", wide);
        a("ratio", ratio);
        a("exact", exact);
        a("text", text);
        a("when", when);
        a("colour", colour);
        a("numbers", numbers, -10, 10);
        a("colours", colours);
        a("cells", cells);
        a("nested", nested);
        a("counts", counts);
        a("cellsByName", cellsByName);
        a("daily", daily, 0, 100);
        a("one", one);
    }
};

struct Empty : DataBase {
    void Visit(RecordArchive&) override {}
};

// The reference for WriteText: visits the record with an archive that builds a JSON value, then
// dumps that value. If the JSON writer changes its format, WriteText has to follow or the
// comparison fails.
std::string ViaJson(DataBase& record) {
    RecordArchive writer;
    record.Visit(writer);
    return engine::DumpJson(writer.Result());
}

TEST(RecordArchiveText, IsTheTextTheJsonWriterGives) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*change)(Everything&);
    };
    const Case cases[] = {
        {"defaults", [](Everything&) {}},
        {"empty lists and maps",
         [](Everything& r) {
             r.numbers.clear();
             r.cells.clear();
             r.nested.clear();
             r.counts.clear();
             r.cellsByName.clear();
         }},
        {"text the writer escapes",
         [](Everything& r) {
             // A hex escape swallows every hex digit that follows it, so the space after \x07 is
             // needed: without it the d and e of "del" would become part of the escape.
             r.text = "quote \" backslash \\ tab \t line\n bell \x07 del \x7f";
             // Keys go through escaping as well, and text outside ASCII is tried as a key too.
             r.counts = {{"key \"quoted\"", 1}, {"\xe4\xbd\xa0\xe5\xa5\xbd", 2}};
         }},
        {"broken UTF-8", [](Everything& r) { r.text = "bad \xff\xfe byte"; }},
        {"numbers at their ends",
         [](Everything& r) {
             r.whole = std::numeric_limits<int32_t>::min();
             // 9223372036854775807 has no exact double, so a writer that went through double would
             // print a different number.
             r.wide = std::numeric_limits<int64_t>::max();
             r.byte = 0;
             // Negative zero keeps its sign in a float, and 3.0 below is a double with no
             // fraction; in both cases the two writers could easily choose different spellings.
             r.ratio = -0.0f;
             r.exact = 3.0;
         }},
        {"numbers that are no numbers",
         [](Everything& r) {
             // JSON has no infinity and no NaN. The writers must agree on what to put instead, and
             // the result must still parse.
             r.ratio = std::numeric_limits<float>::infinity();
             r.exact = std::nan("");
         }},
    };
    for (const Case& c : cases) {
        Everything record;
        c.change(record);
        // The caller's string is reused between saves, so WriteText has to replace what is in it
        // and not append.
        std::string text = "left over from the last save";
        RecordArchive::WriteText(record, text);
        EXPECT_EQ(text, ViaJson(record)) << c.what;
        EXPECT_TRUE(engine::ParseJson(text).has_value()) << c.what;
    }
    Empty empty;
    std::string text;
    RecordArchive::WriteText(empty, text);
    EXPECT_EQ(text, "{}");
}

TEST(RecordArchiveText, ReadsBackAsTheRecord) {
    Everything written;
    written.text = "\xe4\xbd\xa0";
    written.cells.push_back({9, Colour::red});
    written.daily.value = 42;
    std::string text;
    RecordArchive::WriteText(written, text);
    const auto json = engine::ParseJson(text);
    ASSERT_TRUE(json.has_value());
    Everything read;
    // A new record already holds default cells and text. They are cleared so that the values
    // checked below can only come from the parsed text.
    read.cells.clear();
    read.text.clear();
    RecordArchive reader(*json, "Everything");
    read.Visit(reader);
    EXPECT_TRUE(reader.Problems().empty());
    EXPECT_EQ(read.text, written.text);
    // Two default cells plus the one added above. It is an ASSERT because the next line indexes
    // the third cell.
    ASSERT_EQ(read.cells.size(), 3u);
    EXPECT_EQ(read.cells[2].id, 9);
    EXPECT_EQ(read.daily.value, 42);
}

// Dates are written by hand on the usual path; they must read as the formatter writes them, and odd
// values (from a damaged record) still come out whole.
TEST(DateTimeText, IsTheFormattersText) {
    // The widths in the format are minimums: the year 12345 prints all five digits, month -1
    // prints as "-1" and hour 100 as "100". Nothing is cut or corrected.
    const DateTime cases[] = {{2026, 12, 25, 3, 4, 5}, DateTime::MinValue(), {9999, 12, 31, 23, 59, 59},
                              {12345, 1, 2, 3, 4, 5}, {2026, -1, 7, 100, 0, 0}};
    for (const DateTime& d : cases) {
        // Large enough for any values: six ints of up to 11 characters, five separators and the
        // terminator make 72.
        char expected[80];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                      d.minute, d.second);
        EXPECT_EQ(d.ToString(), expected);
    }
    EXPECT_EQ(DateTime::Parse(DateTime{2026, 12, 25, 3, 4, 5}.ToString()), (DateTime{2026, 12, 25, 3, 4, 5}));
}

}  // namespace
}  // namespace VexFramework
