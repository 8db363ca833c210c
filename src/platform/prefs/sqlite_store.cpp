// The preference store on disk: one SQLite table, mirrored in memory.
//
// Layout: prefs(key TEXT PRIMARY KEY, type TEXT 'int' | 'float', value INTEGER).
// A float is kept as the integer holding its IEEE-754 bit pattern, so it reads back
// bit for bit; a REAL column would turn NaN into NULL and goes through double.
//
// The whole table is loaded at open. Reads are served from that cache, and a write
// whose value equals the cached one is skipped: the wallet writes "money" every
// frame, and that must cost nothing. Every other write is one autocommit upsert.
//
// Durability: WAL journal with synchronous=NORMAL. A commit appends its frames to
// the -wal file with write() before the call returns, so the data sits in the
// kernel's page cache and survives the game being killed or crashing at any
// moment. Only an OS crash or power cut before the next checkpoint can drop the
// last few writes, and even then the database stays consistent. synchronous=FULL
// would add an fsync to every purchase and every results screen, a visible frame
// hitch on slow storage, to guard against a power cut losing the last seconds of
// progress; that trade is not worth it for a game.

#include "platform/prefs/sqlite_store.h"

#include <sqlite3.h>

#include <bit>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace zd {
namespace {

namespace fs = std::filesystem;

// How long a statement waits for another process holding the write lock.
constexpr int kBusyTimeoutMs = 100;

struct Entry {
    bool is_float = false;
    int32_t bits = 0;  // the integer, or the float's bit pattern
};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

struct Connection {
    Db db;  // declared first so the statements are finalized before it closes
    Stmt upsert;
    Stmt clear;
    std::unordered_map<std::string, Entry> cache;
};

// sqlite3_close refuses to close while statements are alive, so finalize first.
void close_connection(Connection& c) {
    c.upsert.reset();
    c.clear.reset();
    c.db.reset();
}

class SqliteStore final : public PreferenceStore {
  public:
    SqliteStore(std::string path, Connection conn) : path_(std::move(path)), c_(std::move(conn)) {}

    ~SqliteStore() override {
        if (!flush()) {
            std::fprintf(stderr,
                         "zdays: %zu change(s) to the preference store %s could not be saved "
                         "and are lost\n",
                         unsaved_.size() + (pending_clear_ ? 1 : 0), path_.c_str());
        }
        close_connection(c_);
    }

    int32_t get_int(const std::string& key) override {
        auto it = c_.cache.find(key);
        return (it == c_.cache.end() || it->second.is_float) ? 0 : it->second.bits;
    }
    float get_float(const std::string& key) override {
        auto it = c_.cache.find(key);
        if (it == c_.cache.end() || !it->second.is_float) return 0.0f;
        return std::bit_cast<float>(it->second.bits);
    }
    void set_int(const std::string& key, int32_t value) override { put(key, Entry{false, value}); }
    void set_float(const std::string& key, float value) override {
        put(key, Entry{true, std::bit_cast<int32_t>(value)});
    }
    bool has_key(const std::string& key) override { return c_.cache.count(key) != 0; }

    void delete_all() override {
        c_.cache.clear();
        unsaved_.clear();
        pending_clear_ = true;
        flush();
    }

  private:
    void put(const std::string& key, Entry e) {
        auto [it, inserted] = c_.cache.try_emplace(key, e);
        if (!inserted) {
            if (it->second.is_float == e.is_float && it->second.bits == e.bits) return;
            it->second = e;
        }
        unsaved_.insert(key);
        flush();
    }

    // Writes everything not on disk yet: a delete_all that failed goes first, so it
    // cannot wipe later writes; then every key whose value is not saved (any order).
    bool flush() {
        if (pending_clear_) {
            if (!run(c_.clear.get())) return false;
            pending_clear_ = false;
        }
        for (auto it = unsaved_.begin(); it != unsaved_.end();) {
            if (!write_entry(*it, c_.cache.at(*it))) return false;
            it = unsaved_.erase(it);
        }
        return true;
    }

    bool write_entry(const std::string& key, const Entry& e) {
        sqlite3_stmt* s = c_.upsert.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, e.is_float ? "float" : "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(s, 3, e.bits);
        return run(s);
    }

    bool run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) return true;
        if (!reported_) {
            reported_ = true;
            std::fprintf(stderr,
                         "zdays: cannot save to the preference store %s: %s; changes are kept "
                         "for this session and saved again with the next change\n",
                         path_.c_str(), sqlite3_errmsg(c_.db.get()));
        }
        return false;
    }

    std::string path_;
    Connection c_;
    std::set<std::string> unsaved_;  // keys whose cached value is not on disk yet
    bool pending_clear_ = false;     // a delete_all that has not reached the disk
    bool reported_ = false;
};

// ---- opening --------------------------------------------------------------

struct Attempt {
    Connection conn;
    std::string failure;  // empty on success
    bool busy = false;    // another process holds the file; it is not broken
};

bool fail(Attempt& a, int rc, const std::string& what) {
    a.failure = what;
    int primary = rc & 0xff;
    a.busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    return false;
}

bool fail_db(Attempt& a, int rc) {
    return fail(a, rc, sqlite3_errmsg(a.conn.db.get()));
}

