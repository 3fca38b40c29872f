/*
 * Exercises typed settings that live in the same SQLite file as the save records. The fixture
 * opens a store on a fresh path and builds the settings on that store object, so closing and
 * reopening the store makes later reads come from disk. A read hands back the caller's default
 * when the key is absent or holds another type, which is why the defaults here differ from the
 * stored values. The last test does without the fixture and uses a store that was not opened.
 */
#include "engine/storage/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/sqlite_db.h"
#include "tests/engine/storage/storage_test_fixture.h"
#include "engine/core/json.h"

namespace engine {
namespace {

class SettingsTest : public StorageTest {
protected:
    void SetUp() override {
        // The base step must come first: it fills in savePath, which Open needs.
        StorageTest::SetUp();
        ASSERT_TRUE(store.Open(savePath));
    }

    SaveStore store;
    // Declared after store because members are built in declaration order and this one is built
    // from it.
    Settings settings{store};
};

TEST_F(SettingsTest, ValuesKeepTheirTypeAndValueAcrossReopen) {
    const float inf = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(settings.SetString("language", "zh-CN"));
    ASSERT_TRUE(settings.SetString("nickname", "红包"));
    ASSERT_TRUE(settings.SetString("empty", ""));
    ASSERT_TRUE(settings.SetInt("coins", std::numeric_limits<int>::max()));
    ASSERT_TRUE(settings.SetInt("debt", std::numeric_limits<int>::min()));
    ASSERT_TRUE(settings.SetInt("zero", 0));
    // 0.1f has no exact binary form, so the exact comparison after the reopen would catch rounding
    // on the way to disk or back. The whole number 1.0f must still come back as a float and not
    // turn into an int.
    ASSERT_TRUE(settings.SetFloat("volume", 0.1f));
    ASSERT_TRUE(settings.SetFloat("whole", 1.0f));
    ASSERT_TRUE(settings.SetFloat("limit", -inf));

    store.Close();
    ASSERT_TRUE(store.Open(savePath));
    EXPECT_EQ(settings.GetString("language", "en"), "zh-CN");
    EXPECT_EQ(settings.GetString("nickname", "?"), "红包");
    EXPECT_EQ(settings.GetString("empty", "?"), "");
    EXPECT_EQ(settings.GetInt("coins", -1), std::numeric_limits<int>::max());
    EXPECT_EQ(settings.GetInt("debt", -1), std::numeric_limits<int>::min());
    // With -1 as the default, a stored 0 can be told apart from a missing key.
    EXPECT_EQ(settings.GetInt("zero", -1), 0);
    EXPECT_EQ(settings.GetFloat("volume", -1.0f), 0.1f);
    EXPECT_EQ(settings.GetFloat("whole", -1.0f), 1.0f);
    EXPECT_EQ(settings.GetFloat("limit", 0.0f), -inf);
    EXPECT_TRUE(settings.HasKey("empty"));
    EXPECT_FALSE(settings.HasKey("missing"));
    // Looking up a missing key is ordinary use, so it must not log anything.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsTest, ReadingAsAnotherTypeGivesTheDefault) {
    // Values chosen so that a lenient conversion would produce something other than the default.
    ASSERT_TRUE(settings.SetString("string", "42"));
    ASSERT_TRUE(settings.SetInt("int", 7));
    ASSERT_TRUE(settings.SetFloat("float", 3.0f));
    enum class As { String, Int, Float };
    struct Case {
        const char* key;
        As readAs;
    };
    // Converting would turn "42" into 42, 7 into 7.0 and 3.0f into 3, none of which equals a
    // default of -5 or -5.5. The missing rows pin the same result for a key that was not set.
    const std::vector<Case> cases = {
        {"string", As::Int},     {"string", As::Float},   {"int", As::String},
        {"int", As::Float},      {"float", As::Int},      {"float", As::String},
        {"missing", As::String}, {"missing", As::Int},    {"missing", As::Float},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " read as type " + std::to_string(static_cast<int>(c.readAs)));
        switch (c.readAs) {
            case As::String: EXPECT_EQ(settings.GetString(c.key, "default"), "default"); break;
            case As::Int: EXPECT_EQ(settings.GetInt(c.key, -5), -5); break;
            case As::Float: EXPECT_EQ(settings.GetFloat(c.key, -5.5f), -5.5f); break;
        }
    }
}

TEST_F(SettingsTest, SettingAgainReplacesTheValueAndItsType) {
    ASSERT_TRUE(settings.SetString("music", "on"));
    // A key holds one value of one type: after this write the old text is gone, so the string read
    // falls back to "none".
    ASSERT_TRUE(settings.SetInt("music", 1));
    EXPECT_EQ(settings.GetInt("music", 0), 1);
    EXPECT_EQ(settings.GetString("music", "none"), "none");
    ASSERT_TRUE(settings.SetInt("music", 0));
    EXPECT_EQ(settings.GetInt("music", 5), 0);
}

TEST_F(SettingsTest, EachSetIsCommittedAtOnce) {
    ASSERT_TRUE(settings.SetInt("coins", 12));
    // A second connection sees committed data only, so finding 12 while the store is still open
    // shows that SetInt left no transaction pending.
    SqliteDb other;
    ASSERT_TRUE(other.Open(savePath));
    SqliteStatement query = other.Prepare("SELECT value FROM settings WHERE key = 'coins'");
    ASSERT_EQ(query.Step(), SqliteStatement::StepResult::Row);
    EXPECT_EQ(query.ColumnInt(0), 12);
}

TEST_F(SettingsTest, DeletingSettingsLeavesRecordsAlone) {
    // The record and the setting share the name "volume" on purpose, so a delete that reached into
    // the wrong table would show up.
    ASSERT_TRUE(store.Save("volume", {{"record", true}}));
    ASSERT_TRUE(settings.SetFloat("volume", 0.5f));
    ASSERT_TRUE(settings.SetInt("coins", 3));
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"volume"});

    EXPECT_TRUE(settings.DeleteKey("volume"));
    // Deleting a key that was not set counts as success, because the key is absent afterwards
    // either way.
    EXPECT_TRUE(settings.DeleteKey("never-set"));
    EXPECT_FALSE(settings.HasKey("volume"));
    EXPECT_EQ(settings.GetInt("coins", 0), 3);

    EXPECT_TRUE(settings.DeleteAll());
    EXPECT_FALSE(settings.HasKey("coins"));
    EXPECT_EQ(store.Load("volume"), Json({{"record", true}}));
}

