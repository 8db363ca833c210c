// The preference store keeps the player's progress through files it cannot write, a full disk,
// a second game on the same file, files of another program, and kills in the middle of a group
// of writes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/sqlite_store.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory, deleted with its contents at scope end. Declare it first in a
// test: locals die in reverse order, so stores are closed and read-only files unlocked before the
// directory is removed.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "zdays-safety-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer, and
        // path_ is taken from tmpl only after the call.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do. A failed removal just leaves the directory behind.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A store file with some progress in it, closed (checkpointed, no -wal left).
void make_store(const std::string& path, int money) {
    StoreOpenResult r = open_sqlite_store(path);
    ASSERT_NE(r.store, nullptr) << r.error;
    r.store->set_int("money", money);
    r.store->set_int("dna", 3);
}

// The immutable flag stops even root from writing; for others a plain chmod does.
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::string& path) : path_(path) {
        if (geteuid() != 0) {
            ok_ = chmod(path.c_str(), 0444) == 0;
            return;
        }
        // The flag calls work on an open descriptor, and read access is enough for them. ok_ stays
        // false if any step fails, for example on a filesystem without such flags.
        int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) return;
        int flags = 0;
        // The current flags are read first so that only the immutable bit changes and the file's
        // other attributes survive.
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            ok_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
    }
    ~ReadOnlyFile() {
        // Undoes only a lock that was really set. This has to happen before TempDir cleans up,
        // since an immutable file cannot be unlinked even by root.
        if (!ok_) return;
        if (geteuid() != 0) {
            chmod(path_.c_str(), 0644);
            return;
        }
        int fd = open(path_.c_str(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) close(fd);
    }
    // False means the file may still be writable, so a test must skip instead of drawing
    // conclusions from it.
    bool ok() const { return ok_; }

  private:
    std::string path_;
    bool ok_ = false;
};

TEST(PrefsSafety, ReadOnlyFileIsLeftInPlaceAndItsProgressPlayedInMemory) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    make_store(path, 1234);
    const std::string before = read_bytes(path);
    ReadOnlyFile ro(path);
    if (!ro.ok()) GTEST_SKIP() << "cannot make a file read-only here";
    StoreOpenResult r = open_sqlite_store(path);
    ASSERT_NE(r.store, nullptr);
    // A usable store and a non-empty error come together here: the progress is loaded, but the
    // message says it lives in memory only.
    EXPECT_EQ(r.moved_aside_to, "");
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("in memory"), std::string::npos) << r.error;
    EXPECT_EQ(r.store->get_int("money"), 1234);
    r.store->set_int("money", 5);
    EXPECT_EQ(r.store->get_int("money"), 5);
    // The store is closed before the bytes are compared, so a write delayed until closing would be
    // caught as well.
    r.store.reset();
    EXPECT_EQ(read_bytes(path), before);
    std::vector<std::string> names;
    // The directory is listed too, so a copy with "corrupt" in its name fails the test even if
    // moved_aside_to stayed empty.
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        names.push_back(e.path().filename().string());
    for (const std::string& n : names) EXPECT_EQ(n.find("corrupt"), std::string::npos) << n;
}

TEST(PrefsSafety, UnreadableFileIsLeftInPlace) {
    // Permission bits do not stop root from reading, so mode 0 would prove nothing there.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    make_store(path, 77);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    StoreOpenResult r = open_sqlite_store(path);
    // Access is restored before the first assertion, because the reopening at the end must be able
    // to read the file.
    chmod(path.c_str(), 0644);
    ASSERT_NE(r.store, nullptr);
    EXPECT_EQ(r.moved_aside_to, "");
    EXPECT_NE(r.error.find("in memory"), std::string::npos) << r.error;
    // r is still alive here, so this also shows that a store fallen back to memory does not keep
    // the file claimed: a second open gets the real 77.
    EXPECT_EQ(open_sqlite_store(path).store->get_int("money"), 77);
}

