// Every clip name the game's content asks for leads to a sound: a recording under content/audio/
// or one of the game's synthesiser families. A name nobody makes would play as an error click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/scene_clips.h"
#include "platform/engine.h"

namespace zd {
namespace {

// One mention of a clip, with enough of its surroundings for a failure to say where to look.
// `object` is the nearest enclosing name, and is empty if there is none.
struct ClipUse {
    std::string file, object, field, clip;
};

// The clip fields of every behaviour type, found by asking a fresh behaviour of each type.
std::map<std::string, std::set<std::string>> clip_fields_by_type() {
    // The engine and its scene serve only to host the fresh behaviours; the names are copied out
    // before both go. A type without clip fields gets no entry in the map, and collect() then
    // passes over its fields.
    Engine e;
    Scene& s = e.start_empty_scene("probe");
    std::map<std::string, std::set<std::string>> out;
    const BehaviourRegistry& r = game_behaviours();
    for (const std::string& type : r.types()) {
        SceneObject& o = s.create(type);
        if (Behaviour* b = r.create(type, o))
            for (const std::string& f : clip_fields_of(*b)) out[type].insert(f);
    }
    return out;
}

// Walks the JSON depth first and appends each clip mention to `out`. It relies on the shape of the
// data, not on where in the file it sits, so nested children are found at any depth.
void collect(const nlohmann::json& j, const std::string& file, const std::string& object,
             const std::map<std::string, std::set<std::string>>& fields,
             std::vector<ClipUse>& out) {
    if (j.is_array()) {
        for (const auto& v : j) collect(v, file, object, fields, out);
        return;
    }
    if (!j.is_object()) return;
    // An object without a name of its own passes on its parent's, so a component inside "radio" is
    // reported as "radio".
    const std::string here =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : object;
    if (j.contains("audio") && j["audio"].is_object() && j["audio"].contains("clip") &&
        j["audio"]["clip"].is_string())
        out.push_back({file, here, "audio.clip", j["audio"]["clip"]});
    // An object with a "type" string and a "fields" object is taken as a behaviour.
    if (j.contains("type") && j["type"].is_string() && j.contains("fields") &&
        j["fields"].is_object()) {
        auto it = fields.find(j["type"]);
        if (it != fields.end())
            for (const auto& [key, value] : j["fields"].items()) {
                // Other text fields hold strings too; without this test they would be reported as
                // missing sounds.
                if (!it->second.count(key)) continue;
                const std::string field = j["type"].get<std::string>() + "." + key;
                // A field may hold one clip or a list: ["a", "b"] gives two uses under the same
                // field name.
                if (value.is_string()) out.push_back({file, here, field, value});
                if (value.is_array())
                    for (const auto& v : value)
                        if (v.is_string()) out.push_back({file, here, field, v});
            }
    }
    for (const auto& [key, value] : j.items()) collect(value, file, here, fields, out);
}

std::vector<ClipUse> clips_in_content() {
    const auto fields = clip_fields_by_type();
    std::vector<ClipUse> uses;
    // Looks at the files directly in the scenes folder and does not descend into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(content_dir() + "/scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The last two arguments turn exceptions off and let the files contain comments.
        const auto j = nlohmann::json::parse(text.str(), nullptr, false, true);
        if (j.is_discarded()) {
            // Records the failure and goes on, so one broken file does not hide the problems in
            // the others.
            ADD_FAILURE() << entry.path() << " does not parse";
            continue;
        }
        collect(j, entry.path().filename().string(), "", fields, uses);
    }
    return uses;
}

TEST(ClipNames, EveryClipTheContentNamesResolves) {
    const std::vector<ClipUse> uses = clips_in_content();
    std::set<std::string> distinct;
    for (const ClipUse& u : uses) {
        // An empty name means no clip was chosen, so there is nothing to resolve.
        if (u.clip.empty()) continue;
        distinct.insert(u.clip);
        EXPECT_TRUE(clip_library().knows(u.clip))
            << u.file << ", object '" << u.object << "', field " << u.field << ": no sound '"
            << u.clip << "'";
    }
    // The walk found the game's cues (guns, zombies, radio, music), not an empty list.
    EXPECT_GT(distinct.size(), 60u);
    // Known cues that the walk must have met. If a kind of field stopped being collected, the
    // count above might still pass.
    for (std::string cue : {"intro_theme", "music_rest", "shot_ak47", "flyover_heli", "click"})
        EXPECT_TRUE(distinct.count(cue)) << cue;
}

TEST(ClipNames, TheMusicIsRecordedAndEveryRecordingIsReadable) {
    game_behaviours();  // the game adds its sounds when its behaviours are registered
    for (std::string name : {"intro_theme", "music_menu", "music_rest", "music_fight"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(clip_library().is_recording(name));
        const ClipSound s = clip_library().get(name);
        EXPECT_TRUE(s.known);
        EXPECT_TRUE(s.music);
        EXPECT_GT(s.seconds(), 8.0f);
    }
    // Goes through all recordings, used by a scene or not. get() must return the recording itself
    // as a known sound.
    for (const std::string& name : clip_library().recording_names()) {
        const ClipSound s = clip_library().get(name);
        EXPECT_TRUE(s.known && s.recording) << name;
    }
}

}  // namespace
}  // namespace zd
