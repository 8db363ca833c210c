// The engine: one game's worth of services and the frame loop.
//
// Frame order: input (the frontend fills it before calling frame) -> fixed physics steps
// (0.02 s of scaled time each, with contact hooks) -> late creation hooks due -> sounds that play
// on awake start -> frame hooks -> delayed destructions due -> scene change requested this frame ->
// render (the frontend).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app_services.h"
#include "platform/audio/audio.h"
#include "platform/clock.h"
#include "platform/input/input.h"
#include "platform/lang/catalogue.h"
#include "platform/log.h"
#include "platform/options/options_file.h"
#include "platform/prefs/preference_store.h"
#include "platform/random.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"

namespace zd {

// Builds a scene's objects; returns false (after report_error) if it cannot.
using SceneBuilder = std::function<bool(Scene&)>;

class Engine {
  public:
    explicit Engine(std::unique_ptr<PreferenceStore> prefs = nullptr, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock clock;
    Random random;
    DiagnosticLog log;
    AudioSystem audio;
    InputState input;
    RenderSettings render;
    AppServices app;
    Language language;    // what the frontends draw for the game's texts
    OptionsFile options;  // the player's options (in memory unless opened on a file)
    PreferenceStore& prefs() { return *prefs_; }
    void set_prefs(std::unique_ptr<PreferenceStore> p);

    // Scenes by name.
    void register_scene(const std::string& name, SceneBuilder builder);
    bool has_scene(const std::string& name) const { return builders_.count(name) > 0; }
    std::vector<std::string> scene_list() const;
    // Replaces the current scene at once (used at start-up and by tests); false if unknown.
    bool load_scene_now(const std::string& name);
    // Starts an empty scene that a test fills in code; call scene().flush_creations() after.
    Scene& start_empty_scene(const std::string& name);
    // A scene change requested by the game takes effect after the current frame.
    void request_scene(const std::string& name) { requested_scene_ = name; }
    const std::string& requested_scene() const { return requested_scene_; }
    Scene* scene() { return scene_.get(); }

    // Runs one frame of `unscaled_dt` real seconds.
    void frame(float unscaled_dt);
    int max_physics_steps_per_frame = 8;
    // Run at the start of every frame, where input events are handled (the bot and the test aids
    // act here, as a player's touches would). Before them the physics world is brought up to
    // date with the scene, whether or not a hook looks at it: a bot that looks and the replay of
    // its inputs, which does not, then change Bullet's world in the same order and play the same.
    std::vector<std::function<void()>> input_hooks;
    // Called after a scene change has taken effect.
    std::function<void(Scene&)> on_scene_loaded;

  private:
    std::unique_ptr<PreferenceStore> prefs_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::string requested_scene_;
    Engine* previous_ = nullptr;
};

// The engine of the running game. Behaviours reach their services through it.
Engine& engine();
bool has_engine();

}  // namespace zd
