// One desktop session: the window, renderer, UI, touch layer, bindings and sound around an
// Engine. The loop of run_desktop and the screenshot tests both drive it:
//   handle_events() -> step(dt) [input -> engine.frame -> draw] -> present() / capture().
#pragma once

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "platform/audio/audio_recorder.h"
#include "platform/desktop/bindings.h"
#include "platform/desktop/clip_warmup.h"
#include "platform/desktop/quit_prompt.h"
#include "platform/desktop/rebind_panel.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/scene_collect.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/touch_layer.h"
#include "platform/desktop/ui_draw.h"
#include "platform/desktop/ui_layout.h"
#include "platform/desktop/window.h"
#include "platform/engine.h"
#include "platform/lang/captions.h"

namespace zd {

struct SessionConfig {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool hidden = false;
    bool audio = true;
    std::string bindings;      // a bindings file; empty: content/bindings.json
    std::string pictures_dir;  // the UI's pictures (NAME.png); empty: images are plain panels
    std::string record_audio;  // a WAV file to write what the mixer plays to; empty: none
    bool touch_controls_always = false;  // else they fade while untouched (TouchFade)
};

class DesktopSession {
  public:
    explicit DesktopSession(Engine& engine);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Opens the window and everything on it; false with the reason if no window or GL context.
    bool open(const SessionConfig& config, std::string& error);
    // Handles pending window events; false once the window was closed.
    bool handle_events();
    // One frame: the controls' state goes into the scene, the engine runs `dt` real seconds,
    // and the frame is drawn (not yet shown).
    void step(float dt);
    void present() { window_.swap(); }
    SDL_Window* sdl_window() const { return window_.sdl(); }
    Image capture();

    TouchLayer& touch() { return touch_; }
    const QuitPrompt& quit_prompt() const { return quit_prompt_; }
    const RebindPanel& rebind_panel() const { return rebind_; }
    // The opacity the run's on-screen controls are drawn with now (1: shown).
    float touch_controls_alpha() const { return touch_fade_.alpha(time_); }
    Bindings& bindings() { return *bindings_; }
    const UiLayout& layout() const { return layout_; }
    const gfx::FrameScene& frame_scene() const { return frame_; }
    int draw_calls() const { return renderer_.last_draw_calls(); }
    // The models the frames are drawn with (tests give a folder of their own).
    void use_models(std::shared_ptr<ModelLibrary> library) {
        models_ = library;
        collector_.use_models(std::move(library));
    }

  private:
    void on_scene(Scene& s);
    void forget_scene();
    void handle(const SDL_Event& e);
    void handle_key(const SDL_KeyboardEvent& k);
    void handle_mouse_button(const SDL_MouseButtonEvent& b);
    // While the quit question is shown it takes the input event; true when it did.
    bool handle_quit_prompt(const SDL_Event& e);
    // The bindings panel takes every event while shown; a change is saved and applied.
    bool handle_rebind(const SDL_Event& e);
    void apply_rebinding();
    // The bindings panel opened over a run being played pauses it as the pause button does,
    // and closing the panel resumes it (a pause the player made stays).
    void pause_for_rebind();
    void resume_after_rebind();
    void sync_pointer();
    void draw();
    void fade_touch_controls();
    Vec2 mouse_px(int x, int y) const;

    Engine& engine_;
    Window window_;
    gfx::Renderer renderer_;
    gfx::SceneCollector collector_;
    std::shared_ptr<ModelLibrary> models_ = std::make_shared<ModelLibrary>();
    gfx::FrameScene frame_;
    UiPainter painter_;
    SoundCaptions captions_;  // the sound captions option's texts
    UiLayout layout_;
    TouchLayer touch_;
    QuitPrompt quit_prompt_;
    RebindPanel rebind_;
    BindingConfig bindings_config_;   // what bindings_ was made from
    bool paused_for_rebind_ = false;  // the panel paused the run
    int resume_frames_ = 0;   // frames left to wait for that pause to show before undoing it
    Scene* scene_ = nullptr;  // the scene the bindings are resolved in
    TouchFade touch_fade_;
    std::unordered_set<const SceneObject*> fading_controls_;
    std::unique_ptr<Bindings> bindings_;
    AudioDevice audio_;
    bool imgui_ = false, imgui_gl_ = false;
    bool locked_ = false;
    bool app_locked_seen_ = false;
    bool app_visible_seen_ = true;
    bool mouse_finger_ = false;
    float time_ = 0;
    std::function<void(Scene&)> previous_on_scene_;
    std::function<float(const std::string&)> previous_clip_seconds_;
    std::unique_ptr<Mixer> silent_lengths_;  // clip lengths when there is no sound device
    Mixer* paced_ = nullptr;  // recording with no device: this mixer runs at the frames' pace
    AudioRecorder recorder_;
    std::map<int, SDL_GameController*> pads_;
    std::set<std::string> reported_;      // scenes whose missing controls were already named
    std::unique_ptr<ClipWarmup> warmup_;  // after the mixers: stops before they go
    float next_warmup_scan_ = 0;
    bool trigger_held_[2] = {false, false};
};

}  // namespace zd
