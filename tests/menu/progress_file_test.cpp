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

#include "menu/Menu_manager.h"
#include "menu/menu_fixture.h"
#include "platform/scene/scene_object.h"
#include "progress/prefs_keys.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;
namespace keys = prefs_keys;

// Drives the progress panel through its button handlers, with the files in a temporary folder and
// the store in memory. Export writes the store to a dated file; import first opens a confirmation
// panel, and only "yes" reads the file and replaces the values. A successful import also refreshes
// the static copies, asks for the menu scene and leaves a message in the static pending_status for
// the next panel. A refused import must leave the store and the requested scene as they were.
class ProgressPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zdays-docs-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
        // Static, so a message left by an earlier test would otherwise show up in this one.
        Progress_file::pending_status.clear();
        SceneObject& o = w.s->create("ProgressFile");
        pf = &o.add<Progress_file>();
        pf->folder = dir;
        pf->text_status = status = &w.s->create("status", &o).add<UiText>();
        pf->panel_confirm = confirm = &w.s->create("confirm", &o);
        // The question starts hidden; click_import is what shows it.
        confirm->set_active(false);
    }
    void TearDown() override {
        Progress_file::pending_status.clear();
        fs::remove_all(dir);
    }
    // Looks for a part of the text because the full status contains a file name with a date that
    // changes from run to run.
    bool shows(const std::string& part) const {
        return status->text.find(part) != std::string::npos;
    }
    void fill() {
        w.store().set_int(keys::money, 4321);
        w.store().set_int(keys::total_kill, 77);
        w.store().set_float(keys::sensi, 1.25f);
        // A key with accents, a space and quotes, and a negative value, so the file must escape
        // and restore more than plain names.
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
    // Counted after begin() and the export, so it covers keys written by the start of the menu as
    // well as those from fill().
    const size_t saved = w.store().keys().size();

    w.store().delete_all();
    w.store().set_int(keys::money, 1);
    // The static copy is changed along with the store, so finding 4321 there later proves that the
    // import updated it.
    manager_money::money = 1;
    pf->click_import();
    EXPECT_TRUE(confirm->active_self());
    // Saying no changes nothing.
    pf->click_import_no();
    EXPECT_FALSE(confirm->active_self());
    EXPECT_EQ(w.store().get_int(keys::money), 1);
    EXPECT_EQ(w.engine.requested_scene(), "");

    pf->click_import();
    pf->click_import_yes();
    EXPECT_FALSE(confirm->active_self());
    EXPECT_EQ(w.store().keys().size(), saved);
    EXPECT_EQ(w.store().get_int(keys::money), 4321);
    EXPECT_EQ(w.store().get_int(keys::total_kill), 77);
    // Exact comparison works here because 1.25 has an exact binary form; it also shows that the
    // value came back as a float.
    EXPECT_EQ(w.store().get_float(keys::sensi), 1.25f);
    EXPECT_EQ(w.store().get_int("tên lạ \"x\""), -5);
    // The mirrors follow and the menu starts again on the new values, saying what happened.
    EXPECT_EQ(manager_money::money, 4321);
    EXPECT_EQ(Menu_manager::total_kill, 77);
    EXPECT_EQ(w.engine.requested_scene(), "menu_fps");
    EXPECT_NE(Progress_file::pending_status.find("Đã nhập tiến trình từ:"), std::string::npos);
    // The menu's next panel shows it once.
    MenuWorld next;
    SceneObject& o = next.s->create("ProgressFile");
    Progress_file& again = o.add<Progress_file>();
    again.text_status = &next.s->create("status", &o).add<UiText>();
    next.begin();
    EXPECT_NE(again.text_status->text.find("Đã nhập tiến trình từ:\nzdays-progress-"),
              std::string::npos);
    // The panel empties the message once it has shown it, so it does not appear a second time.
    EXPECT_TRUE(Progress_file::pending_status.empty());
    EXPECT_TRUE(w.errors.empty());
}

TEST_F(ProgressPanel, ADamagedNewestFileIsRefusedAndChangesNothing) {
    fill();
    w.begin();
    pf->click_export();
    std::string good;
    // The folder holds one file at this point, so the loop ends with its path.
    for (const auto& e : fs::directory_iterator(dir)) good = e.path().string();
    ASSERT_FALSE(good.empty());
    // A newer file, cut short: it is the one chosen, and it is refused.
    std::ifstream in(good);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string bad = dir + "/zdays-progress-29991231-235959.json";
    // Losing the last 40 characters leaves the JSON without its end. The export must be longer
    // than that, or the unsigned subtraction would wrap.
    std::ofstream(bad) << text.substr(0, text.size() - 40);
    // The damaged file is newer by its date in the name and by its write time, so it is picked by
    // either measure.
    fs::last_write_time(bad, fs::last_write_time(good) + std::chrono::seconds(5));

    w.store().set_int(keys::money, 9);
    pf->click_import();
    // The question appears even for a damaged file; the refusal comes only after "yes".
    ASSERT_TRUE(confirm->active_self());
    pf->click_import_yes();
    EXPECT_TRUE(shows("Tệp tiến trình bị hỏng:\nzdays-progress-29991231-235959.json"))
        << status->text;
    EXPECT_TRUE(shows("Không có gì thay đổi."));
    // 9 differs from the exported 4321, so a partial import would be noticed.
    EXPECT_EQ(w.store().get_int(keys::money), 9);
    EXPECT_EQ(w.store().get_int(keys::total_kill), 77);
    EXPECT_EQ(w.engine.requested_scene(), "");
    ASSERT_EQ(w.errors.size(), 1u);
    // The log names the full path, while the panel shows only the file name.
    EXPECT_NE(w.errors[0].find(bad), std::string::npos) << w.errors[0];
}

TEST_F(ProgressPanel, NoFileSaysWhereItLookedAndAsksNothing) {
    w.begin();
    // A JSON file whose name does not follow the export pattern is not offered for import.
    std::ofstream(dir + "/notes.json") << "{}";
    pf->click_import();
    EXPECT_FALSE(confirm->active_self());
    EXPECT_TRUE(shows("Không có tệp tiến trình trong:\n" + dir)) << status->text;
    // A stray "yes" without a question does nothing.
    w.store().set_int(keys::money, 3);
    // click_import found no file and opened no question, so there is nothing for this answer to
    // confirm.
    pf->click_import_yes();
    EXPECT_EQ(w.store().get_int(keys::money), 3);
    EXPECT_EQ(w.engine.requested_scene(), "");
}

}  // namespace
}  // namespace zd::test
