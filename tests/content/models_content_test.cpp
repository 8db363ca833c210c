// The game's models against its content: every model file loads, every model a scene names
// exists, and every clip the clip table can ask of a figure is in its model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/game_content.h"
#include "platform/anim/animator.h"
#include "platform/render/model.h"

namespace zd {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A model a scene names, with the rig that animates it ("" for a static model).
struct Use {
    std::string model, rig, where;
};

void collect(const Json& o, const std::string& rig, const std::string& where,
             std::vector<Use>& out) {
    if (!o.is_object()) return;
    std::string r = rig;
    if (o.contains("animator") && o["animator"].contains("rig"))
        r = o["animator"]["rig"].get<std::string>();
    const std::string here = where + "/" + o.value("name", std::string("?"));
    if (o.contains("skinned")) {
        const Json& s = o["skinned"];
        // A figure in a UI panel turns in place; one without a controller stands at rest.
        const std::string fig = o.contains("ui") ? "preview" : (r.empty() ? "preview" : r);
        out.push_back({s.value("mesh", std::string("zombie")), fig, here});
        if (s.contains("variants"))
            for (const Json& v : s["variants"]) out.push_back({v.get<std::string>(), fig, here});
    }
    if (o.contains("mesh")) {
        const Json& m = o["mesh"];
        for (const Json& e : m.is_array() ? m : Json::array({m}))
            if (e.contains("model")) out.push_back({e["model"].get<std::string>(), r, here});
    }
    if (o.contains("children"))
        for (const Json& c : o["children"]) collect(c, r, here, out);
}

std::vector<Use> content_uses() {
    std::vector<Use> uses;
    for (const auto& f : fs::directory_iterator(content_dir() + "/scenes")) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        std::stringstream ss;
        ss << in.rdbuf();
        Json j = Json::parse(ss.str(), nullptr, true, true);
        const std::string file = f.path().filename().string();
        if (j.contains("templates"))
            for (auto it = j["templates"].begin(); it != j["templates"].end(); ++it)
                collect(it.value(), "", file + ":" + it.key(), uses);
        if (j.contains("objects"))
            for (const Json& o : j["objects"]) collect(o, "", file, uses);
    }
    return uses;
}

TEST(ModelContent, EveryModelFileLoads) {
    int n = 0;
    for (const auto& f : fs::directory_iterator(content_dir() + "/models")) {
        if (f.path().extension() != ".glb") continue;
        ++n;
        std::string error;
        auto m = load_model_file(f.path().string(), error);
        EXPECT_TRUE(m) << error;
        if (!m) continue;
        EXPECT_FALSE(m->indices.empty()) << f.path();
        for (const Clip& c : m->clips) EXPECT_GT(c.duration, 0) << f.path() << " " << c.name;
    }
    EXPECT_GT(n, 0) << "no models under " << content_dir() << "/models";
    // Every distant level of detail fits its model's skin.
    ModelLibrary lib(content_dir() + "/models");
    for (const auto& f : fs::directory_iterator(content_dir() + "/models")) {
        const std::string stem = f.path().stem().string();
        if (stem.size() < 5 || stem.substr(stem.size() - 4) != "_lod") continue;
        const Model* full = lib.get(stem.substr(0, stem.size() - 4));
        ASSERT_TRUE(full) << stem << " has no full model";
        EXPECT_TRUE(lib.lod_of(*full)) << stem << " does not fit " << full->name << "'s skin";
    }
}

TEST(ModelContent, EveryModelAndClipTheContentNamesExists) {
    ClipTable table;
    std::string error;
    ASSERT_TRUE(table.load(content_dir() + "/models/clips.json", error)) << error;
    ModelLibrary lib(content_dir() + "/models");
    std::vector<Use> uses = content_uses();
    ASSERT_GT(uses.size(), 20u);
    std::set<std::string> seen;
    for (const Use& u : uses) {
        if (!seen.insert(u.model + "|" + u.rig).second) continue;
        SCOPED_TRACE(u.where + " uses '" + u.model + "'");
        const Model* m = lib.get(u.model);
        ASSERT_TRUE(m) << "no loadable content/models/" << u.model << ".glb " << lib.error(u.model);
        if (!m->skinned()) continue;
        const RigRules* rules = table.find(u.model, u.rig);
        if (!rules) {
            // A rig with no rules (the camera's) plays the idle clip when there is one.
            continue;
        }
        for (const auto* list : {&rules->states, &rules->actions})
            for (const ClipRule& r : *list)
                for (const std::string& clip : r.all_clips())
                    EXPECT_TRUE(m->find_clip(clip))
                        << "rig '" << u.rig << "' asks for clip '" << clip << "'";
    }
}

}  // namespace
}  // namespace zd
