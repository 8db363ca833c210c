// Saved progress written to a file and read back: exact round trips through both stores, and
// every kind of damaged or foreign file refused without a change.

#include "platform/prefs/progress_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/log.h"
#include "platform/prefs/sqlite_store.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, and error messages are collected in errors_ so that tests can
// count them.
class ProgressFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zdays-progress-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = tmpl;
        capture_errors(&errors_);
    }
    void TearDown() override {
        // errors_ dies with the fixture, so the log must drop its pointer before that.
        capture_errors(nullptr);
        fs::remove_all(dir_);
    }

    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::string& p, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, so an import on
        // the next line sees the full text. An existing file is replaced.
        std::ofstream(p, std::ios::binary) << text;
    }
    // A store with awkward keys and values: the limits, negative zero, NaN, a subnormal, keys
    // with quotes, UTF-8 and control bytes.
    static void fill(PreferenceStore& s) {
        // Twelve different keys, six ints and six floats. Tests that export this store expect a
        // count of 12, so a key added here changes them too.
        s.set_int("money", 123456);
        s.set_int("min", std::numeric_limits<int32_t>::min());
        s.set_int("max", std::numeric_limits<int32_t>::max());
        s.set_int("zero", 0);
        s.set_float("sensi", 0.1f);
        s.set_float("negzero", -0.0f);
        // A NaN with its own payload bits, so a file that stored only "NaN" would not bring it
        // back exactly.
        s.set_float("nan", std::bit_cast<float>(0x7fc00123u));
        s.set_float("inf", -std::numeric_limits<float>::infinity());
        s.set_float("tiny", std::numeric_limits<float>::denorm_min());
        s.set_float("big", std::numeric_limits<float>::max());
        // The quotes, the line break and the tab must be escaped in JSON, and the accented letters
        // take several bytes in UTF-8.
        s.set_int("tên \"súng\";\n\t", 7);
        s.set_int("", 5);
    }
    static void expect_same(PreferenceStore& a, PreferenceStore& b) {
        // Compares the exported form first; the loop below then checks through the store's own
        // reads.
        EXPECT_EQ(progress_entries(a), progress_entries(b));
        for (const std::string& k : a.keys()) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(b.has_key(k));
            // Both types are read for every key. The wrong type reads as zero, so a key that came
            // back with another type differs in at least one of the two, unless its value is zero.
            EXPECT_EQ(a.get_int(k), b.get_int(k));
            // Compared as bits, because the NaN would never equal itself and -0.0f would pass for
            // 0.0f.
            EXPECT_EQ(std::bit_cast<uint32_t>(a.get_float(k)),
                      std::bit_cast<uint32_t>(b.get_float(k)));
        }
        // The loop only walks the keys of a, so extra keys in b show up here.
        EXPECT_EQ(a.keys().size(), b.keys().size());
    }

    std::string dir_;
    std::vector<std::string> errors_;
    std::time_t when_ = 1766620800;  // a fixed moment, so file names are known
};

TEST_F(ProgressFileTest, ExportDeleteAllImportRestoresEveryKeyExactly) {
    for (bool on_disk : {false, true}) {
        SCOPED_TRACE(on_disk ? "sqlite store" : "memory store");
        StoreOpenResult opened;
        std::unique_ptr<PreferenceStore> store;
        if (on_disk) {
            opened = open_sqlite_store(dir_ + "/db/prefs.sqlite3");
            ASSERT_TRUE(opened.store) << opened.error;
            store = std::move(opened.store);
        } else {
            store = make_memory_store();
        }
        fill(*store);
        auto before = make_memory_store();
        // A second store is filled with the same values, because the first one is emptied below
        // and cannot serve as the reference.
        fill(*before);
        ProgressFileResult out = export_progress(*store, dir_ + "/docs", when_);
        ASSERT_TRUE(out.ok) << out.message;
        EXPECT_EQ(out.count, 12u);
        store->delete_all();
        // A key that is not in the file. It must be gone after the import, which replaces the
        // whole contents and does not merge.
        store->set_int("stray", 9);
        ProgressFileResult in = import_progress(*store, out.path);
        ASSERT_TRUE(in.ok) << in.message;
        EXPECT_EQ(in.count, 12u);
        EXPECT_FALSE(store->has_key("stray"));
        expect_same(*before, *store);
        // Removes the first pass's export, so the disk store pass has to create the folder again.
        fs::remove_all(dir_ + "/docs");
    }
}

