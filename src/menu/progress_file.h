// The settings panel's progress file: "Xuất tiến trình" writes every saved value to a new file in
// the documents folder; "Nhập tiến trình" asks first, then replaces the saved progress with the
// newest such file. The outcome is shown in the panel's status line; a refused file changes
// nothing. Where the program's files are not the player's (the browser), the written file is
// handed to the player (a download) and the file to read is the one the player picks, asked for
// by "Nhập tiến trình" and confirmed when it arrives.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiText;

class Progress_file : public Behaviour {
  public:
    const char* type_name() const override { return "Progress_file"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    // A file the player picked opens the confirmation.
    void update() override;

    Ref<UiText> text_status;
    Ref<SceneObject> panel_confirm;
    // Where the files go and come from; empty is the user's documents folder.
    std::string folder;
    // The scene loaded after an import, so every panel shows the new progress.
    std::string scene_after_import = "menu_fps";

    void click_export();
    // Opens the confirmation when there is a file to read; says so when there is none. Where the
    // player picks the file, asks for it instead.
    void click_import();
    void click_import_yes();
    void click_import_no();

    // The outcome of the last import, shown once the scene after it has started.
    static inline std::string pending_status;

  private:
    std::string where() const;
    void show(const std::string& status);
    void sound_click();
    void confirm(const std::string& path);
    std::string chosen_;  // the file the confirmation is about
};

}  // namespace zd
