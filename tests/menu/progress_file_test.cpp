// The settings panel's progress file: export, confirm, import, and the refusals that change
// nothing, through the behaviour the buttons call.
#include "menu/progress_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "menu/Menu_manager.h"
#include "menu/menu_fixture.h"
#include "platform/scene/scene_object.h"
#include "progress/prefs_keys.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;
namespace keys = prefs_keys;

// Gives each test a fresh temporary folder and a menu world with one Progress_file wired to a
// status label and a confirm panel. Only the wiring is done here: a test first fills the store,
// then calls w.begin(), then drives the panel through its click methods and reads the result from
// the label, the store and the requested scene.
class ProgressPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the trailing X characters in place, so it needs the string's own
        // writable buffer; afterwards tmpl holds the path of the folder that was really created.
        std::string tmpl = (fs::temp_directory_path() / "zdays-docs-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
        // pending_status is static and outlives the panel and its world, so it is cleared here and
        // in TearDown to keep one test's message from showing up in the next.
        Progress_file::pending_status.clear();
        SceneObject& o = w.s->create("ProgressFile");
        pf = &o.add<Progress_file>();
        pf->folder = dir;
        pf->text_status = status = &w.s->create("status", &o).add<UiText>();
        pf->panel_confirm = confirm = &w.s->create("confirm", &o);
        // The question starts hidden, so finding it active later means that an import click opened
        // it.
        confirm->set_active(false);
    }
    void TearDown() override {
        Progress_file::pending_status.clear();
        fs::remove_all(dir);
    }
    // Matches a part of the text because the full message holds a generated file name that a test
    // can't predict.
    bool shows(const std::string& part) const {
        return status->text.find(part) != std::string::npos;
    }
    // Covers whole numbers, a float and a key with accents, a space and quotes, which the file has
    // to escape and read back unchanged. 1.25 is exact in binary, so the tests can compare it with
    // EXPECT_EQ after the round trip.
    void fill() {
        w.store().set_int(keys::money, 4321);
        w.store().set_int(keys::total_kill, 77);
        w.store().set_float(keys::sensi, 1.25f);
        w.store().set_int("tên lạ \"x\"", -5);
    }

    MenuWorld w;
    std::string dir;
    Progress_file* pf = nullptr;
    UiText* status = nullptr;
    SceneObject* confirm = nullptr;
};

TEST_F(ProgressPanel, ExportDeleteAllConfirmedImportRestoresEverything) {
    fill();
    w.begin();
    EXPECT_FALSE(confirm->active_self());
    pf->click_export();
    EXPECT_TRUE(shows("Đã lưu tiến trình vào:\n" + dir + "/zdays-progress-")) << status->text;
    // Counts every key in the store, not just those from fill(), so the import must bring back the
    // same number, with none lost and none left over.
    const size_t saved = w.store().keys().size();

    // Both the store and the static mirror are moved away from 4321, so that value can only come
    // back through the import.
    w.store().delete_all();
    w.store().set_int(keys::money, 1);
    manager_money::money = 1;
    pf->click_import();
    EXPECT_TRUE(confirm->active_self());
    // Saying no changes nothing.
    pf->click_import_no();
    EXPECT_FALSE(confirm->active_self());
    EXPECT_EQ(w.store().get_int(keys::money), 1);
    // An empty name means that no scene change has been asked for.
    EXPECT_EQ(w.engine.requested_scene(), "");

    pf->click_import();
    pf->click_import_yes();
    EXPECT_FALSE(confirm->active_self());
    EXPECT_EQ(w.store().keys().size(), saved);
    EXPECT_EQ(w.store().get_int(keys::money), 4321);
    EXPECT_EQ(w.store().get_int(keys::total_kill), 77);
    EXPECT_EQ(w.store().get_float(keys::sensi), 1.25f);
    EXPECT_EQ(w.store().get_int("tên lạ \"x\""), -5);
    // The mirrors follow and the menu starts again on the new values, saying what happened.
    EXPECT_EQ(manager_money::money, 4321);
    EXPECT_EQ(Menu_manager::total_kill, 77);
    EXPECT_EQ(w.engine.requested_scene(), "menu_fps");
    EXPECT_NE(Progress_file::pending_status.find("Đã nhập tiến trình từ:"), std::string::npos);
    // The menu's next panel shows it once.
    MenuWorld next;
    // A second world stands in for the restarted menu. Nothing links it to the first but the
    // static pending_status, which its panel must show on starting and then empty, so that a later
    // panel stays silent.
    SceneObject& o = next.s->create("ProgressFile");
    Progress_file& again = o.add<Progress_file>();
    again.text_status = &next.s->create("status", &o).add<UiText>();
    next.begin();
    EXPECT_NE(again.text_status->text.find("Đã nhập tiến trình từ:\nzdays-progress-"),
              std::string::npos);
    EXPECT_TRUE(Progress_file::pending_status.empty());
    EXPECT_TRUE(w.errors.empty());
}

