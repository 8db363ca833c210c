/*
 * Runs a game's frames and owns its current scene, which a builder registered by name fills. The
 * newest engine is reached through one global pointer, and each engine puts back the one before it
 * when it ends. A frame goes from the input hooks through physics to the scene's own steps, and
 * only then acts on a requested scene change, so a request made in a hook does not free the scene
 * still being stepped.
 */
#include "platform/engine.h"

#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_steps.h"

namespace zd {

namespace {
Engine* g_engine = nullptr;
}

// Needs a living engine: the pointer is dereferenced unchecked, so code that may run without one
// asks has_engine() first.
Engine& engine() {
    return *g_engine;
}
bool has_engine() {
    return g_engine != nullptr;
}

Engine::Engine(std::unique_ptr<PreferenceStore> prefs, uint64_t seed)
    : random(seed), prefs_(prefs ? std::move(prefs) : make_memory_store()), previous_(g_engine) {
    g_engine = this;
}

Engine::~Engine() {
    // Behaviours may still reach the engine while their scene unloads.
    scene_.reset();
    g_engine = previous_;
}

void Engine::set_prefs(std::unique_ptr<PreferenceStore> p) {
    if (p) prefs_ = std::move(p);
}

void Engine::register_scene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

std::vector<std::string> Engine::scene_list() const {
    std::vector<std::string> out;
    for (auto& [name, b] : builders_) out.push_back(name);
    return out;
}

Scene& Engine::start_empty_scene(const std::string& name) {
    // Unlike load_scene_now, the old scene is freed before the new one is made, so scene() is null
    // in between.
    input.drop_held_releases();
    scene_.reset();
    scene_ = std::make_unique<Scene>(name);
    return *scene_;
}

bool Engine::load_scene_now(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        report_error("no scene named '" + name + "'");
        return false;
    }
    SceneBuilder builder = it->second;  // a builder may register scenes
    // Build beside the current scene, so that a scene that fails to build leaves the game where
    // it was.
    auto next = std::make_unique<Scene>(name);
    if (!builder(*next)) return false;
    input.drop_held_releases();  // their controls go with the old scene
    scene_ = std::move(next);
    scene_->flush_creations();
    if (on_scene_loaded) on_scene_loaded(*scene_);
    return true;
}

void Engine::frame(float unscaled_dt) {
    clock.begin_frame(unscaled_dt);
    if (!scene_) return;
    if (!input_hooks.empty()) scene_->physics().catch_up();
    for (auto& hook : input_hooks) hook();
    if (!scene_) return;
    // Taken only after the input hooks, since a hook may load another scene and free the one
    // current before.
    Scene& s = *scene_;

    int steps = clock.take_fixed_steps(max_physics_steps_per_frame);
    clock.set_in_fixed_step(true);
    for (int i = 0; i < steps; ++i) s.physics().step(Clock::kFixedStep);
    clock.set_in_fixed_step(false);

    SceneSteps::run_late_creations(s);
    audio.start_awaiting_sources();
    SceneSteps::run_frame_hooks(s);
    SceneSteps::run_due_destructions(s, clock.time_since_start());
    SceneSteps::free_destroyed(s);
    input.end_frame();

    if (!requested_scene_.empty()) {
        std::string next = std::move(requested_scene_);
        // Cleared before loading, so a failed change is not retried each frame and a request made
        // during the load is kept for the next frame.
        requested_scene_.clear();
        std::string here = s.name();
        if (!load_scene_now(next)) report_error("staying in scene '" + here + "'");
    }
}

}  // namespace zd
