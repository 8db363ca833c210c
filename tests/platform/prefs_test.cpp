// The preference store: the same behaviour from the memory and the SQLite store,
// plus what only the disk store does (durability, damaged files, bad paths).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <stdexcept>
#include <vector>

#include "platform/prefs/preference_store.h"
#include "platform/prefs/prefs_path.h"
#include "platform/prefs/sqlite_store.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "zdays-prefs-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer it is given, so the name must sit in a
        // writable string, and path_ can only be taken from it after the call.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error. Destructors are
        // noexcept by default, so an exception leaving this one would end the whole test run.
        fs::remove_all(path_, ec);
    }
    // Only joins the names and creates nothing. A name may hold subfolders, as in
    // "a/b/c/prefs.sqlite3"; whoever writes there needs the folders to exist or to be made first.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

std::string read_bytes(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string
    // and no error, so a comparison with expected contents fails instead.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
    // Replaces the whole file. The stream creates no parent folders and a failed open is silent,
    // so the folder has to exist before the call.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::unique_ptr<PreferenceStore> open_ok(const std::string& path) {
    // For paths where opening must succeed without any repair: an empty moved_aside_to shows that
    // the existing file was used and not replaced by a new one. The checks are EXPECT because
    // ASSERT needs a function that returns void, so after a failure the caller may still receive
    // null.
    StoreOpenResult r = open_sqlite_store(path);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.moved_aside_to, "");
    EXPECT_NE(r.store, nullptr);
    // The store is a member of a local, which a return statement does not move by itself, and a
    // unique_ptr cannot be copied.
    return std::move(r.store);
}

// Comparing bits is stricter than comparing floats: 0.0f == -0.0f is true although the bits
// differ, and a NaN never equals itself even when the bits match.
uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// ---- the contract, for both stores ----------------------------------------

enum class Kind { Memory, Sqlite };
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Kind. It puts the store's name into the output instead of raw bytes.
void PrintTo(Kind k, std::ostream* os) {
    *os << (k == Kind::Memory ? "Memory" : "Sqlite");
}

// Every TEST_P body runs once per Kind on a new fixture. Most of them check in two passes with a
// reopen between: the first pass sees the store that took the writes, the second sees what a newly
// opened disk store reads back.
class StoreTest : public testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        path_ = dir_.file("prefs.sqlite3");
        // path_ has to be set before this line, as the disk store opens it. The memory store uses
        // no path.
        store_ = GetParam() == Kind::Memory ? make_memory_store() : open_ok(path_);
        ASSERT_NE(store_, nullptr);
    }
    // Closes and opens the disk store again; the memory store stays as it is, so
    // every check after a reopen holds for both.
    void reopen() {
        if (GetParam() == Kind::Memory) return;
        // Close first, open second. With the assignment alone, open_ok would run while the old
        // store was still open, and the new store could miss what the old one only saves on
        // closing.
        store_.reset();
        store_ = open_ok(path_);
        ASSERT_NE(store_, nullptr);
    }
    PreferenceStore& s() { return *store_; }

    // Members are destroyed in reverse order, so store_ closes its file before dir_ deletes the
    // folder. Keep dir_ declared above store_.
    TempDir dir_;
    std::string path_;
    std::unique_ptr<PreferenceStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Prefs, StoreTest, testing::Values(Kind::Memory, Kind::Sqlite));

TEST_P(StoreTest, AbsentKeysReadZeroAndReadingCreatesNothing) {
    // Each key is read before has_key is asked, so a read that inserted a default entry would be
    // noticed. The second pass shows that no such entry reached the disk either.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(s().get_int("money"), 0);
        // Compared as bits so that a negative zero would not pass for the default.
        EXPECT_EQ(bits(s().get_float("rate_price")), bits(0.0f));
        EXPECT_FALSE(s().has_key("money"));
        EXPECT_FALSE(s().has_key("rate_price"));
        reopen();
    }
}