TEST_F(ProgressFileTest, ImportIntoTheDiskStoreOutlivesReopening) {
    auto src = make_memory_store();
    fill(*src);
    ProgressFileResult out = export_progress(*src, dir_, when_);
    ASSERT_TRUE(out.ok) << out.message;
    const std::string db = dir_ + "/prefs.sqlite3";
    {
        StoreOpenResult s = open_sqlite_store(db);
        ASSERT_TRUE(s.store);
        // This key is not in the imported file. If it survived the import, the key counts in
        // expect_same would differ after reopening.
        s.store->set_int("old", 1);
        ASSERT_TRUE(import_progress(*s.store, out.path).ok);
    }
    // The block above closed the store, so everything compared here was read from the file.
    StoreOpenResult again = open_sqlite_store(db);
    ASSERT_TRUE(again.store);
    expect_same(*src, *again.store);
}

TEST_F(ProgressFileTest, ExportNeverOverwritesAndNamesByTime) {
    auto s = make_memory_store();
    s->set_int("money", 1);
    ProgressFileResult a = export_progress(*s, dir_, when_);
    s->set_int("money", 2);
    // Same folder and same moment as the first export, so the time alone would give the same name
    // and the second file has to take another one.
    ProgressFileResult b = export_progress(*s, dir_, when_);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_NE(a.path, b.path);
    // rfind with position 0 can only match at the start, so a result of 0 means the name begins
    // with this text.
    EXPECT_EQ(fs::path(a.path).filename().string().rfind("zdays-progress-", 0), 0u);
    EXPECT_EQ(fs::path(a.path).extension(), ".json");
    auto t = make_memory_store();
    ASSERT_TRUE(import_progress(*t, a.path).ok);
    // The first file still gives 1, so the second export did not write into it. Importing the
    // second file then replaces 1 by 2.
    EXPECT_EQ(t->get_int("money"), 1);
    ASSERT_TRUE(import_progress(*t, b.path).ok);
    EXPECT_EQ(t->get_int("money"), 2);
    // No temporary file is left beside them.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
}

