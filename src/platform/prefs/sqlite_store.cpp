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

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The advisory lock that keeps a second running game off the file: flock() on a descriptor of
// our own, held as long as the store is open and dropped by the kernel if the process dies.
// (SQLite's own locks are POSIX record locks, which flock() does not interact with on Linux.)
class FileLock {
  public:
    FileLock() = default;
    FileLock(FileLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    FileLock& operator=(FileLock&& o) noexcept {
        release();
        fd_ = std::exchange(o.fd_, -1);
        return *this;
    }
    ~FileLock() { release(); }
    enum class Result { Locked, Busy, NoFile };
    Result take(const std::string& path) {
        release();
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Result::NoFile;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return errno == EWOULDBLOCK ? Result::Busy : Result::NoFile;
        }
        fd_ = fd;
        return Result::Locked;
    }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

struct Connection {
    Db db;  // declared first so the statements are finalized before it closes
    Stmt upsert;
    Stmt clear;
    Stmt begin, commit, rollback;
    std::unordered_map<std::string, Entry> cache;
    FileLock lock;
};

// sqlite3_close refuses to close while statements are alive, so finalize first.
void close_connection(Connection& c) {
    c.upsert.reset();
    c.clear.reset();
    c.begin.reset();
    c.commit.reset();
    c.rollback.reset();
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

    std::string location() const override { return path_; }
    std::vector<std::string> keys() override {
        std::vector<std::string> out;
        for (const auto& [k, e] : c_.cache) out.push_back(k);
        return out;
    }

  protected:
    void on_group_begin() override {}
    // The group's writes go to the disk together, in one transaction.
    void on_group_end() override { flush(); }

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

    // Writes everything not on disk yet, in one transaction: a delete_all that failed goes
    // first, so it cannot wipe later writes; then every key whose value is not saved. Inside a
    // group nothing is written until the group ends. A failure rolls the whole batch back; the
    // values stay cached and are written again with the next change.
    bool flush() {
        if (group_depth() > 0) return true;
        if (!pending_clear_ && unsaved_.empty()) return true;
        const bool batch = (pending_clear_ ? 1 : 0) + unsaved_.size() > 1;
        if (batch && !run(c_.begin.get(), "")) return false;
        bool ok = true;
        std::string failed_key;
        if (pending_clear_ && !run(c_.clear.get(), "deleting all progress")) ok = false;
        if (ok) {
            for (const std::string& key : unsaved_) {
                if (!write_entry(key, c_.cache.at(key))) {
                    ok = false;
                    break;
                }
            }
        }
        if (ok && batch && !run(c_.commit.get(), "")) ok = false;
        if (!ok) {
            if (batch && !sqlite3_get_autocommit(c_.db.get())) run(c_.rollback.get(), "");
            return false;
        }
        pending_clear_ = false;
        unsaved_.clear();
        if (reported_) {
            reported_ = false;
            std::fprintf(stderr, "zdays: the preference store %s saves again\n", path_.c_str());
        }
        return true;
    }

    bool write_entry(const std::string& key, const Entry& e) {
        sqlite3_stmt* s = c_.upsert.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, e.is_float ? "float" : "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(s, 3, e.bits);
        return run(s, key);
    }

    // Runs one statement. A failure is reported once, then not again until the store saves
    // again: a full disk says what it could not save without repeating itself every frame.
    bool run(sqlite3_stmt* s, const std::string& what) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) return true;
        if (!reported_) {
            reported_ = true;
            std::fprintf(stderr,
                         "zdays: cannot save %s%s%s to the preference store %s: %s; the change is "
                         "kept for this session and saved again with the next change\n",
                         what.empty() ? "" : "'", what.empty() ? "a change" : what.c_str(),
                         what.empty() ? "" : "'", path_.c_str(), sqlite3_errmsg(c_.db.get()));
        }
        return false;
    }

    std::string path_;
    Connection c_;
    std::set<std::string> unsaved_;  // keys whose cached value is not on disk yet
    bool pending_clear_ = false;     // a delete_all that has not reached the disk
    bool reported_ = false;          // a failure was reported and nothing has saved since
};

