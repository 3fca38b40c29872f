/*
 * Exercises the kinds of singleton the framework offers: scene, simple and entity singletons,
 * configs read from an asset, and managers that keep a record in the save store. They differ in
 * who creates the instance, what happens once it is destroyed and where their data comes from. The
 * fixture does not boot by itself, so each test first sets up what the runtime should find. Data
 * managers load their record when first asked for and save it on pause and on quit. The last test
 * needs no runtime and covers values that restart each day.
 */
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/storage/sqlite_db.h"
#include "engine/storage/sqlite_statement.h"
#include "framework/config_singleton.h"
#include "framework/daily_clock.h"
#include "framework/data_singleton.h"
#include "framework/entity_singleton.h"
#include "framework/scene_singleton.h"
#include "framework/simple_singleton.h"
#include "framework/time_value.h"
#include "tests/support/runtime_fixture.h"

namespace VexFramework {
namespace {

// The order in which Service's callbacks ran. SetUp clears it before each test.
std::vector<std::string> hooks;

class Service : public SceneSingleton<Service> {
public:
    ENGINE_COMPONENT(Service)
    void OnAwake() override { hooks.push_back("OnAwake"); }
    void OnCreate() override { hooks.push_back("OnCreate"); }
    void OnStart() override { hooks.push_back("OnStart"); }
};

class Screen : public SimpleSingleton<Screen> {
public:
    ENGINE_COMPONENT(Screen)
};

class Entity : public EntitySingleton<Entity> {
public:
    ENGINE_COMPONENT(Entity)
};

// The stored record, saved under the key "Record". Its initial values are what a player without a
// save starts with, because Default() below returns a plain Record.
struct Record : DataBase {
    int32_t score = 0;
    std::string name = "new";
    std::vector<int32_t> colors{1, 2, 3};
    TimeValue<int32_t> daily;
    void Visit(RecordArchive& a) override {
        a("score", score);
        a("name", name);
        a("colors", colors);
        a("daily", daily);
    }
};

class RecordManager : public DataSingleton<RecordManager, Record> {
public:
    // Counts saves: OnPreSave raises it once for each one.
    ENGINE_COMPONENT(RecordManager)
    int presaves = 0;
    Record Default() override { return Record{}; }
    void OnPreSave() override { ++presaves; }
};

struct OtherRecord : DataBase {
    int32_t value = 0;
    void Visit(RecordArchive& a) override { a("value", value); }
};

// A second manager with its own record, there to show that clearing one manager leaves the other's
// data alone.
class OtherManager : public DataSingleton<OtherManager, OtherRecord> {
public:
    ENGINE_COMPONENT(OtherManager)
    OtherRecord Default() override { return OtherRecord{}; }
};

// The initial values are the fallback for fields that the asset gives wrongly. Field names in
// Visit must match the asset's keys letter for letter, hence "Score" beside "speed".
class Tuning : public ConfigSingleton<Tuning> {
public:
    int32_t Score = 10;
    float speed = 1.5f;
    void Visit(RecordArchive& a) override {
        a("Score", Score);
        a("speed", speed);
    }
};

class SingletonTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override { hooks.clear(); }
    // Puts text into the save file as it is, as a damaged or foreign record would be.
    void WriteRaw(const std::string& key, const std::string& text) {
        // Opens a second connection to the save file and writes the row directly, because the text
        // does not have to be JSON. A failed ASSERT here leaves only this helper, not the calling
        // test.
        engine::SqliteDb db;
        ASSERT_TRUE(db.Open(Store().Path()));
        // REPLACE lets the helper overwrite the row of an earlier case with the same key.
        // Parameters count from 1.
        engine::SqliteStatement st = db.Prepare("INSERT OR REPLACE INTO records(key, value, updated) VALUES(?1, ?2, 0)");
        st.BindText(1, key);
        st.BindText(2, text);
        ASSERT_TRUE(st.Run());
    }
};

TEST_F(SingletonTest, SceneSingletonIsMadeOnceAndNotReplacedAfterDestruction) {
    Boot();
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetGameObject()->Name(), "Service") << "named after the type, for messages by name";
    EXPECT_EQ(s->GetGameObject()->Scope(), engine::ObjectScope::Persistent);
    EXPECT_EQ(Service::Instance(), s);
    // OnStart waits for a frame, while OnAwake and OnCreate have run by the time Instance()
    // returns.
    Frames(1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnAwake", "OnCreate", "OnStart"}));
    engine::Destroy(s->GetGameObject());
    Frames(1);
    EXPECT_EQ(Service::Instance(), nullptr) << "a destroyed instance is not replaced";
    EXPECT_EQ(engine::GameObject::Find("Service"), nullptr);
}

TEST_F(SingletonTest, SceneSingletonPlacedInTheSceneIsFoundWithoutOnCreate) {
    Boot();
    engine::GameObject* placed = engine::GameObject::Create("placed");
    // The component is added while the object is inactive and switched on afterwards, so the
    // instance is in place before anyone asks for it.
    placed->SetActive(false);
    Service* s = placed->AddComponent<Service>();
    placed->SetActive(true);
    EXPECT_EQ(Service::Instance(), s);
    // OnCreate is missing because Instance() found the object and did not make it; OnStart is
    // missing because no frame has run.
    EXPECT_EQ(hooks, std::vector<std::string>{"OnAwake"});
}

TEST_F(SingletonTest, SimpleAndEntitySingletons) {
    Boot();
    EXPECT_EQ(Screen::Instance(), nullptr) << "nothing makes it on demand";
    Screen* first = engine::GameObject::Create("a")->AddComponent<Screen>();
    Screen* second = engine::GameObject::Create("b")->AddComponent<Screen>();
    EXPECT_EQ(Screen::Instance(), second) << "the most recent one";
    // Destroying the latest instance does not bring back the earlier one: "a" is still alive, yet
    // Instance() is null.
    engine::Destroy(second->GetGameObject());
    Frames(1);
    EXPECT_EQ(Screen::Instance(), nullptr);
    (void)first;

    Entity* e = Entity::Instance();  // no template registered: made bare
    ASSERT_NE(e, nullptr);
    engine::Destroy(e->GetGameObject());
    Frames(1);
    EXPECT_EQ(Entity::Instance(), nullptr) << "no retry after the first call";
}

TEST_F(SingletonTest, ConfigSingletonReadsItsAssetOrKeepsDefaults) {
    // Has to be set before Boot. The asset itself can be written afterwards, since it is read at
    // the first Instance() call.
    configs = {"Tuning"};
    Boot();
    WriteConfig("Tuning", R"({"Score": 25, "speed": "fast"})");
    engine::LogCapture log;
    Tuning* t = Tuning::Instance();
    // Fields are read one by one: the bad "speed" is logged and skipped without losing the good
    // "Score".
    EXPECT_EQ(t->Score, 25);
    EXPECT_FLOAT_EQ(t->speed, 1.5f) << "a field of the wrong type keeps its default";
    EXPECT_TRUE(log.Contains("speed"));
    EXPECT_EQ(Tuning::Instance(), t) << "read once, shared";
}

TEST_F(SingletonTest, DataRecordRoundTripsThroughTheStoreOnQuit) {
    Boot();
    RecordManager* m = RecordManager::Instance();
    EXPECT_EQ(m->data.name, "new") << "no record yet: Default()";
    EXPECT_EQ(m->GetTransform()->Parent()->GetGameObject()->Name(), "DataRoot");
    m->data.score = 42;
    // Differs from the default {1, 2, 3} in length and content, so a load that appended to the
    // defaults or kept them would show up.
    m->data.colors = {4, 0};
    m->data.daily = {{2026, 12, 23}, 7};
    // m belongs to the run that ends here and must not be used after this line; the manager is
    // fetched again below.
    Restart();  // the quit notice saves
    RecordManager* again = RecordManager::Instance();
    EXPECT_EQ(again->data.score, 42);
    EXPECT_EQ(again->data.colors, (std::vector<int32_t>{4, 0}));
    EXPECT_EQ(again->data.daily.key, (DateTime{2026, 12, 23}));
    EXPECT_EQ(again->data.daily.value, 7);
}

TEST_F(SingletonTest, PauseSavesEveryTimeResumeNeverClearAllTouchesOneManager) {
    Boot();
    RecordManager* m = RecordManager::Instance();
    // Fetching the manager is what brings it into being, so it has to happen before the pause for
    // its record to be saved.
    OtherManager* o = OtherManager::Instance();
    o->data.value = 5;
    Engine().DeliverPause(true);
    Engine().DeliverPause(true);
    Engine().DeliverPause(false);
    // Two pauses save twice, even with no resume between them, and the resume adds nothing.
    EXPECT_EQ(m->presaves, 2);
    EXPECT_TRUE(Store().HasKey("Record"));
    // Nothing is deleted from the store by the checks up to here; the next pause is what removes
    // the record, while OtherRecord is written as usual.
    RecordManager::ClearAll();
    Engine().DeliverPause(true);
    EXPECT_FALSE(Store().HasKey("Record")) << "the automatic save now deletes the record";
    EXPECT_TRUE(Store().HasKey("OtherRecord"));
    EXPECT_EQ(Store().Load("OtherRecord").value()["value"], 5);
}

TEST_F(SingletonTest, UnreadableRecordStartsFromDefaultAndIsKeptAside) {
    Boot();
    struct Case {
        std::string stored;
        // 3000000000 does not fit an int32_t, whose highest value is 2147483647, and it must lead
        // to the default 0 instead of being cut to fit. In the deeply nested case the stored score
        // is a good 9, yet the manager still starts with 0, because the record is not used in
        // part.
        int32_t score;     // what the manager starts with
        bool keptAside;
    };
    const Case cases[] = {
        {R"({"score": 9, "name": "ok"})", 9, false},
        {R"({"score": "nine", "name": "ok"})", 0, true},
        {R"({"score": 3000000000})", 0, true},
        {R"([1, 2, 3])", 0, true},
        {R"(not json at all)", 0, true},
        // Nested far past any real record: it used to overflow the stack at every start.
        {R"({"score": 9, "name": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}", 0, true},
    };
    for (const Case& c : cases) {
        // Shortened because the nested case is over 200,000 characters long.
        SCOPED_TRACE(c.stored.substr(0, 60));
        // Removes the copy left by the case before, so the check below speaks only for this one.
        Store().Delete("Record.unreadable");
        WriteRaw("Record", c.stored);
        // The row must be in the file first. Then the reset drops the manager of the previous
        // case, and Instance() makes a new one that reads the row.
        SingletonRegistry::ResetAll();
        engine::LogCapture log;
        RecordManager* m = RecordManager::Instance();
        EXPECT_EQ(m->data.score, c.score);
        EXPECT_EQ(Store().HasKey("Record.unreadable"), c.keptAside);
        EXPECT_EQ(log.Contains("cannot be read"), c.keptAside);
        if (c.keptAside) {
            // The rejected text is kept character for character, wrapped in a JSON object under
            // "text", so even input that is not JSON can be stored.
            EXPECT_EQ(Store().Load("Record.unreadable").value()["text"], c.stored);
        }
        // Takes this case's manager out of the run before the next row is written.
        engine::Destroy(m->GetGameObject());
        Frames(1);
    }
}

#if ENGINE_CONTRACTS
TEST(SingletonContractDeathTest, ADataManagerAskedForOutsideARunAborts) {
    // In this style the child process starts the test program afresh instead of carrying on from a
    // fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The contract only breaks when no engine exists, so this makes sure that an earlier test has
    // not left one behind.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    // The expected message is a regular expression, so its parentheses are escaped, with the
    // backslashes doubled for C++.
    EXPECT_DEATH((void)RecordManager::Instance(), "contract broken: a data manager's Instance\\(\\) was asked for outside a run");
}
#endif

TEST(DailyValueTest, RestartsOnTheFirstReadOfANewDay) {
    DateTime today{2026, 12, 23, 23, 59, 59};
    // The provider reads the local variable by reference, so changing today moves the clock. It
    // has to be taken out again at the end, before the variable goes out of scope.
    DailyClock::SetTodayProvider([&] { return today; });
    TimeValue<int32_t> daily;
    EXPECT_EQ(daily.key, DateTime::MinValue());
    EXPECT_EQ(DailyClock::Read(daily, 3), 3) << "a value of no day starts at the day's start";
    // Read returns a reference to the stored value, so this line spends two of the day's three.
    DailyClock::Read(daily, 3) = 1;
    EXPECT_EQ(DailyClock::Read(daily, 3), 1) << "same day: kept";
    // Only two seconds later, but on a new date: the date decides, not the time elapsed.
    today = {2026, 12, 24, 0, 0, 1};  // past midnight
    daily.value = 0;                  // a write before the first read of the day is lost
    EXPECT_EQ(DailyClock::Read(daily, 3), 3);
    // The key holds the date alone; the 00:00:01 of the reading is not part of it.
    EXPECT_EQ(daily.key, (DateTime{2026, 12, 24}));
    DailyClock::SetTodayProvider(nullptr);
}

}  // namespace
}  // namespace VexFramework
