// Every stored record as the game reads it at start-up: arbitrary text is put in the save file under
// the record's key, and its manager is made, which reads it back through the save store (a bad
// record is set aside and defaults are used). Then the record is saved and read once more: what the
// game writes it must read back to the same record, or a save would lose the player's data.
//
// The first byte picks the record; the rest is the stored text.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/storage/save_store.h"
#include "framework/data_base.h"
#include "framework/data_singleton.h"
#include "framework/date_time.h"
#include "framework/record_archive.h"
#include "framework/time_value.h"
#include "fuzz/fuzz_game.h"
#include "puzzle/game_save_data_manager.h"
#include "player/user_game_data_manager.h"

namespace {

enum class Shade : int32_t { none = 0, light = 1, dark = 2 };

struct Inner {
    int32_t id = 0;
    std::string name;
    void Visit(VexFramework::RecordArchive& a) {
        a("id", id);
        a("name", name);
    }
};

// Every kind of field the framework's archive knows, so its readers are all reached.
class FrameworkRecord : public VexFramework::DataBase {
public:
    bool flag = false;
    uint8_t small = 0;
    int32_t whole = 0;
    int64_t wide = 0;
    float single = 0;
    double dbl = 0;
    std::string text;
    VexFramework::DateTime when = VexFramework::DateTime::MinValue();
    Shade shade = Shade::none;
    Inner inner;
    std::vector<int32_t> numbers;
    std::vector<Inner> inners;
    std::map<std::string, int32_t> counts;
    VexFramework::TimeValue<int32_t> daily;
    VexFramework::TimeValue<std::string> dailyText;

    void Visit(VexFramework::RecordArchive& a) override {
        a("flag", flag);
        a("small", small);
        a("whole", whole);
        a("wide", wide);
        a("single", single);
        a("dbl", dbl);
        a("text", text);
        a("when", when);
        a("shade", shade);
        a("inner", inner);
        a("numbers", numbers);
        a("inners", inners);
        a("counts", counts);
        a("daily", daily);
        a("dailyText", dailyText);
    }
};

class FrameworkRecordManager : public VexFramework::DataSingleton<FrameworkRecordManager, FrameworkRecord> {
public:
    ENGINE_COMPONENT(FrameworkRecordManager)
    FrameworkRecord Default() override { return FrameworkRecord(); }
};

testsupport::HeadlessRuntime* runtime = nullptr;
fuzzsupport::RawRecords records;

template <class M>
engine::Json Written(M* manager) {
    VexFramework::RecordArchive writer;
    manager->data.Visit(writer);
    return writer.Result();
}

// Loads the text through the manager, saves it, loads it again: the second load must give what was saved.
template <class M>
void RoundTrip(std::string_view text) {
    records.Put(M::Key(), text);
    M* manager = M::Instance();
    manager->Save();
    const engine::Json first = Written(manager);
    engine::Destroy(manager->GetGameObject());
    runtime->Frames(1);
    M* again = M::Instance();
    const engine::Json second = Written(again);
    if (first != second) {
        engine::Log::SetStderr(true);
        engine::Log::Error("saved:    " + engine::DumpJson(first));
        engine::Log::Error("read back: " + engine::DumpJson(second));
        fuzzsupport::Fail("a record the game saved reads back different");
    }
    engine::Destroy(again->GetGameObject());
    engine::Application::Store().Delete(M::Key());
    engine::Application::Store().Delete(M::Key() + ".unreadable");
    runtime->Frames(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runtime = &fuzzsupport::Runtime("fuzz-records");
    if (!runtime->booted) fuzzsupport::Fail("the headless engine did not boot");
    records.Open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text = fuzzsupport::Text(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: RoundTrip<UserGameDataManager>(text); break;
        case 1: RoundTrip<GameSaveDataManager>(text); break;
        default: RoundTrip<FrameworkRecordManager>(text); break;
    }
    return 0;
}