TEST_P(StoreTest, TypesAreKeptApartAndAWriteReplacesTheType) {
    s().set_int("money", 7);
    s().set_float("sensi", 0.7f);
    s().set_int("flip", 3);
    s().set_float("flip", 2.5f);  // now a float key
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(s().get_int("money"), 7);
        // Reading a key as the other type gives zero and never a converted value: the int 7 reads
        // as 0.0f here, not as 7.0f.
        EXPECT_EQ(s().get_float("money"), 0.0f);
        EXPECT_EQ(s().get_float("sensi"), 0.7f);
        EXPECT_EQ(s().get_int("sensi"), 0);
        EXPECT_EQ(s().get_float("flip"), 2.5f);
        // The float write replaced the earlier int 3. If both types were kept side by side, this
        // would still read 3.
        EXPECT_EQ(s().get_int("flip"), 0);
        EXPECT_TRUE(s().has_key("money") && s().has_key("sensi") && s().has_key("flip"));
        reopen();
    }
}

TEST_P(StoreTest, OverwritesKeepTheLastValueEvenWhenItRepeatsAnOlderOne) {
    struct Case {
        const char* key;
        std::vector<int32_t> writes;
    };
    const Case cases[] = {
        {"money", {5, 9, 5}},  // back to an earlier value: must not be skipped
        {"potion1", {1, 1, 1}},
        {"maxday", {std::numeric_limits<int32_t>::max()}},
        {"total_kill", {0, std::numeric_limits<int32_t>::min()}},
        {"pick_chac", {4, 0}},
    };
    for (const Case& c : cases) {
        // Writes go out in list order, so the last element is the value to expect. For money the
        // third write, 5, equals the first but differs from the current 9; a store may only skip a
        // write that matches the current value.
        for (int32_t v : c.writes) s().set_int(c.key, v);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) EXPECT_EQ(s().get_int(c.key), c.writes.back()) << c.key;
        reopen();
    }
}

TEST_P(StoreTest, FloatsReadBackBitForBit) {
    const std::vector<float> values = {
        0.7f,
        0.1f,
        -0.0f,  // written after 0.0f below: equal as floats, different bits
        std::numeric_limits<float>::denorm_min(),
        FLT_MAX,
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc12345u),  // a NaN with a payload
    };
    for (size_t i = 0; i < values.size(); ++i) {
        std::string key = "f" + std::to_string(i);
        // Gives each key a current value of 0.0f first. The next write of -0.0f is then equal as a
        // float but not as bits, so a store that used == to skip unchanged values would keep
        // 0x00000000 instead of 0x80000000.
        s().set_float(key, 0.0f);
        s().set_float(key, values[i]);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < values.size(); ++i) {
            // The index is printed on failure, as a NaN or a subnormal is hard to recognise from
            // its bits.
            EXPECT_EQ(bits(s().get_float("f" + std::to_string(i))), bits(values[i])) << i;
        }
        reopen();
    }
}

TEST_P(StoreTest, DeleteAllRemovesEveryKeyAndLaterWritesStay) {
    s().set_int("money", 500);
    s().set_int("giftcode_count", 1);
    s().set_float("s_music", 0.5f);
    // Puts the three keys on disk and starts from a newly opened store, so the delete has to
    // remove saved rows and not only values written in this session.
    reopen();
    s().delete_all();
    s().set_int("pick_chac", 0);  // written again right after, as the settings screen does
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(s().has_key("money"));
        EXPECT_FALSE(s().has_key("giftcode_count"));
        EXPECT_FALSE(s().has_key("s_music"));
        EXPECT_EQ(s().get_int("money"), 0);
        EXPECT_EQ(s().get_float("s_music"), 0.0f);
        // Asked with has_key because the stored value is 0, which get_int also returns for an
        // absent key. If the delete took effect after the later write, this key would be gone.
        EXPECT_TRUE(s().has_key("pick_chac"));
        reopen();
    }
}

