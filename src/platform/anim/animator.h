// The animator: which clip a figure plays, chosen from its animation controller's parameters by
// the rules of content/models/clips.json, cross-faded, sampled into joint matrices. No window or
// GPU involved; the renderer only uploads what it yields.
//
// clips.json, per rig (the controller's `rig`) or per model name (which wins):
//   "zombie": {
//     "fade": 0.15,                        cross-fade seconds between clips
//     "states": [                          the first that matches plays, looping
//       {"when": ["isdie"], "play": "die_{die_numb}", "range": [0, 3], "hold": true,
//        "final": true},                   hold: stops on the last pose; final: no actions on top
//       {"when": ["isrun"], "play": "run_{run_numb}", "range": [0, 2]},
//       {"equals": {"numb_weapon": 1}, "play": "knife_idle"},   integers with these values
//       {"any": ["iswalk", "ismove"], "play": "walk"},
//       {"play": "idle"}],
//     "actions": [                         one-shots started when a trigger fires
//       {"trigger": "isatk", "play": "bite_{numb}", "range": [0, 3]},
//       {"changes": "numb_weapon", "play": "swap"}]}   or an integer takes a new value
// "{param}" is replaced by the integer parameter, clamped to "range". A rule whose clip the model
// lacks is passed over. Root motion is not applied: the behaviours move the bodies.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/anim/animation_controller.h"
#include "platform/render/model.h"

namespace zd {

struct ClipRule {
    std::vector<std::string> when;      // bools that must all be true
    std::vector<std::string> any;       // bools of which one must be true (if any listed)
    std::map<std::string, int> equals;  // integers that must hold these values
    std::string trigger;                // actions: the trigger that starts it
    std::string changes;                // or: the integer parameter whose new value starts it
    std::string play;                   // clip name, may hold one "{param}"
    int low = 0, high = 0;              // the range of the parameter
    bool hold = false, is_final = false;

    // The clip name for the controller's parameters.
    std::string clip_for(const AnimationController* a) const;
    // Every clip name the rule can ask for.
    std::vector<std::string> all_clips() const;
    bool matches(const AnimationController* a) const;
};

struct RigRules {
    float fade = 0.15f;
    std::vector<ClipRule> states, actions;
};

class ClipTable {
  public:
    // Reads the table from JSON text; `file` names it in errors. False with the reason.
    bool parse(const std::string& text, const std::string& file, std::string& error);
    bool load(const std::string& path, std::string& error);
    // The rules for a model (by its name first, then by the controller's rig), or null.
    const RigRules* find(const std::string& model, const std::string& rig) const;
    const std::map<std::string, RigRules>& rigs() const { return rigs_; }

  private:
    std::map<std::string, RigRules> rigs_;
};

class Animator {
  public:
    // Advances by dt seconds of scaled time and picks the clip the parameters ask for.
    void update(const Model& model, const RigRules* rules, const AnimationController* anim,
                float dt);
    // The clip playing now (null: the rest pose), and its time in seconds.
    const Clip* clip() const { return current_.clip; }
    float time() const { return current_.time; }
    // 1 once the cross-fade into the current clip is over.
    float blend() const;
    // Skin matrices of the current pose (one per skin joint), and the node globals.
    void pose(const Model& model, std::vector<Mat4>& skin) const;
    std::vector<Mat4> globals(const Model& model) const;

  private:
    struct Track {
        const Clip* clip = nullptr;
        float time = 0;
        bool loop = true, hold = false;
    };
    void start(const Clip* clip, bool loop, bool hold);
    Track current_, previous_;
    // What the clip was last chosen from: while the rules, the controller and its parameters
    // stay the same (and no one-shot plays), the choice is too.
    const RigRules* chosen_rules_ = nullptr;
    const AnimationController* chosen_anim_ = nullptr;
    unsigned chosen_version_ = 0;
    bool chosen_ = false;
    float fade_ = 0.15f, faded_ = 1e9f;
    bool in_action_ = false;
    const Model* model_ = nullptr;
    std::map<std::string, int> seen_;      // trigger -> firings already answered
    std::map<std::string, int> last_int_;  // integer -> the value last seen
};

// Samples one clip's channels into the locals (TRS per node) at `time`.
struct NodePose {
    Vec3 t;
    Quat r;
    Vec3 s{1, 1, 1};
};
std::vector<NodePose> rest_pose(const Model& m);
void sample_clip(const Clip& clip, float time, std::vector<NodePose>& pose);
std::vector<Mat4> pose_locals(const std::vector<NodePose>& pose);

}  // namespace zd
