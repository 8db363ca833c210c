/*
 * Reads the clip rules from JSON, picks a clip for a figure from its controller's parameters, and
 * turns it into node and skin matrices. ClipTable validates the text into RigRules;
 * Animator::update then advances the clip times, chooses a state or a one-shot action, and records
 * the cross-fade. globals() and pose() only read what update left behind, so update comes first in
 * a frame. The animator keeps bare pointers to the model, its clips, the rules and the controller,
 * and owns none of them.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zd {

namespace {

using Json = nlohmann::json;

// Splits "run_{run_numb}" into "run_", "run_numb", "".
bool split_param(const std::string& play, std::string& head, std::string& param,
                 std::string& tail) {
    auto open = play.find('{');
    // Without a complete pair of braces the name is a plain clip name. Only the first pair is
    // split off; later braces stay in the tail as text.
    if (open == std::string::npos) return false;
    auto close = play.find('}', open);
    if (close == std::string::npos) return false;
    head = play.substr(0, open);
    param = play.substr(open + 1, close - open - 1);
    tail = play.substr(close + 1);
    return true;
}

bool read_names(const Json& j, const char* key, std::vector<std::string>& out, std::string& why) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    // The comma expression sets the reason and then returns false; the same form is used for
    // errors throughout the parser.
    if (!v.is_array()) return why = std::string("'") + key + "' must be a list of names", false;
    for (const Json& n : v) {
        if (!n.is_string())
            return why = std::string("'") + key + "' must be a list of names", false;
        out.push_back(n.get<std::string>());
    }
    return true;
}

// Fills the rule as it goes, so after a false return it may be half written; parse() then drops it
// together with its rig.
bool read_rule(const Json& j, bool action, ClipRule& r, std::string& why) {
    if (!j.is_object()) return why = "a rule must be an object", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"when", "any",   "equals", "trigger", "changes",
                                      "play", "range", "hold",   "final"};
        // Unknown keys are refused so that a misspelt one is reported instead of silently changing
        // which clip plays.
        if (std::find_if(std::begin(known), std::end(known),
                         [&](const char* k) { return it.key() == k; }) == std::end(known))
            return why = "unknown key '" + it.key() + "'", false;
    }
    if (!j.contains("play") || !j["play"].is_string() || j["play"].get<std::string>().empty())
        return why = "a rule needs a clip name in 'play'", false;
    r.play = j["play"].get<std::string>();
    if (!read_names(j, "when", r.when, why) || !read_names(j, "any", r.any, why)) return false;
    if (j.contains("equals")) {
        const Json& v = j["equals"];
        if (!v.is_object()) return why = "'equals' must map integer names to values", false;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!it.value().is_number_integer())
                return why = "'equals' must map integer names to values ('" + it.key() +
                             "' is not an integer)",
                       false;
            r.equals[it.key()] = it.value().get<int>();
        }
    }
    if (action) {
        if (j.contains("changes")) {
            if (!j["changes"].is_string() || j.contains("trigger"))
                return why = "an action has one 'trigger' or one 'changes' (a name)", false;
            r.changes = j["changes"].get<std::string>();
        } else if (!j.contains("trigger") || !j["trigger"].is_string()) {
            return why = "an action needs a 'trigger' or an integer it 'changes'", false;
        } else {
            r.trigger = j["trigger"].get<std::string>();
        }
    }
    std::string head, param, tail;
    // A parameter and a range must come together: without a range, low and high both stay 0 and
    // every value would be clamped to 0.
    const bool has_param = split_param(r.play, head, param, tail);
    if (j.contains("range")) {
        const Json& v = j["range"];
        // low must not exceed high: std::clamp in clip_for() is undefined for reversed bounds, and
        // all_clips() would list nothing.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
            !v[1].is_number_integer() || v[0].get<int>() > v[1].get<int>())
            return why = "'range' must be [low, high] integers", false;
        r.low = v[0].get<int>(), r.high = v[1].get<int>();
        if (!has_param) return why = "'range' without a {parameter} in 'play'", false;
    } else if (has_param) {
        return why = "'" + r.play + "' needs a 'range' for its parameter", false;
    }
    if (j.contains("hold")) {
        if (!j["hold"].is_boolean()) return why = "'hold' must be true or false", false;
        r.hold = j["hold"].get<bool>();
    }
    if (j.contains("final")) {
        if (!j["final"].is_boolean()) return why = "'final' must be true or false", false;
        r.is_final = j["final"].get<bool>();
    }
    return true;
}

// Despite the name this is a spherical interpolation, the same one globals() uses for the
// cross-fade.
Quat nlerp(Quat a, Quat b, float t) {
    return slerp(a, b, t);
}

}  // namespace

std::string ClipRule::clip_for(const AnimationController* a) const {
    std::string head, param, tail;
    if (!split_param(play, head, param, tail)) return play;
    int v = a ? a->get_int(param) : 0;
    // With "run_{run_numb}" and the range [0, 2], a value of 5 gives "run_2" and a value of -1
    // gives "run_0". Without a controller the value counts as 0.
    return head + std::to_string(std::clamp(v, low, high)) + tail;
}

std::vector<std::string> ClipRule::all_clips() const {
    std::string head, param, tail;
    if (!split_param(play, head, param, tail)) return {play};
    std::vector<std::string> out;
    for (int v = low; v <= high; ++v) out.push_back(head + std::to_string(v) + tail);
    return out;
}

// All three conditions must hold, and an empty one holds by itself, so a rule with none of them
// matches at all times and suits the end of the list. Without a controller bools read as false and
// integers as 0.
bool ClipRule::matches(const AnimationController* a) const {
    for (const std::string& b : when)
        if (!a || !a->get_bool(b)) return false;
    for (const auto& [name, value] : equals)
        if ((a ? a->get_int(name) : 0) != value) return false;
    if (any.empty()) return true;
    for (const std::string& b : any)
        if (a && a->get_bool(b)) return true;
    return false;
}

bool ClipTable::parse(const std::string& text, const std::string& file, std::string& error) {
    // The old rules go before the new text is read, so pointers handed out by find() are invalid
    // from here on. After an error the table holds just the rigs completed before it.
    rigs_.clear();
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = file + ": not valid JSON: " + e.what();
        return false;
    }
    if (!root.is_object()) return error = file + ": must be an object of rigs", false;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string where = file + ": '" + it.key() + "'";
        const Json& r = it.value();
        if (it.key().rfind("//", 0) == 0) continue;  // comments
        if (!r.is_object()) return error = where + ": must be an object", false;
        RigRules rules;
        if (r.contains("fade")) {
            // Zero is allowed and means no cross-fade; blend() treats it as already over.
            if (!r["fade"].is_number() || r["fade"].get<float>() < 0)
                return error = where + ": 'fade' must be a number of seconds", false;
            rules.fade = r["fade"].get<float>();
        }
        for (const char* list : {"states", "actions"}) {
            if (!r.contains(list)) continue;
            if (!r[list].is_array())
                return error = where + ": '" + list + "' must be a list of rules", false;
            int i = 0;
            for (const Json& j : r[list]) {
                ClipRule rule;
                std::string why;
                // The flag makes read_rule demand a trigger or a changing integer, which only
                // actions need.
                if (!read_rule(j, std::string(list) == "actions", rule, why)) {
                    error = where + " " + list + "[" + std::to_string(i) + "]: " + why;
                    return false;
                }
                (std::string(list) == "actions" ? rules.actions : rules.states).push_back(rule);
                ++i;
            }
        }
        for (auto k = r.begin(); k != r.end(); ++k)
            if (k.key() != "fade" && k.key() != "states" && k.key() != "actions")
                return error = where + ": unknown key '" + k.key() + "'", false;
        // A rig enters the table only after its fade, its rules and its keys have all passed.
        rigs_[it.key()] = std::move(rules);
    }
    return true;
}

bool ClipTable::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = path + ": cannot open the clip table", false;
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

const RigRules* ClipTable::find(const std::string& model, const std::string& rig) const {
    // The returned pointer leads into the map and lasts until the next parse.
    if (auto it = rigs_.find(model); it != rigs_.end()) return &it->second;
    if (auto it = rigs_.find(rig); it != rigs_.end()) return &it->second;
    return nullptr;
}

// The starting point for sampling: sample_clip overwrites only what a clip has channels for, so
// the other nodes keep these values.
std::vector<NodePose> rest_pose(const Model& m) {
    std::vector<NodePose> p(m.nodes.size());
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = {m.nodes[i].translation, m.nodes[i].rotation, m.nodes[i].scale};
    return p;
}

void sample_clip(const Clip& clip, float time, std::vector<NodePose>& pose) {
    for (const ClipChannel& ch : clip.channels) {
        // Channels for nodes outside the pose are skipped. Empty ones must be too, since keys - 1
        // would wrap around below.
        if (ch.node < 0 || ch.node >= static_cast<int>(pose.size()) || ch.times.empty()) continue;
        const size_t keys = ch.times.size();
        // Finds the keys around the time: k1 is the first key later than it, k0 the one before.
        // With keys at 0, 0.5 and 1 and a time of 0.6, k0 is 1, k1 is 2 and t is 0.2. Before the
        // first key or after the last, both indices meet on that key and its value is held.
        size_t k1 = std::upper_bound(ch.times.begin(), ch.times.end(), time) - ch.times.begin();
        size_t k0 = k1 == 0 ? 0 : k1 - 1;
        if (k1 >= keys) k1 = keys - 1;
        float t = 0;
        // Step channels leave t at 0 and so hold the earlier key until the next one is reached.
        if (k1 != k0 && !ch.step) {
            float span = ch.times[k1] - ch.times[k0];
            t = span > 0 ? std::clamp((time - ch.times[k0]) / span, 0.0f, 1.0f) : 0;
        }
        NodePose& p = pose[ch.node];
        // Rotation channels hold four floats per key, translation and scale channels three, hence
        // the different strides.
        if (ch.path == ClipChannel::Path::Rotation) {
            const float* a = &ch.values[k0 * 4];
            const float* b = &ch.values[k1 * 4];
            p.r = nlerp(Quat{a[0], a[1], a[2], a[3]}, Quat{b[0], b[1], b[2], b[3]}, t);
        } else {
            const float* a = &ch.values[k0 * 3];
            const float* b = &ch.values[k1 * 3];
            Vec3 v = lerp(Vec3{a[0], a[1], a[2]}, Vec3{b[0], b[1], b[2]}, t);
            (ch.path == ClipChannel::Path::Translation ? p.t : p.s) = v;
        }
    }
}

std::vector<Mat4> pose_locals(const std::vector<NodePose>& pose) {
    std::vector<Mat4> out;
    out.reserve(pose.size());
    for (const NodePose& p : pose) out.push_back(pose_matrix(p.t, p.r, p.s));
    return out;
}

void Animator::start(const Clip* clip, bool loop, bool hold) {
    // Asking again for the clip that already plays must not rewind it, as update() may request the
    // same state many times in a row.
    if (clip == current_.clip && !in_action_) return;
    // A figure's first clip is its pose from the first frame it is drawn: no fade out of the
    // rest pose (arms spread, hands open) it was modelled in.
    const bool first = !current_.clip && !previous_.clip;
    // Only one outgoing clip is kept: a change in the middle of a fade drops the older one and
    // fades from the current clip alone.
    previous_ = current_;
    current_ = {clip, 0, loop, hold};
    faded_ = first ? std::numeric_limits<float>::infinity() : 0;
}

float Animator::blend() const {
    // Guards the division when the fade is 0. With a fade of 0.15 s, 0.06 s after the change gives
    // 0.4.
    return fade_ > 0 ? std::clamp(faded_ / fade_, 0.0f, 1.0f) : 1.0f;
}

void Animator::update(const Model& model, const RigRules* rules, const AnimationController* anim,
                      float dt) {
    // The tracks point at clips of the old model, so a different model resets everything,
    // including the trigger counts and integer values already seen.
    if (model_ != &model) *this = Animator{}, model_ = &model;
    dt = std::max(dt, 0.0f);
    faded_ += dt;
    // The outgoing clip advances too, so that it keeps moving while it fades out.
    for (Track* t : {&current_, &previous_}) {
        if (!t->clip) continue;
        t->time += dt;
        // A looping clip of 1.2 s that reaches 1.25 s goes on at 0.05 s; one that holds or does
        // not loop stops exactly at its duration. The test for a positive duration keeps fmod from
        // dividing by zero.
        if (t->time > t->clip->duration)
            t->time = t->loop && !t->hold && t->clip->duration > 0
                          ? std::fmod(t->time, t->clip->duration)
                          : t->clip->duration;
    }
    // A figure without rules loops its "idle" clip if the model has one, and otherwise stays in
    // the rest pose.
    if (!rules) {
        if (!current_.clip) start(model.find_clip("idle"), true, false);
        return;
    }
    fade_ = rules->fade;
    const unsigned version = anim ? anim->version() : 0;
    // Skips the rule search while nothing it depends on has changed. A running one-shot must get
    // past this test, because its end comes from time passing and not from a new version.
    if (chosen_ && !in_action_ && rules == chosen_rules_ && anim == chosen_anim_ &&
        version == chosen_version_)
        return;
    chosen_ = true, chosen_rules_ = rules, chosen_anim_ = anim, chosen_version_ = version;

    const ClipRule* state = nullptr;
    const Clip* state_clip = nullptr;
    // The order of the list is the priority: the search ends at the first matching rule whose clip
    // the model has.
    for (const ClipRule& r : rules->states) {
        if (!r.matches(anim)) continue;
        if (const Clip* c = model.find_clip(r.clip_for(anim))) {
            state = &r, state_clip = c;
            break;
        }
    }
    // One-shots: a trigger fired since the last look (and recently enough to still be playing).
    const Clip* action = nullptr;
    if (anim)
        for (const ClipRule& r : rules->actions) {
            if (!r.changes.empty()) {
                // An integer parameter taking a new value (a weapon swap) starts it.
                const int now = anim->get_int(r.changes);
                // The first sight of an integer only records it, so a figure that appears with a
                // weapon already set does not play the swap.
                auto [it, first] = last_int_.try_emplace(r.changes, now);
                if (first || it->second == now) continue;
                // Recorded before the tests below, so a change that arrives under a final state or
                // beside another action is used up and not played later.
                it->second = now;
                if (action || (state && state->is_final) || !r.matches(anim)) continue;
                action = model.find_clip(r.clip_for(anim));
                continue;
            }
            int fired = anim->fired(r.trigger);
            // Starts at 0 for a new trigger, so firings from before this animator's first look
            // count as new. Several firings between two looks start one motion: going from 1 to 3
            // plays the clip once.
            int& seen = seen_[r.trigger];
            if (fired == seen) continue;
            seen = fired;
            if (action || (state && state->is_final) || !r.matches(anim)) continue;
            const Clip* c = model.find_clip(r.clip_for(anim));
            // A firing older than the clip is dropped: a 0.8 s motion triggered 2 s ago would
            // already be over.
            if (c && anim->since_trigger(r.trigger) <= c->duration) action = c;
        }
    // A final state such as a death ends a running one-shot at once, so that the state's clip is
    // started below.
    if (state && state->is_final) in_action_ = false;
    // A new action replaces one still running; it does not wait for it to end.
    if (action) {
        previous_ = current_;  // a new one-shot restarts even the same clip
        current_ = {action, 0, false, false};
        faded_ = 0;
        in_action_ = true;
        return;
    }
    if (in_action_) {
        // This end test works because the advance above stops a one-shot exactly at its duration.
        // Until then the state found above is ignored.
        if (current_.clip && current_.time < current_.clip->duration) return;
        // The one-shot is over: fade from its last pose into the state's clip, from its start.
        in_action_ = false;
        previous_ = current_;
        // With no matching state the clip is null, and the figure fades into the rest pose.
        current_ = {state_clip, 0, state && !state->hold, state && state->hold};
        faded_ = 0;
        return;
    }
    if (!state_clip) {
        // Fades to the rest pose once; with no clip playing there is nothing to leave.
        if (current_.clip) start(nullptr, true, false);
        return;
    }
    start(state_clip, !state->hold, state->hold);
}

std::vector<Mat4> Animator::globals(const Model& model) const {
    // Both poses start from the rest pose, so a node that just one of the two clips moves blends
    // to or from its rest position.
    std::vector<NodePose> pose = rest_pose(model);
    if (current_.clip) sample_clip(*current_.clip, current_.time, pose);
    float w = blend();
    // Once the fade is over the outgoing clip has no weight, and sampling it is skipped.
    if (w < 1) {
        std::vector<NodePose> before = rest_pose(model);
        if (previous_.clip) sample_clip(*previous_.clip, previous_.time, before);
        for (size_t i = 0; i < pose.size(); ++i) {
            // Blending is done on translation, scale and rotation apart, before matrices are
            // built, since mixing finished matrices would distort the rotations.
            pose[i].t = lerp(before[i].t, pose[i].t, w);
            pose[i].s = lerp(before[i].s, pose[i].s, w);
            pose[i].r = slerp(before[i].r, pose[i].r, w);
        }
    }
    return node_globals(model, pose_locals(pose));
}

// Replaces the contents of the output and changes nothing in the animator, so it can be called
// repeatedly between updates with the same result.
void Animator::pose(const Model& model, std::vector<Mat4>& skin) const {
    skin = skin_matrices(model, globals(model));
}

}  // namespace zd