TEST_P(StoreTest, KeysAreStoredVerbatim) {
    const std::vector<std::string> keys = {
        "is_gun_buy3-3",
        "is_gun_buy33",
        "isbuy10",
        "isbuy1",
        "money",
        "Money",
        "Ngày tiếp theo sẽ bắt đầu trong",
        "'; DROP TABLE prefs; --",
        "\"quoted\" key",
        "a'b",
        "x); DELETE FROM prefs WHERE (1=1",
        "",
        std::string("nul\0inside", 10),
    };
    // Values start at 1 so that none equals the 0 of an absent key, and each key gets its own. If
    // "isbuy10" (3) and "isbuy1" (4) were merged, one of them would read the other's number.
    for (size_t i = 0; i < keys.size(); ++i) s().set_int(keys[i], static_cast<int32_t>(i + 1));
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(s().get_int(keys[i]), static_cast<int32_t>(i + 1)) << keys[i];
        }
        // No lookup by prefix and no reading of digits as a number: "isbuy" and "isbuy01" stay
        // absent although "isbuy1" exists.
        EXPECT_FALSE(s().has_key("isbuy"));
        EXPECT_FALSE(s().has_key("isbuy01"));
        // The key with a NUL byte is ten bytes long. Handled as a C string it would be cut at the
        // NUL and show up here as "nul".
        EXPECT_FALSE(s().has_key("nul"));
        reopen();
    }
}

// ---- the disk store only --------------------------------------------------

TEST(PrefsSqlite, CreatesMissingFolders) {
    TempDir dir;
    std::string path = dir.file("a/b/c/prefs.sqlite3");
    // The temporary store is destroyed at the end of the statement, so the file is closed before
    // the next line opens it again.
    open_ok(path)->set_int("maxday", 12);
    EXPECT_EQ(open_ok(path)->get_int("maxday"), 12);
}

TEST(PrefsSqlite, WriteSurvivesAKillRightAfterItReturned) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    // The fork comes before any store is opened, because an SQLite connection must not be carried
    // across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StoreOpenResult r = open_sqlite_store(path);
        // The child leaves through _exit, so it never returns into the test runner or runs its
        // exit handlers. Code 3 means the store did not open, code 4 that the kill did not end the
        // process.
        if (!r.store) _exit(3);
        r.store->set_int("money", 4242);
        r.store->set_float("sensi", 0.7f);
        // SIGKILL cannot be caught, so the store's destructor does not run and nothing can be
        // saved on closing. What the parent reads must have been written before set_int and
        // set_float returned.
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit with code 3 or 4 is not a signal, so it fails here and the raw status is printed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // No clean close ran, so the writes can only be in the journal.
    EXPECT_TRUE(fs::exists(path + "-wal"));
    auto store = open_ok(path);
    EXPECT_EQ(store->get_int("money"), 4242);
    EXPECT_EQ(store->get_float("sensi"), 0.7f);
}

