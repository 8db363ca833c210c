/*
 * Edits a private copy of the key bindings in a grid of actions by device. show() takes the copy
 * and builds the rows, key() moves the selection or starts waiting, and the next input from the
 * selected column's device goes through assign(). The input methods return true when a binding was
 * changed, which tells the caller to take up the new configuration. Conflicts are worked out again
 * after each change, and draw() reads this state without altering it.
 */
#include "platform/desktop/rebind_panel.h"

#include <algorithm>
#include <utility>

#include "platform/desktop/ui_layout.h"
#include "platform/engine.h"

namespace zd {

namespace {

// The order defines column numbers 0, 1 and 2, which the input methods and the headings in draw()
// depend on.
constexpr BindingDevice kColumns[] = {BindingDevice::key, BindingDevice::mouse,
                                      BindingDevice::gamepad};
constexpr const char* kMoveRows[] = {"move_up", "move_down", "move_left", "move_right"};

bool is_move_row(const std::string& a) {
    return std::find(std::begin(kMoveRows), std::end(kMoveRows), a) != std::end(kMoveRows);
}

}  // namespace

const char* RebindPanel::label(const std::string& action) {
    static const std::pair<const char*, const char*> kLabels[] = {
        {"move_up", "Đi tới"},          {"move_down", "Đi lùi"},     {"move_left", "Sang trái"},
        {"move_right", "Sang phải"},    {"joystick_fire", "Bắn"},    {"btn_aim", "Ngắm"},
        {"btn_reload", "Nạp đạn"},      {"btn_run", "Chạy"},         {"btn_jump", "Nhảy"},
        {"btn_night", "Kính nhìn đêm"}, {"btn_genade", "Lựu đạn"},   {"btn_weapon0", "Vũ khí 1"},
        {"btn_weapon1", "Vũ khí 2"},    {"btn_weapon2", "Vũ khí 3"}, {"btn_pause", "Tạm dừng"},
        {"btn_skill", "Kỹ năng"},
    };
    for (const auto& [a, l] : kLabels)
        if (action == a) return l;
    // Unlisted actions have no label; draw() then shows the action's raw name.
    return nullptr;
}

void RebindPanel::show(const BindingConfig& c) {
    config_ = c;
    actions_.assign(std::begin(kMoveRows), std::end(kMoveRows));
    // Movement rows come first, then each button control once, even if several bindings share it.
    for (const ButtonBinding& b : config_.buttons)
        if (std::find(actions_.begin(), actions_.end(), b.control) == actions_.end())
            actions_.push_back(b.control);
    conflicts_ = find_conflicts(config_);
    shown_ = true;
    waiting_ = false;
    // The selection starts on a movement row's key column, which is a valid cell.
    row_ = column_ = 0;
}

bool RebindPanel::valid(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(actions_.size()) || column < 0 || column > 2)
        return false;
    // Movement can be bound to keys alone, so its mouse and gamepad cells do not exist.
    return column == 0 || !is_move_row(actions_[static_cast<size_t>(row)]);
}

std::string RebindPanel::cell(int row, int column) const {
    if (!valid(row, column)) return "";
    std::string out;
    for (const std::string& n :
         bound_names(config_, actions_[static_cast<size_t>(row)], kColumns[column]))
        out += (out.empty() ? "" : ", ") + n;
    // A dash marks an existing cell with nothing bound, unlike the empty text for an invalid cell.
    return out.empty() ? "-" : out;
}

bool RebindPanel::in_conflict(int row) const {
    if (row < 0 || row >= static_cast<int>(actions_.size())) return false;
    const std::string& a = actions_[static_cast<size_t>(row)];
    for (const BindingConflict& c : conflicts_)
        if (std::find(c.actions.begin(), c.actions.end(), a) != c.actions.end()) return true;
    return false;
}

bool RebindPanel::assign(BindingDevice d, const std::string& name) {
    // Waiting ends even if the binding is refused, so the player must select the cell again to
    // retry.
    waiting_ = false;
    std::string error;
    // An empty name becomes an empty list, which is how a binding is removed.
    const std::vector<std::string> names =
        name.empty() ? std::vector<std::string>{} : std::vector<std::string>{name};
    // The row is not checked here: callers reach this after valid() has accepted the selected
    // cell.
    if (!set_binding(config_, actions_[static_cast<size_t>(row_)], d, names, error)) return false;
    conflicts_ = find_conflicts(config_);
    return true;
}

