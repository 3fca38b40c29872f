#pragma once
// DataSingleton<T, D>: the manager of one persistent record D, on a scene object under the data
// root. The record is read from the save store when the manager is made (Instance) and written
// back when the app is paused or quits, or when a caller saves after an important change.
//
// The store key is D's short name. A stored record that cannot be read (not JSON, not an object,
// fields of the wrong type) starts from Default() (bad fields keep their defaults) with a log
// line, and its text is copied to "<key>.unreadable" first, so nothing is lost silently.

#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/storage/save_store.h"
#include "framework/data_base.h"
#include "framework/data_root.h"
#include "framework/record_archive.h"
#include "framework/singleton_registry.h"
#include "framework/type_name.h"

namespace VexFramework {

template <class T, class D>
class DataSingleton : public engine::Component {
public:
    static inline engine::Ref<T> inst;
    static inline bool isClearAll = false;

    static T* Instance() {
        RegisterReset<DataSingleton<T, D>>([] {
            inst = nullptr;
            isClearAll = false;
        });
        if (inst) return inst.Get();
        // Callers take the record as always there: asking before the runtime runs is their fault.
        ENGINE_ASSERT_OR(engine::Engine::Current(), "a data manager's Instance() was asked for outside a run", nullptr);
        T* made = engine::GameObject::Create(ShortTypeName<T>())->template AddComponent<T>();
        inst = made;
        return made;
    }
    // From now on (for the whole run) every automatic save of this manager deletes its record.
    static void ClearAll() { isClearAll = true; }
    static const std::string& Key() { return ShortTypeName<D>(); }

    D data;

    // OnPreSave, then the record goes to the store under its key.
    void Save() {
        OnPreSave();
        SaveRecord(data);
    }
    // `record` goes to the store under the key as it is (no OnPreSave); the one in memory is untouched.
    void SaveRecord(D& record) {
        RecordArchive::WriteText(record, _savedText);
        if (!engine::Application::Store().SaveText(Key(), _savedText))
            engine::Log::Error("data: " + Key() + " could not be saved");
    }
    // Deletes the stored record; the record in memory stays as it is.
    void Clear() { engine::Application::Store().Delete(Key()); }
    // A fresh Default() in memory; nothing is stored.
    void ResetData() { data = Default(); }

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnPreSave() {}
    virtual D Default() = 0;

    void Awake() override {
        Load();
        if (DataRoot* root = DataRoot::Instance()) root->AddData(GetGameObject());
        OnAwake();
    }
    void Start() override { OnStart(); }
    void OnApplicationPause(bool paused) override {
        if (paused) SaveOrClear();
    }
    void OnApplicationQuit() override { SaveOrClear(); }

private:
    // The text of the last save, kept so that the next one writes into room already there.
    std::string _savedText;

    void SaveOrClear() { isClearAll ? Clear() : Save(); }

    void Load() {
        engine::SaveStore& store = engine::Application::Store();
        std::optional<std::string> raw = store.LoadRaw(Key());
        if (!raw) {
            data = Default();
            return;
        }
        std::optional<engine::Json> json = engine::ParseJson(*raw);
        data = Default();
        if (!json || !json->is_object()) {
            KeepAside(*raw, "it is not a record");
            return;
        }
        RecordArchive reader(*json, Key());
        data.Visit(reader);
        if (!reader.Problems().empty()) {
            std::string what;
            for (const std::string& p : reader.Problems()) what += (what.empty() ? "" : "; ") + p;
            KeepAside(*raw, what + " (defaults used for those)");
        }
    }

    void KeepAside(const std::string& raw, const std::string& why) {
        engine::Log::Error("data: the stored " + Key() + " cannot be read whole: " + why + "; kept as " + Key() +
                           ".unreadable");
        engine::Application::Store().Save(Key() + ".unreadable", engine::Json{{"text", raw}});
    }
};

}  // namespace VexFramework
