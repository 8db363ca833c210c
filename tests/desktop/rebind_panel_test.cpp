// The bindings panel's keys: choosing a cell, waiting for the new key, button or gamepad button of
// that column only, unbinding, conflicts shown, giving up and closing.
#include "platform/desktop/rebind_panel.h"

#include <gtest/gtest.h>

#include <string>

namespace zd {
namespace {

BindingConfig game_bindings() {
    BindingConfig c;
    std::string error;
    EXPECT_TRUE(load_bindings_file(std::string(ZDAYS_CONTENT_DIR) + "/bindings.json", c, error))
        << error;
    return c;
}

int row_of(const RebindPanel& p, const std::string& action) {
    for (size_t i = 0; i < p.actions().size(); ++i)
        if (p.actions()[i] == action) return static_cast<int>(i);
    return -1;
}

void go_to(RebindPanel& p, const std::string& action, int column) {
    while (p.row() != row_of(p, action)) p.key("down");
    while (p.column() != column) p.key("right");
}

TEST(RebindPanel, EveryActionHasALabelAndTheMovementKeysOnlyAKeyCell) {
    RebindPanel p;
    p.show(game_bindings());
    ASSERT_EQ(p.actions().size(), 16u);  // four movement keys and twelve buttons, the perk too
    for (const std::string& a : p.actions()) EXPECT_NE(RebindPanel::label(a), nullptr) << a;
    EXPECT_EQ(p.cell(row_of(p, "move_up"), 0), "w");
    EXPECT_EQ(p.cell(row_of(p, "move_up"), 1), "");
    EXPECT_EQ(p.cell(row_of(p, "btn_skill"), 0), "q");
    EXPECT_EQ(p.cell(row_of(p, "btn_skill"), 2), "dpright");
    // Enter on a cell the action has no place for waits for nothing.
    go_to(p, "move_up", 1);
    EXPECT_FALSE(p.key("return"));
    EXPECT_FALSE(p.waiting());
}

TEST(RebindPanel, ChangesTakeTheColumnsDeviceAndShowConflicts) {
    RebindPanel p;
    p.show(game_bindings());
    go_to(p, "btn_skill", 0);
    EXPECT_FALSE(p.key("return"));
    EXPECT_TRUE(p.waiting());
    // A mouse button or gamepad button does not fill a key cell.
    EXPECT_FALSE(p.mouse("left"));
    EXPECT_FALSE(p.gamepad("a"));
    EXPECT_TRUE(p.key("space"));  // the jump's key: a conflict
    EXPECT_FALSE(p.waiting());
    EXPECT_EQ(p.cell(row_of(p, "btn_skill"), 0), "space");
    EXPECT_TRUE(p.in_conflict(row_of(p, "btn_skill")));
    EXPECT_TRUE(p.in_conflict(row_of(p, "btn_jump")));
    EXPECT_FALSE(p.in_conflict(row_of(p, "btn_reload")));
    // Unbinding it clears the conflict.
    EXPECT_TRUE(p.key("delete"));
    EXPECT_EQ(p.cell(row_of(p, "btn_skill"), 0), "-");
    EXPECT_FALSE(p.in_conflict(row_of(p, "btn_jump")));

    go_to(p, "btn_skill", 1);
    p.key("return");
    EXPECT_FALSE(p.key("q"));
    EXPECT_TRUE(p.mouse("middle"));
    go_to(p, "btn_skill", 2);
    p.key("return");
    EXPECT_TRUE(p.gamepad("dpleft"));
    EXPECT_EQ(bound_names(p.config(), "btn_skill", BindingDevice::mouse),
              std::vector<std::string>{"middle"});
    EXPECT_EQ(bound_names(p.config(), "btn_skill", BindingDevice::gamepad),
              std::vector<std::string>{"dpleft"});
    // The movement keys cannot be left without a key.
    go_to(p, "move_left", 0);
    EXPECT_FALSE(p.key("delete"));
    EXPECT_EQ(p.cell(row_of(p, "move_left"), 0), "a");
}

TEST(RebindPanel, EscGivesUpWaitingThenCloses) {
    RebindPanel p;
    const BindingConfig before = game_bindings();
    p.show(before);
    p.key("return");
    ASSERT_TRUE(p.waiting());
    EXPECT_FALSE(p.key("escape"));
    EXPECT_FALSE(p.waiting());
    EXPECT_TRUE(p.shown());
    EXPECT_EQ(binding_uses(p.config()), binding_uses(before));
    p.key("escape");
    EXPECT_FALSE(p.shown());
    EXPECT_FALSE(p.key("return"));
}

}  // namespace
}  // namespace zd
