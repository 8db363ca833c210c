// Every picture the content names is a file of content/pictures/, whether an image shows it from
// the start or a behaviour swaps it in later (the tutorial's pages, the perk button's faces, the
// loading screen's backgrounds) or a text draws it beside itself (the HUD's icons); and the loader
// refuses a picture without a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/loader.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Fields of behaviours that hold the name of a picture they show later.
bool is_picture_field(const std::string& key) {
    return key == "picture" || key == "icon" || key.rfind("image_perk_", 0) == 0 ||
           key == "none_perk";
}

void collect(const nlohmann::json& v, std::set<std::string>& names) {
    if (v.is_object()) {
        for (auto& [k, x] : v.items()) {
            if (is_picture_field(k) && x.is_string()) names.insert(x.get<std::string>());
            collect(x, names);
        }
    } else if (v.is_array()) {
        for (auto& x : v) collect(x, names);
    }
}

TEST(ContentPictures, EveryNamedPictureHasItsFile) {
    const fs::path content = ZDAYS_CONTENT_DIR;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(content / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Scene files may open with // comment lines.
        std::string body;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("//", 0) != 0) body += line + "\n";
        collect(nlohmann::json::parse(body), names);
    }
    ASSERT_GE(names.size(), 15u) << "the scan found too few pictures to be looking at the content";
    for (const std::string& n : names)
        EXPECT_TRUE(fs::is_regular_file(content / "pictures" / (n + ".png")))
            << "picture '" << n << "' has no file content/pictures/" << n << ".png";
}

TEST(ContentPictures, APictureWithoutAFileIsRefused) {
    const fs::path dir = fs::temp_directory_path() / ("zdays_pictures_" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "pictures");
    std::ofstream(dir / "pictures" / "here.png") << "png";
    auto write = [&](const char* component, const char* key, const char* picture) {
        std::ofstream(dir / "scenes" / "s.json")
            << R"({"scene": "s", "objects": [{"name": "i", ")" << component << R"(": {")" << key
            << R"(": ")" << picture << R"("}}]})";
    };
    struct Case {
        const char* component;
        const char* key;
        const char* picture;
        const char* error;  // "" when the file loads
    } cases[] = {{"image", "picture", "here", ""},
                 {"image", "picture", "gone", "no picture 'gone'"},
                 {"image", "picture", "../here", "not a path"},
                 {"text", "icon", "here", ""},
                 {"text", "icon", "gone", "no picture 'gone'"},
                 {"text", "icon", "a/here", "not a path"}};
    std::vector<std::string> errors;
    capture_errors(&errors);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " " + c.key);
        write(c.component, c.key, c.picture);
        errors.clear();
        Engine engine;
        Scene& scene = engine.start_empty_scene("s");
        bool ok = load_scene_file(scene, (dir / "scenes" / "s.json").string(), BehaviourRegistry{});
        if (*c.error == 0) {
            EXPECT_TRUE(ok) << c.picture << ": " << (errors.empty() ? "" : errors[0]);
        } else {
            EXPECT_FALSE(ok) << c.picture;
            ASSERT_EQ(errors.size(), 1u) << c.picture;
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("s.json"), std::string::npos) << errors[0];
        }
    }
    capture_errors(nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zd