// A disk that fills up while the game runs: the file keeps what it had, the failures are said
// once, and nothing is moved aside. The file-size limit stands in for the full disk.
TEST(PrefsSafety, FullDiskKeepsTheFileAndReportsOnce) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    make_store(path, 500);
    const std::string err_file = dir.file("stderr.txt");
    // The size limit, the ignored signal and the redirected stderr apply to a whole process, so
    // they are confined to a child. It leaves through _exit, which runs no destructors; otherwise
    // the child's copy of dir would delete the parent's directory. The exit codes tell which step
    // failed.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FILE* err = std::freopen(err_file.c_str(), "w", stderr);
        if (!err) _exit(5);
        StoreOpenResult r = open_sqlite_store(path);
        if (!r.store) _exit(3);
        // By default SIGXFSZ kills the process. Once it is ignored, a write past the limit fails
        // with an error the store has to handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{0, RLIM_INFINITY};
        getrlimit(RLIMIT_FSIZE, &lim);
        // Only the soft limit is lowered, to the present size of the file. It holds for every
        // regular file the child writes, including the redirected stderr.
        lim.rlim_cur = static_cast<rlim_t>(fs::file_size(path));
        setrlimit(RLIMIT_FSIZE, &lim);
        std::string big(3000, 'x');
        // 200 different keys of just over 3000 characters make about 600 KB, far more than a file
        // holding two small values can take under the limit.
        for (int i = 0; i < 200; ++i) r.store->set_int(big + std::to_string(i), i);
        for (int i = 0; i < 200; ++i) r.store->set_int("money", i);
        // Reads must return the last value set, 199, even though saving has failed.
        if (r.store->get_int("money") != 199) _exit(4);
        // _exit does not flush stdio buffers, so the report is pushed out first for the parent to
        // count.
        std::fflush(stderr);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string err = read_bytes(err_file);
    size_t reports = 0;
    // Counts each occurrence by searching on from one character past the last hit. The child makes
    // 400 set_int calls, yet one report is expected.
    for (size_t at = err.find("cannot save"); at != std::string::npos;
         at = err.find("cannot save", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << err;
    StoreOpenResult again = open_sqlite_store(path);
    ASSERT_NE(again.store, nullptr) << again.error;
    EXPECT_EQ(again.error, "");
    // dna is checked because the child never writes it, so it must still be the 3 from make_store.
    // money is left out, as the child overwrites it.
    EXPECT_EQ(again.store->get_int("dna"), 3);
}

TEST(PrefsSafety, SecondGameOnTheSameFileIsRefused) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    StoreOpenResult first = open_sqlite_store(path);
    ASSERT_NE(first.store, nullptr);
    first.store->set_int("money", 10);
    // Both opens happen in one process, so the refusal cannot rest on the process ids being
    // different. Unlike an unwritable file, a file in use gives no store at all, not even one in
    // memory.
    StoreOpenResult second = open_sqlite_store(path);
    EXPECT_EQ(second.store, nullptr);
    EXPECT_NE(second.error.find("another running game"), std::string::npos) << second.error;
    EXPECT_EQ(second.moved_aside_to, "");
    // The refused open must not disturb the first store, which goes on saving.
    first.store->set_int("money", 11);
    first.store.reset();
    // Once the first game has closed, the file opens again, untouched by the refused one.
    StoreOpenResult third = open_sqlite_store(path);
    ASSERT_NE(third.store, nullptr) << third.error;
    EXPECT_EQ(third.store->get_int("money"), 11);
}

// Another program's database, or ours with another layout: moved aside byte for byte, never
// switched to WAL first.
TEST(PrefsSafety, FileWithAnotherLayoutIsMovedAsideWithItsOriginalBytes) {
    TempDir dir;
    // The first schema has no prefs table; the second has one, but with other columns. No rows are
    // inserted, so the layout alone must decide.
    const char* schemas[] = {
        "CREATE TABLE scores (name TEXT, points INTEGER)",
        "CREATE TABLE prefs (k TEXT, v BLOB)",
    };
    int n = 0;
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        const std::string path = dir.file("p" + std::to_string(n++) + ".sqlite3");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = read_bytes(path);
        StoreOpenResult r = open_sqlite_store(path);
        ASSERT_NE(r.store, nullptr) << r.error;
        ASSERT_NE(r.moved_aside_to, "");
        EXPECT_EQ(read_bytes(r.moved_aside_to), before);
        // Switching to WAL rewrites the database header, so the byte comparison above would catch
        // it; this looks for a leftover log beside the moved file.
        EXPECT_FALSE(fs::exists(r.moved_aside_to + "-wal"));
    }
}

// A file whose index disagrees with its table reads well and refuses every write: it is found
// at opening, moved aside as it is, and what it still holds is copied into the new store, which
// then saves. (Found by the store fuzzer.)
TEST(PrefsSafety, FileWithABrokenIndexIsReplacedAndItsValuesKept) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    make_store(path, 500);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Empties the key index behind the table's back.
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        std::string root;
        sqlite3_stmt* st = nullptr;
        // SQLite gives this name to the index it creates itself for the first UNIQUE or PRIMARY
        // KEY constraint of prefs. The root page is looked up because its number depends on how
        // the file was built.
        sqlite3_prepare_v2(
            db, "SELECT rootpage FROM sqlite_master WHERE name='sqlite_autoindex_prefs_1'", -1, &st,
            nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) root = std::to_string(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        // Without a root page there is nothing to damage, so the test stops before touching the
        // file.
        ASSERT_FALSE(root.empty());
        // Overwrite the index's page with an empty leaf.
        const long page = std::stol(root);
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so with 4096-byte pages root page 3 would start at byte
        // 8192.
        f.seekp((page - 1) * 4096);
        const char empty_leaf[8] = {0x0a, 0, 0, 0, 0, 0x10, 0, 0};
        // Only the start of the index page changes; the table's own pages keep the rows. The
        // stream closes at the end of this block, which flushes the damage before the bytes are
        // read below.
        f.write(empty_leaf, sizeof empty_leaf);
    }
    const std::string before = read_bytes(path);
    StoreOpenResult r = open_sqlite_store(path);
    ASSERT_NE(r.store, nullptr) << r.error;
    ASSERT_NE(r.moved_aside_to, "") << r.error;
    EXPECT_EQ(read_bytes(r.moved_aside_to), before);
    EXPECT_EQ(r.store->get_int("money"), 500);
    EXPECT_EQ(r.store->get_int("dna"), 3);
    // Writing, closing and reopening without an error shows that the replacement saves, which the
    // damaged file could not do.
    r.store->set_int("money", 7);
    r.store.reset();
    StoreOpenResult again = open_sqlite_store(path);
    ASSERT_NE(again.store, nullptr);
    EXPECT_EQ(again.error, "");
    EXPECT_EQ(again.store->get_int("money"), 7);
}