bool RebindPanel::key(const std::string& name) {
    if (!shown_ || name.empty()) return false;
    if (waiting_) {
        // Escape cancels the wait, so it cannot be assigned to an action from this panel.
        if (name == "escape") {
            waiting_ = false;
            return false;
        }
        // A mouse or gamepad cell is waiting, so other keys are ignored and the wait goes on.
        if (column_ != 0) return false;
        return assign(BindingDevice::key, name);
    }
    // Adding rows - 1 moves up without going negative: with 20 rows, row 0 goes to 19. The max()
    // keeps an empty list from causing a modulo by zero. Columns wrap the same way, and the
    // selection may rest on an invalid cell, so the actions check valid() first.
    const int rows = static_cast<int>(actions_.size());
    if (name == "escape")
        hide();
    else if (name == "up")
        row_ = (row_ + rows - 1) % std::max(rows, 1);
    else if (name == "down")
        row_ = (row_ + 1) % std::max(rows, 1);
    else if (name == "left")
        column_ = (column_ + 2) % 3;
    else if (name == "right")
        column_ = (column_ + 1) % 3;
    else if ((name == "return" || name == "keypad enter") && valid(row_, column_))
        waiting_ = true;
    else if ((name == "delete" || name == "backspace") && valid(row_, column_) &&
             !is_move_row(actions_[static_cast<size_t>(row_)]))
        return assign(kColumns[column_], "");
    return false;
}

bool RebindPanel::mouse(const std::string& name) {
    // Ignored unless a mouse cell is waiting, so ordinary clicks never change a binding.
    if (!shown_ || !waiting_ || column_ != 1) return false;
    return assign(BindingDevice::mouse, name);
}

bool RebindPanel::gamepad(const std::string& name) {
    // The gamepad counterpart, for column 2.
    if (!shown_ || !waiting_ || column_ != 2) return false;
    return assign(BindingDevice::gamepad, name);
}

void RebindPanel::draw(ImDrawList& dl, ImFont* font, float width, float height) const {
    if (!shown_) return;
    // One scale for both axes; every size below is in reference units times it.
    const float s = std::min(width / kReferenceWidth, height / kReferenceHeight);
    if (!font) font = ImGui::GetFont();
    auto shown = [](const char* vi) {
        return has_engine() ? engine().language.shown(vi) : std::string(vi);
    };
    auto text = [&](float x, float y, float size, ImU32 col, const std::string& t) {
        dl.AddText(font, size, {x, y}, col, t.c_str());
    };
    const float row_h = 30 * s;
    const float pw = 860 * s;
    // Heading and footer take 180 units and each row 30: 16 actions make 660.
    const float ph = (180 + 30 * static_cast<float>(actions_.size())) * s;
    // A panel taller than the window is pinned to the top, so its title stays visible.
    const float x0 = (width - pw) * 0.5f, y0 = std::max(0.0f, (height - ph) * 0.5f);
    dl.AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, 150));
    dl.AddRectFilled({x0, y0}, {x0 + pw, y0 + ph}, IM_COL32(20, 26, 40, 245), 10 * s);
    const ImU32 white = IM_COL32(255, 255, 255, 255), grey = IM_COL32(170, 180, 200, 255),
                red = IM_COL32(240, 90, 80, 255);
    text(x0 + 20 * s, y0 + 14 * s, 30 * s, white, shown(kTitle));
    const float cx[] = {x0 + 260 * s, x0 + 460 * s, x0 + 640 * s};
    const char* heads[] = {kKeys, kMouse, kPad};
    for (int c = 0; c < 3; ++c) text(cx[c], y0 + 56 * s, 20 * s, grey, shown(heads[c]));
    float y = y0 + 88 * s;
    for (size_t r = 0; r < actions_.size(); ++r, y += row_h) {
        const int ri = static_cast<int>(r);
        const char* l = label(actions_[r]);
        // Red marks an action that takes part in a conflict.
        text(x0 + 20 * s, y, 22 * s, in_conflict(ri) ? red : white, l ? shown(l) : actions_[r]);
        for (int c = 0; c < 3; ++c) {
            if (!valid(ri, c)) continue;
            // The selected cell turns amber while it waits for input and is blue otherwise.
            if (ri == row_ && c == column_)
                dl.AddRectFilled(
                    {cx[c] - 6 * s, y - 2 * s}, {cx[c] + 170 * s, y + row_h - 4 * s},
                    waiting_ ? IM_COL32(150, 110, 30, 255) : IM_COL32(51, 77, 115, 255), 6 * s);
            text(cx[c], y, 20 * s, grey, cell(ri, c));
        }
    }
    // `y` now lies below the last row, so the footer follows the length of the list.
    y += 10 * s;
    std::string conflicts;
    // The first name follows the heading after a space, later ones after commas.
    for (const BindingConflict& c : conflicts_)
        conflicts += (conflicts.empty() ? " " : ", ") + c.name;
    if (!conflicts.empty()) text(x0 + 20 * s, y, 20 * s, red, shown(kConflict) + conflicts);
    // The bottom line swaps the general help for the waiting prompt.
    text(x0 + 20 * s, y + 34 * s, 18 * s, grey, shown(waiting_ ? kWait : kHelp));
}

}  // namespace zd