// A valid store file with one page overwritten: a damaged disk, a bad copy.
std::string damaged_store(const std::string& scratch) {
    {
        auto store = open_ok(scratch);
        // Enough keys to make the file larger than the part overwritten below. Each value equals
        // the number in its key, which lets a test recognise a key that was rescued.
        for (int i = 0; i < 400; ++i) store->set_int("isbuy" + std::to_string(i), i);
    }
    // The block above has closed the store, so SQLite has folded its journal into the main file
    // and these bytes hold all the rows.
    std::string bytes = read_bytes(scratch);
    EXPECT_GE(bytes.size(), 8u * 4096);
    // Overwrites bytes 20480 to 24575 and leaves the start of the file alone. It still looks like
    // a database by its header, so the damage only shows when later pages are read.
    for (size_t i = 5 * 4096; i < 6 * 4096; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
    return bytes;
}

TEST(PrefsSqlite, UnusableFileIsMovedAsideIntactAndANewStoreWorks) {
    TempDir dir;
    std::string garbage;
    // 300 repeats of 24 bytes give 7200 bytes that do not begin with the SQLite header, so this
    // file is no database from its first byte on.
    for (int i = 0; i < 300; ++i) garbage += "this is not a database; ";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", garbage},
        {"damaged pages", damaged_store(dir.file("scratch.sqlite3"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(std::string(c.name) + "/prefs.sqlite3");
        // write_bytes makes no folders. Each case gets its own, so files moved aside by one case
        // cannot affect the names in the other.
        fs::create_directories(fs::path(path).parent_path());
        std::vector<std::string> moved;
        // Twice within the same second: the second move must not replace the first.
        for (int round = 0; round < 2; ++round) {
            write_bytes(path, c.bytes);
            // The round number in the journal text tells the two moved journals apart later, since
            // the store bytes are the same in both rounds.
            write_bytes(path + "-wal", "old journal " + std::to_string(round));

            StoreOpenResult r = open_sqlite_store(path);
            ASSERT_NE(r.store, nullptr) << r.error;
            // The name holds eight digits, six digits and an optional counter. The counter leaves
            // room for a second file moved within the same second.
            EXPECT_TRUE(std::regex_match(
                r.moved_aside_to, std::regex(".*/prefs\\.sqlite3\\.corrupt-\\d{8}-\\d{6}(-\\d+)?")))
                << r.moved_aside_to;
            EXPECT_EQ(fs::path(r.moved_aside_to).parent_path(), fs::path(path).parent_path());
            // The message has to name both the file that was unusable and the place it went to, so
            // the user can find it.
            EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(r.moved_aside_to), std::string::npos) << r.error;
            // What could still be read of the damaged file is copied over, nothing else.
            const int salvaged = r.store->get_int("isbuy7");
            // damaged_store wrote isbuy7 as 7. The row may or may not be on the overwritten page,
            // so both 7 and 0 are accepted, but no other number; the garbage case has nothing to
            // rescue.
            EXPECT_TRUE(salvaged == 0 || salvaged == 7) << salvaged;
            r.store->set_int("money", 10 + round);
            // Closes the new store so that the reopen below reads from the file, and so that the
            // next round does not overwrite a file still in use.
            r.store.reset();
            moved.push_back(r.moved_aside_to);
            // open_ok also expects an empty moved_aside_to, so the replacement file must open
            // without another repair.
            EXPECT_EQ(open_ok(path)->get_int("money"), 10 + round);
        }
        EXPECT_NE(moved[0], moved[1]);
        // Checked only after both rounds, so a second move that damaged the first copy would be
        // seen. The journal goes along under the moved name plus "-wal", and rescuing rows must
        // not have changed either file.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(read_bytes(moved[round]), c.bytes);
            EXPECT_EQ(read_bytes(moved[round] + "-wal"), "old journal " + std::to_string(round));
        }
    }
}

TEST(PrefsSqlite, PathThatCannotHoldAStoreGivesAClearError) {
    TempDir dir;
    write_bytes(dir.file("blocker"), "a regular file");
    fs::create_directories(dir.file("folder"));
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {dir.file("blocker/zdays/prefs.sqlite3"), "Not a directory"},  // a file used as a folder
        {dir.file("folder"), "not a regular file"},  // a folder where the file goes
    };
    for (const Case& c : cases) {
        StoreOpenResult r = open_sqlite_store(c.path);
        // Here the store does not fall back to a new file: the caller gets null, an error with the
        // path and the reason, and nothing is moved.
        EXPECT_EQ(r.store, nullptr);
        EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_EQ(r.moved_aside_to, "");
    }
    // The refused opens must leave both obstacles as they were.
    EXPECT_EQ(read_bytes(dir.file("blocker")), "a regular file");
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
}

