// The default bindings come from the content folder the player chose with ZDAYS_CONTENT_DIR.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/desktop/bindings.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

TEST(DesktopBindingsPath, DefaultBindingsFollowTheContentFolderFromTheEnvironment) {
    const fs::path dir = fs::path(::testing::TempDir()) / "zdays_bindings_content";
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");  // what makes a folder the content folder
    std::ofstream(dir / "bindings.json")
        << R"({"buttons": [{"control": "btn_from_env", "keys": "k"}]})";
    std::optional<std::string> old;
    if (const char* v = std::getenv("ZDAYS_CONTENT_DIR")) old = v;
    setenv("ZDAYS_CONTENT_DIR", dir.c_str(), 1);
    const BindingConfig c = default_bindings();
    if (old)
        setenv("ZDAYS_CONTENT_DIR", old->c_str(), 1);
    else
        unsetenv("ZDAYS_CONTENT_DIR");
    ASSERT_EQ(c.buttons.size(), 1u);
    EXPECT_EQ(c.buttons[0].control, "btn_from_env");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zd