TEST_F(SettingsTest, NanIsRefusedAndTheOldValueStays) {
    ASSERT_TRUE(settings.SetFloat("volume", 0.75f));
    // SQLite turns a bound NaN into NULL, so it could not be read back as a float. The refusal has
    // to come before the old 0.75 is overwritten.
    EXPECT_FALSE(settings.SetFloat("volume", std::nanf("")));
    EXPECT_TRUE(log.Contains("volume"));
    EXPECT_EQ(settings.GetFloat("volume", 0.0f), 0.75f);
}

TEST(SettingsWithoutFileTest, GivesDefaultsAndRefusesWrites) {
    // There is no fixture here to mute the log, so the test does it and undoes it on its last
    // line. The checks between are EXPECTs, which carry on after a failure; an ASSERT would return
    // early and leave stderr off for later tests.
    Log::SetStderr(false);
    SaveStore store;
    Settings settings(store);
    EXPECT_FALSE(settings.SetInt("coins", 1));
    EXPECT_FALSE(settings.SetString("language", "en"));
    EXPECT_FALSE(settings.HasKey("coins"));
    EXPECT_EQ(settings.GetInt("coins", 9), 9);
    EXPECT_EQ(settings.GetString("language", "fr"), "fr");
    EXPECT_EQ(settings.GetFloat("volume", 0.25f), 0.25f);
    EXPECT_FALSE(settings.DeleteKey("coins"));
    EXPECT_FALSE(settings.DeleteAll());
    Log::SetStderr(true);
}

}  // namespace
}  // namespace engine
