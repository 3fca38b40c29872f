#pragma once
// The save file: JSON records by key in one SQLite file (the game uses <data folder>/save.db).
//
// Each Save is one transaction in WAL mode with synchronous NORMAL: a process killed at any moment
// leaves the previous or the new record, never a torn one. A power cut may lose the last few saves,
// never the file.
//
// A damaged file (not a database, or failing SQLite's quick check, or reporting corruption later) is
// logged as an error, renamed to "<path>.corrupt-<n>" (lowest free n; its -wal goes along as
// "<path>.corrupt-<n>-wal") and replaced by a fresh empty file, so the game keeps saving and the bad
// file is kept for a look. Damage met after opening is handled the same way: the write that met it runs
// again on the fresh file, a read gives absent. Settings live in the same file and are reset with it.
//
// Use from one thread at a time. Nothing throws: failures are logged and come back as false / nullopt.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_fwd.h"
#include "engine/storage/sqlite_db.h"

namespace engine {

class SaveStore {
public:
    // While a Batch lives, the saves and deletes go into one transaction, committed when the outermost
    // Batch ends: records changed together (a drop's profile and saved game) land together, and a process
    // killed before the commit leaves every one of them as it was. A batch with nothing to write costs nothing.
    class Batch {
    public:
        explicit Batch(SaveStore& store) : _store(store) { ++_store._batchDepth; }
        ~Batch() {
            if (--_store._batchDepth == 0) _store.EndTransaction();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SaveStore& _store;
    };

    static constexpr int BUSY_TIMEOUT_MS = 2000;
    static constexpr int MAX_KEPT_DAMAGED_FILES = 100;

    SaveStore() = default;
    ~SaveStore() = default;
    // Settings keep a reference to their store, so it stays where it was made.
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;
    SaveStore(SaveStore&&) = delete;
    SaveStore& operator=(SaveStore&&) = delete;

    // Opens or creates the file (its folder must exist), closing any file open before. A damaged file
    // is moved aside and replaced (see above) and still gives true; false (logged) when no usable file could be had.
    bool Open(const std::string& path);
    // Every Save is already committed, so closing loses nothing; later calls fail (logged) until the next Open.
    void Close();
    bool IsOpen() const { return _db.IsOpen(); }
    const std::string& Path() const { return _path; }

    // True when a record is stored under key, readable or not.
    bool HasKey(std::string_view key);
    // The record under key; nullopt when absent, or when its text is not valid JSON (logged as a warning naming the key).
    std::optional<Json> Load(std::string_view key);
    // The stored text under key exactly as it is, valid or not; nullopt when absent.
    std::optional<std::string> LoadRaw(std::string_view key);
    // Replaces the record under key in one transaction; true once it is committed (in a Batch: once it is
    // in the batch's transaction, whose commit failing is logged and forgets what the batch wrote).
    bool Save(std::string_view key, const Json& value);
    // The same for a record already written as JSON text (by a writer of our own, so it is stored as it is).
    bool SaveText(std::string_view key, std::string_view text);
    // True when key is absent afterwards, also when it never existed.
    bool Delete(std::string_view key);
    // Every record key, in byte order; empty on failure.
    std::vector<std::string> Keys();

private:
    friend class Settings;

    enum class OpenResult { Ok, Damaged, Failed };
    using Binder = std::function<bool(SqliteStatement&)>;
    using RowReader = std::function<void(const SqliteStatement&)>;

    // why says what was wrong when the result is not Ok.
    OpenResult OpenFile(std::string& why);
    bool MoveAside();
    bool Recover(std::string_view why);
    // Runs sql (cached) after bind, calling onRow for each row; true when it ran to the end. When the file
    // turns out damaged it is replaced, and a write runs once more on the fresh file.
    bool Execute(std::string_view sql, const Binder& bind, const RowReader& onRow, bool isWrite);

    // In a batch, the first write opens its transaction.
    void BeginTransactionIfBatched();
    void EndTransaction();
    void Wrote(std::string_view key);

    SqliteDb _db;
    std::string _path;
    int _batchDepth = 0;
    bool _inTransaction = false;
    std::vector<std::string> _batchKeys;  // written in the open transaction
    // The text last committed under each key in this file.
    std::map<std::string, std::string, std::less<>> _written;
};

}  // namespace engine
