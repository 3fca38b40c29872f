#pragma once
// One SQLite connection. Owns the sqlite3 handle and the statements it caches; move-only.
// Use it from one thread at a time. Errors are logged; nothing here throws.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/storage/sqlite_statement.h"

struct sqlite3;

namespace engine {

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;
    SqliteDb(SqliteDb&& other) noexcept;
    SqliteDb& operator=(SqliteDb&& other) noexcept;

    // Opens the file read-write, creating it if missing; closes any file open before. False (logged) on failure.
    // SQLite reads the file lazily: a file that is not a database only shows up on the first statement.
    // vfs names a registered SQLite VFS to open it through; nullptr is the default.
    bool Open(const std::string& path, const char* vfs = nullptr);
    // Turns off SQLite's counts of its memory, which it keeps under one lock of the process's around every
    // allocation of every connection. Nothing of ours reads them. Takes effect only before SQLite starts
    // (Open calls it first; a program that configures SQLite further calls it before that).
    static void KeepNoMemoryStatistics();
    // Finalizes the cached statements and closes; statements prepared with Prepare may outlive it safely.
    void Close();
    bool IsOpen() const { return _handle != nullptr; }
    // A transaction is open (one begun, or one SQLite left open); false when closed.
    bool InTransaction() const;

    // Runs SQL without results (several statements allowed, stopping at the first failure). False (logged)
    // on failure, see LastCode(); a transaction the text had begun is then rolled back.
    bool Exec(std::string_view sql);
    // Compiles one statement owned by the caller; an invalid statement (logged) on failure.
    SqliteStatement Prepare(std::string_view sql);
    // The statement for sql compiled once and kept until Close, handed out reset with no bindings.
    // nullptr (logged) when it does not compile. Reset it once its rows are read so no read stays open.
    SqliteStatement* Cached(std::string_view sql);
    // Runs one statement without rows through Cached (compiled once, rewound after); false when it does not
    // compile or fails.
    bool RunCached(std::string_view sql);

    // SQLite result code of the last Open, Exec, Prepare or Cached (a Step's code is on its statement).
    int LastCode() const { return _lastCode; }
    // The raw handle, for what the wrapper does not cover; nullptr when closed.
    sqlite3* Handle() const { return _handle; }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* _handle = nullptr;
    int _lastCode = 0;
    // unordered_map nodes never move, so the pointers Cached hands out stay valid until Close.
    std::unordered_map<std::string, SqliteStatement, TextHash, std::equal_to<>> _cache;
};

}  // namespace engine
