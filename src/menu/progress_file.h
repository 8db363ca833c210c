// The settings panel's progress file: "Xuất tiến trình" writes every saved value to a new file in
// the documents folder; "Nhập tiến trình" asks first, then replaces the saved progress with the
// newest such file. The outcome is shown in the panel's status line; a refused file changes
// nothing.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"

namespace zd {

class UiText;

class Progress_file : public Behaviour {
  public:
    const char* type_name() const override { return "Progress_file"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;

    UiText* text_status = nullptr;
    SceneObject* panel_confirm = nullptr;
    // Where the files go and come from; empty is the user's documents folder.
    std::string folder;
    // The scene loaded after an import, so every panel shows the new progress.
    std::string scene_after_import = "menu_fps";

    void click_export();
    // Opens the confirmation when there is a file to read; says so when there is none.
    void click_import();
    void click_import_yes();
    void click_import_no();

    // The outcome of the last import, shown once the scene after it has started.
    static inline std::string pending_status;

  private:
    std::string where() const;
    void show(const std::string& status);
    void sound_click();
    std::string chosen_;  // the file the confirmation is about
};

}  // namespace zd
