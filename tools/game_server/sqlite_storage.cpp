#include "tools/game_server/sqlite_storage.h"

#include <string_view>
#include <vector>

#include "tools/game_server/schema_migrations.h"

namespace {

// The schema, one step per version: step i takes a database from version i to i + 1. A step, once
// shipped, stays as it is; a change of the schema is a new step.
const std::vector<std::string_view> kSteps = {
    // 1: the accounts, their withdrawals and today's counters (the tables of the first server, so a
    // database from before versions takes this step as a no-op).
    R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  openid TEXT UNIQUE,
  totalcash INTEGER NOT NULL DEFAULT 0,
  totalpay INTEGER NOT NULL DEFAULT 0,
  maxlevel INTEGER NOT NULL DEFAULT 0,
  videonum INTEGER NOT NULL DEFAULT 0,
  loginday INTEGER NOT NULL DEFAULT 0,
  continuousloginday INTEGER NOT NULL DEFAULT 0,
  lastday INTEGER,
  lastversion INTEGER NOT NULL DEFAULT 0,
  channel TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS withdrawals (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  playerid INTEGER NOT NULL REFERENCES players(id),
  degree INTEGER NOT NULL,
  cash INTEGER NOT NULL,
  type TEXT NOT NULL,
  status INTEGER NOT NULL DEFAULT 0,
  inserttime TEXT NOT NULL,
  UNIQUE (playerid, degree)
);
CREATE TABLE IF NOT EXISTS daily (
  playerid INTEGER PRIMARY KEY REFERENCES players(id),
  day INTEGER NOT NULL,
  cash INTEGER NOT NULL DEFAULT 0,
  videos INTEGER NOT NULL DEFAULT 0
);
)sql",
    // 2: the WeChat ids' unique index leaves out the accounts without one. A guest account (most of them)
    // then adds no entry to it: its NULL entry went into the index at a place given by its random id, so
    // every new account wrote a page of the index as well as one of the table. The table is made again,
    // as SQLite cannot drop a column's UNIQUE (foreign keys are off while the steps run; see Open).
    R"sql(
CREATE TABLE players_v2 (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  openid TEXT,
  totalcash INTEGER NOT NULL DEFAULT 0,
  totalpay INTEGER NOT NULL DEFAULT 0,
  maxlevel INTEGER NOT NULL DEFAULT 0,
  videonum INTEGER NOT NULL DEFAULT 0,
  loginday INTEGER NOT NULL DEFAULT 0,
  continuousloginday INTEGER NOT NULL DEFAULT 0,
  lastday INTEGER,
  lastversion INTEGER NOT NULL DEFAULT 0,
  channel TEXT NOT NULL DEFAULT ''
);
INSERT INTO players_v2 (id, openid, totalcash, totalpay, maxlevel, videonum, loginday, continuousloginday, lastday,
                        lastversion, channel)
  SELECT id, openid, totalcash, totalpay, maxlevel, videonum, loginday, continuousloginday, lastday, lastversion,
         channel FROM players;
DELETE FROM sqlite_sequence WHERE name = 'players_v2';
INSERT INTO sqlite_sequence (name, seq) SELECT 'players_v2', seq FROM sqlite_sequence WHERE name = 'players';
DROP TABLE players;
ALTER TABLE players_v2 RENAME TO players;
CREATE UNIQUE INDEX players_openid ON players (openid) WHERE openid IS NOT NULL;
)sql",
};

// On the writer, outside any transaction (where a foreign-keys pragma does nothing).
bool OnWriter(ConnectionPool& pool, const char* sql) {
    ConnectionPool::Lease lease = pool.TakeWriter();
    return lease && lease.Db().Exec(sql);
}

}  // namespace

bool SqliteStorage::Open(const std::string& path) {
    // WAL with NORMAL sync: a crash loses at most the last answers, never leaves a torn account. The busy
    // time-out only covers another process on the file and the pool's checkpoints; this one's changes
    // run one at a time on the pool's writer.
    // Readers keep a small page cache: any commit empties it at their next read. The writer's own commits
    // leave its cache as it is, so it keeps the accounts' pages.
    // A new file gets 1 KB pages (a file made before keeps its own size): accounts are drawn at random
    // ids, so each new one lands on a page of its own, and every byte of that page goes to the log and
    // back to the file. At 4 KB a new account wrote 6.4 KB; at 1 KB it writes 2.6 KB, and the writer
    // moves a quarter of the bytes as it makes room in a page.
    if (!_pool.Open(path, "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA cache_size=-32768;",
                    "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA busy_timeout=5000;"
                    " PRAGMA cache_size=-512;"))
        return false;
    // A step that makes a table again drops the old one, which with foreign keys on would take the rows that
    // refer to it along (or refuse); the rows themselves are copied, so the keys hold all the same. Nothing
    // else uses the writer before Open returns.
    if (!OnWriter(_pool, "PRAGMA foreign_keys=OFF")) return false;
    const bool current = SchemaMigrations::Apply(*this, kSteps);
    return OnWriter(_pool, "PRAGMA foreign_keys=ON") && current;
}

bool SqliteStorage::Change(const Work& change, Writes writes) {
    return _changes.Run([&change](SqliteConnection& db) { return change(db); }, writes);
}

bool SqliteStorage::Read(const Work& read) {
    ConnectionPool::Lease lease = _pool.Take();
    if (!lease) return false;
    // One read transaction for all of read's statements: they see one moment of the file, and the log's
    // read lock (a lock of the process's, queued on by every worker) is taken once, not once a statement.
    // Without it each statement still runs on its own.
    SqliteConnection& db = lease.Db();
    const bool began = db.RunCached("BEGIN");
    const bool ok = read(db);
    if (began && !db.RunCached("COMMIT") && db.InTransaction()) db.Exec("ROLLBACK");
    return ok;
}
