#include "tools/game_server/wal_gather_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace {

constexpr int FRAME_HEADER = 24;
// Written out once this much has gathered, at the end of a frame, so a huge transaction stays bounded.
constexpr size_t GATHER_MAX = size_t{1} << 20;
constexpr size_t WRITE_MAX = size_t{64} << 10;

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods[3];  // one for each version a platform file may have

// SQLite's file, and the platform's after it in the memory SQLite gave (szOsFile covers both).
struct GatherFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool wal;
    // A connection's database file and its WAL, each pointing at the other while both are open.
    GatherFile* partner;
    // What has gathered for the WAL: bytes from start on, whole frames and at most a last header whose
    // page is still to come.
    std::vector<unsigned char>* gathered;
    sqlite3_int64 start;
    // Where the page of the last gathered header goes, and whether that header marks a commit; -1 when
    // no header waits for its page.
    sqlite3_int64 pageAt;
    bool commitPage;
};

// The database files open now, by the name SQLite opened them with: each connection has its own copy of
// the name, and its WAL's name lies in the same memory, which is how a WAL finds its database file.
std::mutex g_openMutex;
std::vector<std::pair<const char*, GatherFile*>> g_openDatabases;

constexpr size_t RealOffset() {
    return (sizeof(GatherFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
           alignof(std::max_align_t);
}

GatherFile* Of(sqlite3_file* file) { return reinterpret_cast<GatherFile*>(file); }
const sqlite3_io_methods& Real(GatherFile* f) { return *f->real->pMethods; }

bool Gathering(const GatherFile* f) { return f->gathered && !f->gathered->empty(); }

sqlite3_int64 GatheredEnd(const GatherFile* f) {
    return f->start + static_cast<sqlite3_int64>(Gathering(f) ? f->gathered->size() : 0);
}

// Forgets what has gathered (and any header waiting for its page).
void Reset(GatherFile* f) {
    f->pageAt = -1;
    f->commitPage = false;
    if (f->gathered) f->gathered->clear();
}

// Writes out what has gathered; its error is the caller's to report. In pieces: the platform VFS takes
// no more than 128 KB in one write.
int Flush(GatherFile* f) {
    int rc = SQLITE_OK;
    const size_t size = Gathering(f) ? f->gathered->size() : 0;
    for (size_t done = 0; done < size && rc == SQLITE_OK; done += WRITE_MAX)
        rc = Real(f).xWrite(f->real, f->gathered->data() + done, static_cast<int>(std::min(WRITE_MAX, size - done)),
                            f->start + static_cast<sqlite3_int64>(done));
    Reset(f);
    return rc;
}

bool Append(GatherFile* f, const void* data, int amount) {
    try {
        if (!f->gathered) f->gathered = new std::vector<unsigned char>();
        const auto* bytes = static_cast<const unsigned char*>(data);
        f->gathered->insert(f->gathered->end(), bytes, bytes + amount);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The commit field of a frame header: the database's size in pages on a commit frame, 0 on the others.
bool MarksCommit(const void* header) {
    const auto* bytes = static_cast<const unsigned char*>(header);
    return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    GatherFile* f = Of(file);
    if (!f->wal) return Real(f).xWrite(f->real, data, amount, offset);
    const bool page = f->pageAt >= 0 && offset == f->pageAt;
    const bool header = amount == FRAME_HEADER && f->pageAt < 0 && (!Gathering(f) || offset == GatheredEnd(f));
    if (!page && !header) {
        if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
        return Real(f).xWrite(f->real, data, amount, offset);
    }
    if (header && !Gathering(f)) f->start = offset;
    if (!Append(f, data, amount)) {
        // No memory to gather in: what has gathered goes out, and this write through as it came.
        if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
        return Real(f).xWrite(f->real, data, amount, offset);
    }
    if (header) {
        f->pageAt = offset + FRAME_HEADER;
        f->commitPage = MarksCommit(data);
        return SQLITE_OK;
    }
    const bool commit = f->commitPage;
    f->pageAt = -1;
    f->commitPage = false;
    if (commit || f->gathered->size() >= GATHER_MAX) return Flush(f);
    return SQLITE_OK;
}

int Close(sqlite3_file* file) {
    GatherFile* f = Of(file);
    {
        std::lock_guard lock(g_openMutex);
        if (f->partner) f->partner->partner = nullptr;
        std::erase_if(g_openDatabases, [f](const auto& open) { return open.second == f; });
    }
    // A commit writes out what it gathered, so anything left belongs to a transaction never committed.
    delete f->gathered;
    f->gathered = nullptr;
    return Real(f).xClose(f->real);
}

int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    GatherFile* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Real(f).xRead(f->real, data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    GatherFile* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Real(f).xTruncate(f->real, size);
}

int Sync(sqlite3_file* file, int flags) {
    GatherFile* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Real(f).xSync(f->real, flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    GatherFile* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Real(f).xFileSize(f->real, size);
}

int Lock(sqlite3_file* file, int level) { return Real(Of(file)).xLock(Of(file)->real, level); }
int Unlock(sqlite3_file* file, int level) { return Real(Of(file)).xUnlock(Of(file)->real, level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(Of(file)).xCheckReservedLock(Of(file)->real, out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    GatherFile* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Real(f).xFileControl(f->real, op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(Of(file)).xSectorSize(Of(file)->real); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(Of(file)).xDeviceCharacteristics(Of(file)->real); }
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return Real(Of(file)).xShmMap(Of(file)->real, page, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    GatherFile* f = Of(file);
    // The WAL's write lock (the first of the locks) let go ends the write transaction: a commit has
    // written out its frames by now, and what is left was undone. It must never reach the file: once the
    // lock is gone another connection may append where it would go.
    if ((flags & SQLITE_SHM_UNLOCK) && offset == 0 && f->partner) Reset(f->partner);
    return Real(f).xShmLock(f->real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(Of(file)).xShmBarrier(Of(file)->real); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(Of(file)).xShmUnmap(Of(file)->real, deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    GatherFile* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Real(f).xFetch(f->real, offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* p) {
    return Real(Of(file)).xUnfetch(Of(file)->real, offset, p);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    GatherFile* f = Of(file);
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(file) + RealOffset());
    f->real->pMethods = nullptr;
    f->wal = (flags & SQLITE_OPEN_WAL) != 0;
    f->partner = nullptr;
    f->gathered = nullptr;
    f->start = 0;
    f->pageAt = -1;
    f->commitPage = false;
    const int rc = g_base->xOpen(g_base, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) {
        // SQLite closes nothing that failed to open; the platform's half may still need it.
        if (f->real->pMethods) f->real->pMethods->xClose(f->real);
        file->pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    const int version = f->real->pMethods->iVersion;
    file->pMethods = &g_methods[version >= 3 ? 2 : version >= 2 ? 1 : 0];
    if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL))) {
        std::lock_guard lock(g_openMutex);
        if (flags & SQLITE_OPEN_MAIN_DB) {
            g_openDatabases.emplace_back(name, f);
        } else {
            const char* database = sqlite3_filename_database(name);
            for (const auto& [opened, db] : g_openDatabases)
                if (opened == database && !db->partner) {
                    db->partner = f;
                    f->partner = db;
                    break;
                }
        }
    }
    return SQLITE_OK;
}

// The rest of the VFS is the platform's, called with its own object.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_base->xFullPathname(g_base, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void DlError(sqlite3_vfs*, int size, char* out) { g_base->xDlError(g_base, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_base->xDlSym(g_base, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_base->xDlClose(g_base, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return g_base->xRandomness(g_base, size, out); }
int Sleep(sqlite3_vfs*, int micros) { return g_base->xSleep(g_base, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_base->xCurrentTime(g_base, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return g_base->xGetLastError(g_base, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_base->xCurrentTimeInt64(g_base, out); }
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return g_base->xSetSystemCall(g_base, name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) { return g_base->xGetSystemCall(g_base, name); }
const char* NextSystemCall(sqlite3_vfs*, const char* name) { return g_base->xNextSystemCall(g_base, name); }

bool Register() {
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base || g_base->iVersion < 1) {
        engine::Log::Error("wal gather: no platform VFS to build on");
        return false;
    }
    g_vfs = *g_base;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "wal-gather";
    g_vfs.pAppData = nullptr;
    g_vfs.szOsFile = static_cast<int>(RealOffset()) + g_base->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = g_base->xDlOpen ? DlOpen : nullptr;
    g_vfs.xDlError = g_base->xDlError ? DlError : nullptr;
    g_vfs.xDlSym = g_base->xDlSym ? DlSym : nullptr;
    g_vfs.xDlClose = g_base->xDlClose ? DlClose : nullptr;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = g_base->xGetLastError ? GetLastError : nullptr;
    if (g_base->iVersion >= 2) g_vfs.xCurrentTimeInt64 = g_base->xCurrentTimeInt64 ? CurrentTimeInt64 : nullptr;
    if (g_base->iVersion >= 3) {
        g_vfs.xSetSystemCall = g_base->xSetSystemCall ? SetSystemCall : nullptr;
        g_vfs.xGetSystemCall = g_base->xGetSystemCall ? GetSystemCall : nullptr;
        g_vfs.xNextSystemCall = g_base->xNextSystemCall ? NextSystemCall : nullptr;
    }
    const sqlite3_io_methods methods = {3,        Close,   Read,         Write,    Truncate, Sync,
                                        FileSize, Lock,    Unlock,       CheckReservedLock,
                                        FileControl,       SectorSize,   DeviceCharacteristics,
                                        ShmMap,   ShmLock, ShmBarrier,   ShmUnmap, Fetch,    Unfetch};
    for (int version = 1; version <= 3; ++version) {
        g_methods[version - 1] = methods;
        g_methods[version - 1].iVersion = version;
    }
    const int rc = sqlite3_vfs_register(&g_vfs, 0);
    if (rc != SQLITE_OK) {
        engine::Log::Error(std::string("wal gather: could not register: ") + sqlite3_errstr(rc));
        return false;
    }
    return true;
}

}  // namespace

const char* WalGatherVfs::Name() {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] { registered = Register(); });
    return registered ? g_vfs.zName : nullptr;
}