bool prepare(Attempt& a, const char* sql, Stmt& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(a.conn.db.get(), sql, -1, &s, nullptr);
    out.reset(s);
    return rc == SQLITE_OK || fail_db(a, rc);
}

// Runs a statement and returns its first column of the first row ("" if none).
bool query_text(Attempt& a, const char* sql, std::string& first) {
    Stmt s;
    if (!prepare(a, sql, s)) return false;
    int rc = sqlite3_step(s.get());
    first.clear();
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        if (t) first = reinterpret_cast<const char*>(t);
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        }
    }
    return rc == SQLITE_DONE || fail_db(a, rc);
}

bool load_cache(Attempt& a) {
    Stmt s;
    if (!prepare(a, "SELECT key, type, value FROM prefs", s)) return false;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        // Rows this game did not write (wrong type or out of range) read as absent.
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
        if (!type || sqlite3_column_type(s.get(), 2) != SQLITE_INTEGER) continue;
        std::string t(type);
        if (t != "int" && t != "float") continue;
        sqlite3_int64 v = sqlite3_column_int64(s.get(), 2);
        if (v < INT32_MIN || v > INT32_MAX) continue;
        const char* key = reinterpret_cast<const char*>(sqlite3_column_blob(s.get(), 0));
        int len = sqlite3_column_bytes(s.get(), 0);
        a.conn.cache[std::string(key ? key : "", static_cast<size_t>(len))] =
            Entry{t == "float", static_cast<int32_t>(v)};
    }
    return rc == SQLITE_DONE || fail_db(a, rc);
}

bool try_open(const std::string& path, Attempt& a) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    a.conn.db.reset(raw);
    if (rc != SQLITE_OK) {
        return fail(a, rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Until the file has passed the checks, closing must not checkpoint the -wal into
    // it nor delete the -wal: a file that fails is moved aside with its bytes intact.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return fail(a, SQLITE_READONLY, "the file is read-only");
    }
    std::string result;
    if (!query_text(a, "PRAGMA quick_check", result)) return false;
    if (result != "ok") {
        for (char& ch : result) ch = ch == '\n' ? ' ' : ch;
        return fail(a, SQLITE_CORRUPT, "integrity check failed: " + result);
    }
    if (!query_text(a, "PRAGMA journal_mode=WAL", result)) return false;
    if (result != "wal") return fail(a, SQLITE_ERROR, "cannot use a WAL journal: " + result);
    if (!query_text(a, "PRAGMA synchronous=NORMAL", result)) return false;
    if (!query_text(a,
                    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                    "type TEXT NOT NULL, value INTEGER NOT NULL)",
                    result)) {
        return false;
    }
    if (!load_cache(a)) return false;
    if (!prepare(a,
                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 a.conn.upsert) ||
        !prepare(a, "DELETE FROM prefs", a.conn.clear)) {
        return false;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A name for the old file that no file uses yet, with its -wal and -shm beside it.
std::string aside_name(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    for (int n = 2; exists(name) || exists(name + "-wal") || exists(name + "-shm"); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Renames path (and its -wal / -shm) to a fresh aside name; never overwrites.
bool move_aside(const std::string& path, std::string& to, std::string& why) {
    to = aside_name(path);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string from = path + suffix;
        if (*suffix && !exists(from)) continue;
        std::error_code ec;
        fs::rename(from, to + suffix, ec);
        if (ec) {
            why = "cannot rename " + from + " to " + to + suffix + ": " + ec.message();
            return false;
        }
    }
    return true;
}

StoreOpenResult opened(const std::string& path, Attempt& a) {
    StoreOpenResult r;
    r.store = std::make_unique<SqliteStore>(path, std::move(a.conn));
    return r;
}

StoreOpenResult failed(std::string error) {
    StoreOpenResult r;
    r.error = std::move(error);
    return r;
}

}  // namespace

StoreOpenResult open_sqlite_store(const std::string& path) {
    const std::string where = "the preference store " + path;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            return failed("cannot create the folder " + parent.string() + " for " + where + ": " +
                          ec.message());
        }
    }

    Attempt first;
    if (try_open(path, first)) return opened(path, first);
    close_connection(first.conn);  // before the file is touched
    if (first.busy) {
        return failed(where + " is in use by another program (" + first.failure +
                      "); progress of this session will not be saved");
    }
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return failed("cannot create " + where + ": " + first.failure);
    if (!fs::is_regular_file(st)) {
        return failed(where + " is not a regular file (" + first.failure + "); it was left as is");
    }

    std::string moved_to, why;
    if (!move_aside(path, moved_to, why)) {
        return failed(where + " cannot be used (" + first.failure + ") and " + why);
    }
    Attempt fresh;
    if (!try_open(path, fresh)) {
        StoreOpenResult r =
            failed(where + " cannot be used (" + first.failure + "); the old file was moved to " +
                   moved_to + ", but a new store cannot be created there either: " + fresh.failure);
        r.moved_aside_to = moved_to;
        return r;
    }
    StoreOpenResult r = opened(path, fresh);
    r.error = where + " cannot be used (" + first.failure + "). It was moved to " + moved_to +
              " (kept, not deleted) and a new, empty store was created in its place; the progress "
              "saved in the old file is not loaded.";
    r.moved_aside_to = moved_to;
    return r;
}

}  // namespace zd
