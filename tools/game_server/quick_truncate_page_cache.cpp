#include "tools/game_server/quick_truncate_page_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <new>

namespace {

// SQLite's own cache, which does the work.
sqlite3_pcache_methods2 s_inner{};

// Page numbers kept past the last truncation's end; more means a cache filling up again, not a split.
constexpr unsigned MAX_KEPT = 64;

struct Cache {
    sqlite3_pcache* inner = nullptr;
    // Every page held is numbered at most this, or is among `kept`. Nothing is known before the first
    // truncation, so it goes through.
    unsigned end = std::numeric_limits<unsigned>::max();
    unsigned count = 0;
    bool overflowed = false;  // some number past `end` is not in `kept`
    unsigned kept[MAX_KEPT];
};

Cache* Of(sqlite3_pcache* cache) { return reinterpret_cast<Cache*>(cache); }

void Keep(Cache& c, unsigned key) {
    if (key <= c.end || c.overflowed) return;
    if (std::find(c.kept, c.kept + c.count, key) != c.kept + c.count) return;
    if (c.count == MAX_KEPT) {
        c.overflowed = true;
        return;
    }
    c.kept[c.count++] = key;
}

void Forget(Cache& c, unsigned key) {
    if (key <= c.end) return;
    unsigned* const last = c.kept + c.count;
    unsigned* const found = std::find(c.kept, last, key);
    if (found == last) return;
    *found = last[-1];
    --c.count;
}

int Init(void*) { return s_inner.xInit(s_inner.pArg); }

void Shutdown(void*) {
    if (s_inner.xShutdown) s_inner.xShutdown(s_inner.pArg);
}

sqlite3_pcache* Create(int pageSize, int extraSize, int purgeable) {
    auto* c = new (std::nothrow) Cache;
    if (!c) return nullptr;
    c->inner = s_inner.xCreate(pageSize, extraSize, purgeable);
    if (!c->inner) {
        delete c;
        return nullptr;
    }
    return reinterpret_cast<sqlite3_pcache*>(c);
}

void CacheSize(sqlite3_pcache* cache, int pages) { s_inner.xCachesize(Of(cache)->inner, pages); }

int PageCount(sqlite3_pcache* cache) { return s_inner.xPagecount(Of(cache)->inner); }

sqlite3_pcache_page* Fetch(sqlite3_pcache* cache, unsigned key, int create) {
    Cache& c = *Of(cache);
    sqlite3_pcache_page* page = s_inner.xFetch(c.inner, key, create);
    if (page) Keep(c, key);
    return page;
}

// A page let go of, even for good, stays among the kept: a truncation that goes through for it costs only
// the walk it always did.
void Unpin(sqlite3_pcache* cache, sqlite3_pcache_page* page, int discard) {
    s_inner.xUnpin(Of(cache)->inner, page, discard);
}

void Rekey(sqlite3_pcache* cache, sqlite3_pcache_page* page, unsigned oldKey, unsigned newKey) {
    Cache& c = *Of(cache);
    s_inner.xRekey(c.inner, page, oldKey, newKey);
    Forget(c, oldKey);
    Keep(c, newKey);
}

void Truncate(sqlite3_pcache* cache, unsigned limit) {
    Cache& c = *Of(cache);
    // Pages numbered `limit` or more can only be among the kept when `limit` is past `end`.
    const bool nothingThere = limit > c.end && !c.overflowed &&
                              std::none_of(c.kept, c.kept + c.count, [limit](unsigned key) { return key >= limit; });
    if (!nothingThere) s_inner.xTruncate(c.inner, limit);
    c.end = limit > 0 ? limit - 1 : 0;
    c.count = 0;
    c.overflowed = false;
}

void Destroy(sqlite3_pcache* cache) {
    Cache* c = Of(cache);
    s_inner.xDestroy(c->inner);
    delete c;
}

void Shrink(sqlite3_pcache* cache) {
    if (s_inner.xShrink) s_inner.xShrink(Of(cache)->inner);
}

}  // namespace

bool QuickTruncatePageCache::Install() {
    static const bool installed = [] {
        if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &s_inner) != SQLITE_OK || !s_inner.xCreate) return false;
        const sqlite3_pcache_methods2 ours{s_inner.iVersion, nullptr,   Init,  Shutdown, Create,  CacheSize, PageCount,
                                           Fetch,            Unpin,     Rekey, Truncate, Destroy, Shrink};
        return sqlite3_config(SQLITE_CONFIG_PCACHE2, &ours) == SQLITE_OK;
    }();
    return installed;
}
