// A button runs its handlers as the list stood when it was pressed: a handler that adds another
// does not run it this time, and every handler stays for the next press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace zd {
namespace {

TEST(UiButtonHandlers, AHandlerAddedWhileTheListRunsWaitsForTheNextPress) {
    Engine engine;
    Scene& s = engine.start_empty_scene("buttons");
    UiButton& b = s.create("button").add<UiButton>();
    std::vector<std::string> ran;
    bool added = false;
    b.on_press.push_back([&] {
        ran.push_back("first");
        if (!added) b.on_press.push_back([&] { ran.push_back("added"); });
        added = true;
    });
    b.on_press.push_back([&] { ran.push_back("second"); });
    b.press();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(b.on_press.size(), 3u);
    b.release();
    ran.clear();
    b.press();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "added"}));
}

}  // namespace
}  // namespace zd