// Holds the write lock of the store file from a second connection, the way another
// process writing to it would: every write of the store fails while it is held.
class WriteLock {
  public:
    explicit WriteLock(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, while a plain BEGIN would wait for the
        // first write. The transaction stays open until the destructor.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() {
        // Ends the empty transaction, which frees the lock, and only then closes the connection.
        // Writes of the store can succeed again after this scope.
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

  private:
    sqlite3* db_ = nullptr;
};

size_t count(const std::string& text, const std::string& word) {
    size_t n = 0;
    // Moves on by one character after each match, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(PrefsSqlite, FailedWritesAreKeptReportedOnceAndSavedLater) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    auto store = open_ok(path);
    // Both values are on disk before the lock is taken. The value of money is changed under the
    // lock later, while dna is left alone until the delete.
    store->set_int("money", 5);
    store->set_int("dna", 1);
    {
        WriteLock lock(path);
        testing::internal::CaptureStderr();
        store->set_int("money", 5);  // unchanged: never reaches the disk, so cannot fail
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

        testing::internal::CaptureStderr();
        store->set_int("money", 6);
        store->set_int("potion1", 2);
        std::string err = testing::internal::GetCapturedStderr();
        // Two writes failed, but the path appears once in the output: further failures are not
        // reported again.
        EXPECT_EQ(count(err, path), 1u) << err;
        // Reads give the new values although the file still holds 5 for money, so a failed save
        // does not turn back what the game sees.
        EXPECT_EQ(store->get_int("money"), 6);
        EXPECT_EQ(store->get_int("potion1"), 2);
    }
    store->set_int("pill", 1);  // the next write saves the earlier ones too
    store.reset();
    store = open_ok(path);
    EXPECT_EQ(store->get_int("money"), 6);
    EXPECT_EQ(store->get_int("potion1"), 2);
    EXPECT_EQ(store->get_int("pill"), 1);

    {
        WriteLock lock(path);
        testing::internal::CaptureStderr();
        // The delete cannot reach the file while the lock is held, and the next write has to wait
        // behind it.
        store->delete_all();
        store->set_int("slot2", 1);
        // Ends the capture and drops the expected messages; their text is not checked here.
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store->has_key("money"));
    }
    store.reset();  // closing saves what is still pending, the delete first
    store = open_ok(path);
    EXPECT_FALSE(store->has_key("money"));
    // dna was saved long before the failed delete, so its absence shows that the delete did reach
    // the file. slot2 only survives if it is written after that delete.
    EXPECT_FALSE(store->has_key("dna"));
    EXPECT_EQ(store->get_int("slot2"), 1);
}

// ---- where the store lives ------------------------------------------------

class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied at once, because setenv and unsetenv may invalidate the pointer
        // from getenv. An empty old_ records that the variable was not set.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was unset is unset again and not left empty, since the two are different
        // states for code that reads it.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsPath, FollowsXdgDataHomeThenHome) {
    using Opt = std::optional<std::string>;
    struct Case {
        Opt xdg, home;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME counts: empty, unset or relative values fall through to HOME.
    // With no usable HOME either, the file goes into the working directory under a name of its
    // own. "/data" and "/data/" give the same path.
    const Case cases[] = {
        {"/data", "/home/p", "/data/zdays/prefs.sqlite3"},
        {"/data/", "/home/p", "/data/zdays/prefs.sqlite3"},
        {"", "/home/p", "/home/p/.local/share/zdays/prefs.sqlite3"},
        {std::nullopt, "/home/p", "/home/p/.local/share/zdays/prefs.sqlite3"},
        {"relative/data", "/home/p", "/home/p/.local/share/zdays/prefs.sqlite3"},
        {"/data", std::nullopt, "/data/zdays/prefs.sqlite3"},
        {std::nullopt, std::nullopt, "./zdays-prefs.sqlite3"},
        {"relative", "", "./zdays-prefs.sqlite3"},
    };
    for (const Case& c : cases) {
        // Both variables are set anew for each row and put back at its end, so no row sees the
        // values of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(default_prefs_path(), c.expected) << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)")
                                                    << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace zd