// The sound export stays in the folder beside the damaged file, so this also shows that a refusal
// doesn't fall back to the older file.
TEST_F(ProgressPanel, ADamagedNewestFileIsRefusedAndChangesNothing) {
    fill();
    w.begin();
    pf->click_export();
    std::string good;
    // The folder holds nothing but the export, so the loop ends with its path; the assertion below
    // stops the test if nothing was written.
    for (const auto& e : fs::directory_iterator(dir)) good = e.path().string();
    ASSERT_FALSE(good.empty());
    // A newer file, cut short: it is the one chosen, and it is refused.
    std::ifstream in(good);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The year 2999 puts this name last in name order, and the write time set below puts it last
    // in time, so it is the newest by either measure.
    const std::string bad = dir + "/zdays-progress-29991231-235959.json";
    // The unnamed stream closes at the end of the statement, so the content is on disk before the
    // write time is changed.
    std::ofstream(bad) << text.substr(0, text.size() - 40);
    fs::last_write_time(bad, fs::last_write_time(good) + std::chrono::seconds(5));

    // 9 differs from the 4321 held in the file, so reading 9 at the end proves that nothing was
    // imported.
    w.store().set_int(keys::money, 9);
    pf->click_import();
    ASSERT_TRUE(confirm->active_self());
    pf->click_import_yes();
    EXPECT_TRUE(shows("Tệp tiến trình bị hỏng:\nzdays-progress-29991231-235959.json"))
        << status->text;
    EXPECT_TRUE(shows("Không có gì thay đổi."));
    EXPECT_EQ(w.store().get_int(keys::money), 9);
    EXPECT_EQ(w.store().get_int(keys::total_kill), 77);
    EXPECT_EQ(w.engine.requested_scene(), "");
    // The player sees only the file name, while the single logged error carries the full path. The
    // assertion also guards the index below.
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find(bad), std::string::npos) << w.errors[0];
}

TEST_F(ProgressPanel, NoFileSaysWhereItLookedAndAsksNothing) {
    w.begin();
    // A .json file without the progress file's name pattern must not be offered for import.
    std::ofstream(dir + "/notes.json") << "{}";
    pf->click_import();
    EXPECT_FALSE(confirm->active_self());
    EXPECT_TRUE(shows("Không có tệp tiến trình trong:\n" + dir)) << status->text;
    // A stray "yes" without a question does nothing.
    w.store().set_int(keys::money, 3);
    pf->click_import_yes();
    EXPECT_EQ(w.store().get_int(keys::money), 3);
    EXPECT_EQ(w.engine.requested_scene(), "");
}

// Where the player's files are not the program's (the browser): the written file is handed over
// under its name, and the file read is the one the player picks, confirmed when it arrives.
class PickedProgressFile : public ProgressPanel {
  protected:
    void SetUp() override {
        ProgressPanel::SetUp();
        // The lambda reads hand_over_works at each call, so a test can make a later export fail by
        // flipping it.
        w.engine.app.hand_over_file = [this](const std::string& p) {
            handed.push_back(p);
            return hand_over_works;
        };
        // Only counts the request. The answer is sent separately through file_picked, which lets a
        // test choose when it arrives, or send one that nobody asked for.
        w.engine.app.pick_file = [this] { ++asked; };
    }
    // Expects exactly one handed-over file, so it suits only the first export of a test. The empty
    // fallback avoids calling back() on an empty vector.
    std::string exported() {
        pf->click_export();
        EXPECT_EQ(handed.size(), 1u);
        return handed.empty() ? std::string() : handed.back();
    }
    // The player picks `path` in answer to "Nhập tiến trình"; it arrives a frame later.
    void pick(const std::string& path) {
        // The click has to come first, because a file that arrives with no request waiting is
        // ignored. The question must stay hidden until the file is there.
        pf->click_import();
        EXPECT_FALSE(confirm->active_self());
        w.engine.app.file_picked(path);
        w.engine.frame(0.02f);
    }
    std::vector<std::string> handed;
    bool hand_over_works = true;
    int asked = 0;
};

