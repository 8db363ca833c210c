#include "menu/progress_file.h"

#include <ctime>
#include <filesystem>

#include "menu/Menu_manager.h"
#include "menu/Music_manager.h"
#include "menu/manager_money.h"
#include "platform/prefs/progress_file.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

std::string file_name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The first line of a refusal, by its kind.
std::string refusal(ProgressProblem p) {
    switch (p) {
        case ProgressProblem::foreign:
            return "Không phải tệp tiến trình:";
        case ProgressProblem::version:
            return "Tệp tiến trình của phiên bản khác:";
        case ProgressProblem::damaged:
            return "Tệp tiến trình bị hỏng:";
        // These kinds have no wording of their own and fall through to the general line below the
        // switch.
        case ProgressProblem::missing:
        case ProgressProblem::io:
        case ProgressProblem::none:
            break;
    }
    return "Không đọc được tệp tiến trình:";
}

}  // namespace

void Progress_file::fields(FieldVisitor& v) {
    v.field("text_status", text_status);
    v.field("panel_confirm", panel_confirm);
    v.field("folder", folder);
    v.field("scene_after_import", scene_after_import);
}

void Progress_file::methods(MethodVisitor& v) {
    v.method("click_export", [this] { click_export(); });
    v.method("click_import", [this] { click_import(); });
    v.method("click_import_yes", [this] { click_import_yes(); });
    v.method("click_import_no", [this] { click_import_no(); });
}

// The confirmation starts hidden in the scene file; a status left by an import is shown once.
void Progress_file::start() {
    if (pending_status.empty()) return;
    show(pending_status);
    // Emptied once shown, so a later start of the panel does not repeat an old outcome.
    pending_status.clear();
}

std::string Progress_file::where() const {
    return folder.empty() ? documents_dir() : folder;
}

void Progress_file::show(const std::string& status) {
    if (text_status) text_status->text = status;
}

void Progress_file::sound_click() {
    // A Music_manager on this same object is preferred to the shared instance; with neither, the
    // click is silent.
    Music_manager* m = object().get<Music_manager>();
    if (!m) m = Music_manager::instance;
    if (m) m->sound_click();
}

void Progress_file::click_export() {
    sound_click();
    // The clock names the file only; nothing of the game depends on it.
    ProgressFileResult r = export_progress(prefs(), where(), std::time(nullptr));
    if (r.ok) {
        debug_log("progress exported");
        // A file handed to the player is theirs under its name alone (the download's).
        if (app().hand_over_file) {
            show((app().hand_over_file(r.path) ? "Đã lưu tiến trình vào:\n"
                                               : "Không lưu được tiến trình:\n") +
                 file_name(r.path));
        } else {
            show("Đã lưu tiến trình vào:\n" + r.path);
        }
    } else {
        show("Không lưu được tiến trình:\n" + r.path);
    }
}

void Progress_file::click_import() {
    sound_click();
    if (app().pick_file) {
        // The answer comes in a later frame (update); a file picked before this ask is stale.
        app().take_picked_file();
        chosen_.clear();
        show("");
        app().pick_file();
        return;
    }
    const std::string dir = where();
    const std::string newest = newest_progress_file(dir);
    if (newest.empty()) {
        show("Không có tệp tiến trình trong:\n" + dir);
        return;
    }
    confirm(newest);
}

void Progress_file::update() {
    const std::string picked = app().take_picked_file();
    if (!picked.empty()) confirm(picked);
}

void Progress_file::confirm(const std::string& path) {
    chosen_ = path;
    show("");
    if (exists(panel_confirm)) panel_confirm->set_active(true);
}

void Progress_file::click_import_no() {
    sound_click();
    chosen_.clear();
    if (exists(panel_confirm)) panel_confirm->set_active(false);
}

void Progress_file::click_import_yes() {
    sound_click();
    if (exists(panel_confirm)) panel_confirm->set_active(false);
    // Nothing is pending when no file was picked or the choice was already used, so a second press
    // imports nothing.
    if (chosen_.empty()) return;
    // Copied before the member is cleared, because the import and both messages still need the
    // path.
    const std::string path = chosen_;
    chosen_.clear();
    ProgressFileResult r = import_progress(prefs(), path);
    if (!r.ok) {
        show(refusal(r.problem) + "\n" + file_name(path) + "\nKhông có gì thay đổi.");
        return;
    }
    // The store now holds the imported values while the money mirror still holds the old count.
    // manager_money saves that mirror each frame, so without the reload below the old money would
    // replace the imported money.
    debug_log("progress imported");
    // The mirrors read once a launch take the new values, and the menu starts again on them.
    manager_money::load_wallet();
    Menu_manager::load_records();
    // Kept class-wide as well as shown, since this panel's label does not outlast the scene
    // change.
    pending_status = "Đã nhập tiến trình từ:\n" + file_name(path);
    show(pending_status);
    // An empty name stays in the present scene; the status shown above is then the player's
    // answer.
    if (!scene_after_import.empty()) load_scene(scene_after_import);
}

}  // namespace zd
