// The desktop's bindings panel (F2): every action with its keys, mouse buttons and gamepad
// buttons, the conflicts in red. The arrows choose a cell, Enter waits for the new key, button or
// gamepad button of that column (Esc gives up), Delete unbinds a button's cell, Esc closes.
// Each change is handed back to the session, which saves the player's copy and applies it. A
// plain class: its keys and drawing are testable without a window.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "platform/desktop/bindings.h"
#include "platform/desktop/rebinding.h"

namespace zd {

class RebindPanel {
  public:
    bool shown() const { return shown_; }
    void show(const BindingConfig& c);
    void hide() { shown_ = waiting_ = false; }

    // Events while shown; each returns true when the bindings changed (see config()).
    bool key(const std::string& name);
    bool mouse(const std::string& name);
    bool gamepad(const std::string& name);

    const BindingConfig& config() const { return config_; }
    const std::vector<std::string>& actions() const { return actions_; }
    int row() const { return row_; }
    int column() const { return column_; }  // 0 keys, 1 mouse, 2 gamepad
    bool waiting() const { return waiting_; }
    // The cell's names joined for showing ("q, f"; "-" when none).
    std::string cell(int row, int column) const;
    // Whether the row's action shares a name with another action.
    bool in_conflict(int row) const;
    // The panel's texts (Vietnamese, as the rest of the game) and an action's label.
    static const char* label(const std::string& action);
    static constexpr const char* kTitle = "Phím điều khiển";
    static constexpr const char* kWait = "Nhấn nút mới (Esc: thôi)";
    static constexpr const char* kHelp = "Mũi tên: chọn, Enter: đổi, Delete: bỏ, Esc: đóng";
    static constexpr const char* kConflict = "Trùng:";
    static constexpr const char* kKeys = "Bàn phím";
    static constexpr const char* kMouse = "Chuột";
    static constexpr const char* kPad = "Tay cầm";

    void draw(ImDrawList& dl, ImFont* font, float width, float height) const;

  private:
    bool valid(int row, int column) const;
    bool assign(BindingDevice d, const std::string& name);
    BindingConfig config_;
    std::vector<std::string> actions_;
    std::vector<BindingConflict> conflicts_;
    bool shown_ = false, waiting_ = false;
    int row_ = 0, column_ = 0;
};

}  // namespace zd