TEST_F(PickedProgressFile, TheExportIsHandedOverAndThePickedFileRestoresEverything) {
    fill();
    w.begin();
    const std::string file = exported();
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(dir));
    EXPECT_EQ(status->text, "Đã lưu tiến trình vào:\n" + fs::path(file).filename().string());
    const size_t saved = w.store().keys().size();

    w.store().delete_all();
    w.store().set_int(keys::money, 1);
    // A file picked before the question (a late answer to an older one) asks nothing.
    w.engine.app.file_picked(file);
    pf->click_import();
    EXPECT_EQ(asked, 1);
    w.engine.frame(0.02f);
    EXPECT_FALSE(confirm->active_self());
    // The picked file, not the newest in the folder, is the one asked about and read.
    const std::string copy = dir + "/picked/my progress.json";
    fs::create_directories(dir + "/picked");
    // The copy has another name, with a space, in a subfolder, and the original is removed, so a
    // search of the export folder could not supply the values restored below.
    fs::copy_file(file, copy);
    fs::remove(file);
    w.engine.app.file_picked(copy);
    w.engine.frame(0.02f);
    ASSERT_TRUE(confirm->active_self());
    pf->click_import_yes();
    EXPECT_EQ(w.store().keys().size(), saved);
    EXPECT_EQ(w.store().get_int(keys::money), 4321);
    EXPECT_EQ(w.store().get_float(keys::sensi), 1.25f);
    EXPECT_EQ(w.engine.requested_scene(), "menu_fps");
    EXPECT_EQ(Progress_file::pending_status, "Đã nhập tiến trình từ:\nmy progress.json");
    EXPECT_TRUE(w.errors.empty());
    // A download the browser refuses is not called saved.
    hand_over_works = false;
    pf->click_export();
    // rfind limited to position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(status->text.rfind("Không lưu được tiến trình:\nzdays-progress-", 0), 0u)
        << status->text;
}

TEST_F(PickedProgressFile, APickedFileThatIsNotGoodIsRefusedAndChangesNothing) {
    fill();
    w.begin();
    std::ifstream in(exported());
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string edited = good;
    // Swaps digits for digits, so the length and the JSON syntax stay intact and the refusal must
    // come from a check of the content itself.
    edited.replace(edited.find("4321"), 4, "9999");
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"cut.json", good.substr(0, good.size() / 2), "Tệp tiến trình bị hỏng:"},
        {"edited.json", edited, "Tệp tiến trình bị hỏng:"},
        {"photo.jpg", "\xff\xd8\xff\xe0 not json", "Không phải tệp tiến trình:"},
    };
    w.store().set_int(keys::money, 9);
    // The rounds share one world, so each refusal must also leave the panel able to ask again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        // Binary mode writes the bytes as given, and the unnamed stream is closed before the file
        // is picked.
        std::ofstream(path, std::ios::binary) << c.text;
        pick(path);
        ASSERT_TRUE(confirm->active_self());
        pf->click_import_yes();
        EXPECT_EQ(status->text, std::string(c.says) + "\n" + c.name + "\nKhông có gì thay đổi.");
        EXPECT_EQ(w.store().get_int(keys::money), 9);
        EXPECT_EQ(w.store().get_int(keys::total_kill), 77);
        EXPECT_EQ(w.engine.requested_scene(), "");
    }
    EXPECT_EQ(w.errors.size(), std::size(cases));
}

}  // namespace
}  // namespace zd::test
