#pragma once
// Stored settings (volume, language, tutorial flags...): typed values by key, kept in the save file
// beside the records but in a table of their own. Each Set is committed at once.
//
// A value keeps the type it was set with: reading it as another type (GetInt on a string, even "42")
// gives the default. Keys are shared across types: setting a key again with another type replaces it.
// Failures are logged; a Get then gives the default and a Set gives false.

#include <string>
#include <string_view>

#include "engine/storage/save_store.h"

namespace engine {

class Settings {
public:
    // The store must outlive this; it may be opened (or reopened) after this is made.
    explicit Settings(SaveStore& store) : _store(store) {}

    // True when a value of any type is stored under key.
    bool HasKey(std::string_view key);

    // The stored string, or fallback when absent or of another type.
    std::string GetString(std::string_view key, std::string_view fallback);
    // Stores text as is (any bytes); true once committed.
    bool SetString(std::string_view key, std::string_view value);

    // The stored int, or fallback when absent or of another type.
    int GetInt(std::string_view key, int fallback);
    // True once committed.
    bool SetInt(std::string_view key, int value);

    // The stored float, or fallback when absent or of another type.
    float GetFloat(std::string_view key, float fallback);
    // NaN cannot be stored (SQLite turns it into NULL): refused with a warning, the old value stays.
    bool SetFloat(std::string_view key, float value);

    // True when key is absent afterwards, also when it never existed.
    bool DeleteKey(std::string_view key);
    // Removes every setting; the records are left alone.
    bool DeleteAll();

private:
    // Calls onValue with the statement on the value column when key holds a value of sqliteType.
    bool Read(std::string_view key, int sqliteType, const SaveStore::RowReader& onValue);
    bool Write(std::string_view key, const SaveStore::Binder& bindValue);

    SaveStore& _store;
};

}  // namespace engine