// A group of writes killed in the middle leaves none of them; one that ended leaves all.
TEST(PrefsSafety, GroupOfWritesIsAllOrNothingThroughAKill) {
    TempDir dir;
    for (bool end_group : {false, true}) {
        SCOPED_TRACE(end_group ? "group ended" : "killed inside the group");
        const std::string path = dir.file(end_group ? "a.sqlite3" : "b.sqlite3");
        make_store(path, 500);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoreOpenResult r = open_sqlite_store(path);
            if (!r.store) _exit(3);
            r.store->begin_group();
            r.store->set_int("money", 100);
            r.store->set_int("isbuy3", 1);
            r.store->set_int("dna", 0);
            if (end_group) r.store->end_group();
            // SIGKILL cannot be caught, so no destructor gets to end the group or close the store.
            // The _exit after it is reached only if kill fails, and the parent then sees no
            // signal.
            kill(getpid(), SIGKILL);
            _exit(4);
        }
        int status = 0;
        // The child must be gone before the file is opened again, or the store could still count
        // as in use.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        StoreOpenResult r = open_sqlite_store(path);
        ASSERT_NE(r.store, nullptr) << r.error;
        EXPECT_EQ(r.store->get_int("money"), end_group ? 100 : 500);
        // make_store never sets isbuy3, so 0 is what a missing key reads as. Checking all three
        // keys exposes a group saved only in part.
        EXPECT_EQ(r.store->get_int("isbuy3"), end_group ? 1 : 0);
        EXPECT_EQ(r.store->get_int("dna"), end_group ? 0 : 3);
    }
}

TEST(PrefsSafety, GroupsNestAndReadsSeeWritesAtOnceInBothStores) {
    TempDir dir;
    StoreOpenResult disk = open_sqlite_store(dir.file("prefs.sqlite3"));
    ASSERT_NE(disk.store, nullptr);
    std::unique_ptr<PreferenceStore> memory = make_memory_store();
    for (PreferenceStore* s : {disk.store.get(), memory.get()}) {
        {
            // The guard opens a group when built and ends it when destroyed, so the depth goes 1,
            // 2, 1, 0 through these blocks.
            PreferenceGroup outer(*s);
            {
                PreferenceGroup inner(*s);
                s->set_int("money", 9);
                // Read while both groups are still open, so the value must be visible before
                // anything is committed.
                EXPECT_EQ(s->get_int("money"), 9);
            }
            EXPECT_EQ(s->group_depth(), 1);
        }
        EXPECT_EQ(s->group_depth(), 0);
        s->end_group();  // an unmatched end does nothing
        EXPECT_EQ(s->group_depth(), 0);
        EXPECT_EQ(s->get_int("money"), 9);
    }
}

TEST(PrefsSafety, SettingThatIsNotAFiniteNumberFallsBackWithOneMessage) {
    std::unique_ptr<PreferenceStore> s = make_memory_store();
    std::vector<std::string> errors;
    // Messages go into this vector until capture_errors(nullptr), which must come before the
    // vector is destroyed.
    capture_errors(&errors);
    struct Case {
        float stored;
        float read;
    };
    // The reads below allow 0 to 100 and fall back to 1. So 0.7 passes, while -3 and 1e30 are
    // finite but out of range. NaN compares false with everything, so a plain test for too low or
    // too high would let it through.
    const Case cases[] = {{0.7f, 0.7f},
                          {std::numeric_limits<float>::quiet_NaN(), 1},
                          {std::numeric_limits<float>::infinity(), 1},
                          {-3, 1},
                          {1e30f, 1}};
    for (const Case& c : cases) {
        s->set_float("sensi", c.stored);
        EXPECT_EQ(read_float_setting(*s, "sensi", 0, 100, 1), c.read) << c.stored;
        // The second read gives the same result but must add no message; a new bad value under the
        // same key is reported again.
        EXPECT_EQ(read_float_setting(*s, "sensi", 0, 100, 1), c.read) << c.stored;
    }
    // A missing key returns the last argument, 0.5, not the fallback 1, and adds no message.
    EXPECT_EQ(read_float_setting(*s, "absent", 0, 100, 1, 0.5f), 0.5f);
    // Capture ends before the ASSERT, which may leave the function and destroy the vector.
    capture_errors(nullptr);
    // Four bad values, each read twice, give four messages. The first is for NaN, since 0.7 causes
    // none, and it has to name the key, the value and the store.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("'sensi'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("nan"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("memory"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace zd
