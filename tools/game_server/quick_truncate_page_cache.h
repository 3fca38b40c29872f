#pragma once
// SQLite's own page cache, with its truncation made free when there is nothing to drop.
//
// Every commit asks the page cache to drop the pages past the end of the file. SQLite's cache walks every
// bucket of its hash table for that whenever the highest page number it has ever held lies far past the
// end, and a B-tree split that puts its new pages in order passes one page through a page number far past
// it (the one after the lock byte's page) on the way. A writer adding accounts at random ids splits pages in
// almost every batch, so almost every commit walked the whole table: thousands of buckets for a writer that
// keeps the accounts' pages cached, a third of its time with a full cache.
//
// This cache passes every call through to SQLite's own and keeps, besides, the page numbers it has handed
// out or moved pages to past the end it last truncated to. A truncation that finds none of them at or past
// its limit has nothing to drop and does not reach SQLite's cache; any other goes through as before. When
// more such numbers turn up than it keeps (a cache emptied and filled again), it stops keeping them until
// the next truncation, which goes through.

class QuickTruncatePageCache {
public:
    // Puts it in place of SQLite's page cache for the process. Only works before SQLite is first used;
    // later (or when SQLite refuses) the cache stays SQLite's own, and false says so. Once is enough;
    // later calls return what the first did.
    static bool Install();
};