// ---- opening --------------------------------------------------------------

// Why an attempt to open the file failed, which decides what is done with the file.
enum class Failure {
    None,
    Busy,     // another process holds the file; it is not broken
    Damaged,  // the bytes are not a store of ours: moved aside, a fresh store made
    Unusable  // read-only, unreadable, a full disk, an I/O error: the file is left alone
};

struct Attempt {
    Connection conn;
    std::string failure;  // empty on success
    Failure kind = Failure::None;
};

Failure kind_of(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return Failure::Damaged;
        default:
            return Failure::Unusable;
    }
}

bool fail(Attempt& a, int rc, const std::string& what) {
    a.failure = what;
    a.kind = kind_of(rc);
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

// Runs a statement and returns its first column of the first row ("" if none), and the first
// column of every row in `all` when given.
bool query_text(Attempt& a, const char* sql, std::string& first,
                std::vector<std::string>* all = nullptr) {
    Stmt s;
    if (!prepare(a, sql, s)) return false;
    int rc = sqlite3_step(s.get());
    first.clear();
    bool have_first = false;
    while (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        std::string text = t ? reinterpret_cast<const char*>(t) : "";
        if (!have_first) first = text;
        have_first = true;
        if (all) all->push_back(std::move(text));
        rc = sqlite3_step(s.get());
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

// The file's table, if it has one, must be ours: a file with another layout is some other
// program's database, and is refused before anything (the WAL switch) writes to it.
bool check_schema(Attempt& a) {
    std::string first;
    std::vector<std::string> tables;
    if (!query_text(a, "SELECT name FROM sqlite_master WHERE type = 'table'", first, &tables))
        return false;
    if (tables.empty()) return true;  // a new, empty database
    bool ours = false;
    for (const std::string& t : tables) ours = ours || t == "prefs";
    if (!ours) return fail(a, SQLITE_NOTADB, "it holds no preference table");
    std::vector<std::string> columns;
    if (!query_text(a, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", first, &columns))
        return false;
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        std::string got;
        for (const std::string& c : columns) got += (got.empty() ? "" : ", ") + c;
        return fail(a, SQLITE_NOTADB,
                    "its preference table has the columns (" + got + "), not (key, type, value)");
    }
    return true;
}

// Opens the file read-only and reads what it holds, for a store kept in memory beside it, or, with
// `salvage`, whatever rows of a damaged file can still be read.
bool read_only_copy(const std::string& path, Attempt& a, bool salvage = false) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    a.conn.db.reset(raw);
    if (rc != SQLITE_OK) return fail(a, rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    std::string result;
    if (!salvage) {
        if (!query_text(a, "PRAGMA integrity_check", result)) return false;
        if (result != "ok") return fail(a, SQLITE_CORRUPT, "integrity check failed");
    }
    if (!check_schema(a)) return false;
    std::string first;
    std::vector<std::string> tables;
    if (!query_text(a, "SELECT name FROM sqlite_master WHERE name = 'prefs'", first, &tables))
        return false;
    return tables.empty() || load_cache(a);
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
    // The full check, indexes included: a file whose index disagrees with its table reads well
    // and then refuses every write. A store holds a few hundred keys; this costs nothing.
    if (!query_text(a, "PRAGMA integrity_check", result)) return false;
    if (result != "ok") {
        for (char& ch : result) ch = ch == '\n' ? ' ' : ch;
        return fail(a, SQLITE_CORRUPT, "integrity check failed: " + result);
    }
    if (!check_schema(a)) return false;
    if (!query_text(a, "PRAGMA journal_mode=WAL", result)) return false;
    if (result != "wal") return fail(a, SQLITE_IOERR, "cannot use a WAL journal: " + result);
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
        !prepare(a, "DELETE FROM prefs", a.conn.clear) ||
        !prepare(a, "BEGIN IMMEDIATE", a.conn.begin) || !prepare(a, "COMMIT", a.conn.commit) ||
        !prepare(a, "ROLLBACK", a.conn.rollback)) {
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

// A store in memory holding what the file holds (as far as it could be read), for a file that
// must be left alone: nothing is written to it, and the message says so.
StoreOpenResult kept_in_memory(const std::string& path, const std::string& why) {
    Attempt copy;
    const bool read = read_only_copy(path, copy);
    StoreOpenResult r;
    r.store = make_memory_store();
    if (read) {
        for (const auto& [key, e] : copy.conn.cache) {
            if (e.is_float)
                r.store->set_float(key, std::bit_cast<float>(e.bits));
            else
                r.store->set_int(key, e.bits);
        }
    }
    close_connection(copy.conn);
    r.error = "the preference store " + path + " cannot be written (" + why + "); it is left as " +
              "it is, " +
              (read ? "its progress is loaded, " : "its progress could not be read either, ") +
              "and the progress of this session is kept in memory only and will not be saved";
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
    const std::string in_use = where +
                               " is in use by another running game; this one keeps its progress "
                               "in memory and will not save it (close the other game first)";

    // A second game on the same file is refused before it reads or touches anything.
    FileLock lock;
    const bool existed = exists(path);
    if (existed && lock.take(path) == FileLock::Result::Busy) return failed(in_use);

    Attempt first;
    if (try_open(path, first)) {
        if (!existed && lock.take(path) == FileLock::Result::Busy) {
            close_connection(first.conn);
            return failed(in_use);
        }
        first.conn.lock = std::move(lock);
        return opened(path, first);
    }
    close_connection(first.conn);  // before the file is touched
    if (first.kind == Failure::Busy) {
        return failed(where + " is in use by another program (" + first.failure +
                      "); progress of this session will not be saved");
    }
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return failed("cannot create " + where + ": " + first.failure);
    if (!fs::is_regular_file(st)) {
        return failed(where + " is not a regular file (" + first.failure + "); it was left as is");
    }
    // Only a damaged file is moved aside. A file that is read-only, unreadable or on a full disk
    // still holds the player's progress.
    if (first.kind != Failure::Damaged) return kept_in_memory(path, first.failure);

    // What can still be read of the damaged file goes into the new one.
    Attempt salvaged;
    const bool some = read_only_copy(path, salvaged, true) && !salvaged.conn.cache.empty();
    close_connection(salvaged.conn);

    std::string moved_to, why;
    if (!move_aside(path, moved_to, why)) {
        return failed(where + " cannot be used (" + first.failure + ") and " + why);
    }
    lock.release();
    Attempt fresh;
    if (!try_open(path, fresh)) {
        StoreOpenResult r =
            failed(where + " cannot be used (" + first.failure + "); the old file was moved to " +
                   moved_to + ", but a new store cannot be created there either: " + fresh.failure);
        r.moved_aside_to = moved_to;
        return r;
    }
    if (lock.take(path) == FileLock::Result::Busy) {
        close_connection(fresh.conn);
        return failed(in_use);
    }
    fresh.conn.lock = std::move(lock);
    StoreOpenResult r = opened(path, fresh);
    if (some) {
        PreferenceGroup all(*r.store);
        for (const auto& [key, e] : salvaged.conn.cache) {
            if (e.is_float)
                r.store->set_float(key, std::bit_cast<float>(e.bits));
            else
                r.store->set_int(key, e.bits);
        }
    }
    r.error = where + " cannot be used (" + first.failure + "). It was moved to " + moved_to +
              " (kept, not deleted) and a new store was created in its place; " +
              (some ? std::to_string(salvaged.conn.cache.size()) +
                          " saved values that could still be read were copied into it."
                    : std::string("the progress saved in the old file could not be read."));
    r.moved_aside_to = moved_to;
    return r;
}

}  // namespace zd