TEST_F(ProgressFileTest, DamagedOrForeignFilesAreRefusedAndChangeNothing) {
    auto src = make_memory_store();
    src->set_int("money", 500);
    // 2.5f has the bits 0x40200000, which is the text the case with bad float bits shortens by one
    // digit.
    src->set_float("sensi", 2.5f);
    ProgressFileResult out = export_progress(*src, dir_, when_);
    ASSERT_TRUE(out.ok);
    const std::string good = read(out.path);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        size_t at = t.find(from);
        // Only the first match is replaced. If the text is not in the export, the helper throws,
        // as an undamaged file would otherwise be imported and the case would test nothing.
        if (at == std::string::npos) throw std::runtime_error("fixture text not found: " + from);
        return t.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        const char* says;
        // Rows that name no problem expect damaged; foreign and version files say so themselves.
        ProgressProblem problem = ProgressProblem::damaged;
    };
    // The expected words also fix which check speaks first. A removed entry is reported by its
    // count although the checksum would no longer fit either. Changing 500 to 900 leaves valid
    // JSON with the right count, so only the checksum can catch it. 4294967296 is 2 to the power
    // of 32, too large for 32 bits.
    const Case cases[] = {
        {"empty", "", "not valid JSON", ProgressProblem::foreign},
        {"cut in half", good.substr(0, good.size() / 2), "not valid JSON"},
        {"another program's JSON", R"({"money": 500})", "header", ProgressProblem::foreign},
        {"another format", replaced("zdays-progress", "zdays-save"), "header",
         ProgressProblem::foreign},
        {"a later version", replaced("\"version\": 1", "\"version\": 2"), "version 2",
         ProgressProblem::version},
        {"a value changed", replaced("500", "900"), "checksum"},
        {"an entry removed", replaced(R"({"key": "money", "type": "int", "value": 500},)", ""),
         "count"},
        {"an unknown type", replaced("\"type\": \"int\"", "\"type\": \"text\""), "unknown type"},
        {"an int out of range", replaced("500", "4294967296"), "out of the 32-bit range"},
        {"an int with a fraction", replaced("500", "500.5"), "whole-number"},
        {"bad float bits", replaced("0x40200000", "0x4020000"), "float bits"},
        {"a key twice",
         replaced(R"({"key": "sensi")",
                  R"({"key": "money", "type": "int", "value": 500}, {"key": "sensi")"),
         "twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "/bad.json";
        write(path, c.text);
        auto target = make_memory_store();
        // The target differs from the file in both directions: money is 42 and not 500, and "keep"
        // is not in the file. An import that cleared the store or applied some entries before
        // refusing would be seen below.
        target->set_int("money", 42);
        target->set_float("keep", 1.5f);
        ProgressFileResult r = import_progress(*target, path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_EQ(target->keys().size(), 2u);
        EXPECT_EQ(target->get_int("money"), 42);
        EXPECT_EQ(target->get_float("keep"), 1.5f);
    }
    auto target = make_memory_store();
    target->set_int("money", 42);
    ProgressFileResult missing = import_progress(*target, dir_ + "/none.json");
    EXPECT_FALSE(missing.ok);
    // A file that is not there has a problem value of its own, apart from damaged and foreign
    // ones.
    EXPECT_EQ(missing.problem, ProgressProblem::missing);
    EXPECT_NE(missing.message.find("none.json"), std::string::npos);
    EXPECT_EQ(target->get_int("money"), 42);
    // Each refusal was said on stderr too.
    EXPECT_EQ(errors_.size(), std::size(cases) + 1);
}

TEST_F(ProgressFileTest, ExportIntoAFolderThatCannotBeMadeFails) {
    // A regular file stands where a folder is needed, so creating "sub" fails whatever rights the
    // user has.
    write(dir_ + "/file", "x");
    auto s = make_memory_store();
    ProgressFileResult r = export_progress(*s, dir_ + "/file/sub", when_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, ProgressProblem::io);
    EXPECT_NE(r.message.find(dir_ + "/file/sub"), std::string::npos) << r.message;
    ASSERT_EQ(errors_.size(), 1u);
}

TEST_F(ProgressFileTest, NewestFileIsChosenAndOthersIgnored) {
    // An empty folder and a folder that does not exist both give an empty string.
    EXPECT_EQ(newest_progress_file(dir_), "");
    EXPECT_EQ(newest_progress_file(dir_ + "/missing"), "");
    auto s = make_memory_store();
    ProgressFileResult a = export_progress(*s, dir_, when_);
    ProgressFileResult b = export_progress(*s, dir_, when_ + 60);
    ASSERT_TRUE(a.ok && b.ok);
    // Neither of these is a progress file: the first has only the right ending, the second only
    // the right beginning.
    write(dir_ + "/notes.json", "{}");
    write(dir_ + "/zdays-progress-x.txt", "{}");
    // The file named for the later minute is given the older modification time. The expected
    // answer is the other one, so the time of the file decides and not its name.
    fs::last_write_time(a.path, fs::file_time_type::clock::now());
    fs::last_write_time(b.path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(newest_progress_file(dir_), a.path);
}

TEST_F(ProgressFileTest, DocumentsFolderFollowsTheUsersSettings) {
    auto keep = [](const char* n) {
        // The value is copied into a string, since the pointer from getenv may not outlive the
        // setenv calls below. An empty optional stands for a variable that was not set.
        const char* v = std::getenv(n);
        return std::make_pair(std::string(n), v ? std::optional<std::string>(v) : std::nullopt);
    };
    const auto saved = {keep("HOME"), keep("XDG_DOCUMENTS_DIR"), keep("XDG_CONFIG_HOME")};
    ::setenv("HOME", dir_.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    // With no variable and no settings file, the folder is Documents under HOME.
    EXPECT_EQ(documents_dir(), dir_ + "/Documents");
    fs::create_directories(dir_ + "/.config");
    // The comment line and the desktop entry come first and must be passed over. $HOME inside the
    // value has to be replaced by the real folder.
    write(dir_ + "/.config/user-dirs.dirs",
          "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
          "XDG_DOCUMENTS_DIR=\"$HOME/Tài liệu\"\n");
    EXPECT_EQ(documents_dir(), dir_ + "/Tài liệu");
    ::setenv("XDG_DOCUMENTS_DIR", "relative/ignored", 1);
    // A relative value in the environment is ignored, so the settings file still decides.
    EXPECT_EQ(documents_dir(), dir_ + "/Tài liệu");
    ::setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
    // An absolute value in the environment wins over the settings file.
    EXPECT_EQ(documents_dir(), "/srv/docs");
    // The checks above are EXPECT, which does not leave the test on failure, so this is reached
    // and later tests get their environment back.
    for (const auto& [name, value] : saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

}  // namespace
}  // namespace zd
