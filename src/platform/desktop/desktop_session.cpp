#include "platform/desktop/desktop_session.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/desktop/layout_editor_view.h"
#include "platform/desktop/rebinding.h"
#include "platform/log.h"

namespace zd {

DesktopSession::DesktopSession(Engine& engine) : engine_(engine) {
    collector_.use_models(models_);
}

DesktopSession::~DesktopSession() {
    painter_.release_pictures();
    warmup_.reset();
    recorder_.close();
    if (paced_ && engine_.audio.backend() == paced_) engine_.audio.set_backend(nullptr);
    engine_.on_scene_loaded = previous_on_scene_;
    engine_.audio.clip_seconds = previous_clip_seconds_;
    if (engine_.audio.backend() == audio_.mixer()) engine_.audio.set_backend(nullptr);
    audio_.close();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (imgui_gl_) ImGui_ImplOpenGL3_Shutdown();
    if (imgui_) ImGui::DestroyContext();
}

bool DesktopSession::open(const SessionConfig& config, std::string& error) {
    if (!window_.open("ZDays", config.width, config.height, config.fullscreen, config.hidden,
                      error))
        return false;
    if (!renderer_.init(error)) return false;
    {
        std::string caption_error;
        if (!captions_.load_file(engine_.language.folder() + "/lang/captions.json", caption_error))
            report_error(caption_error + "; the sound captions option shows nothing");
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::string warning;
    painter_.load_font(warning);
    painter_.set_picture_folder(config.pictures_dir);
    if (!warning.empty()) report_error(warning);
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        error = "the UI renderer could not start on this OpenGL driver";
        return false;
    }
    imgui_gl_ = true;

    // The file given on the command line, else the player's own (rebound) copy, else the game's.
    BindingConfig bc;
    std::string bindings_note;
    if (!startup_bindings(config.bindings, bc, error, bindings_note)) return false;
    if (!bindings_note.empty()) report_error(bindings_note);
    bindings_config_ = bc;
    bindings_ = std::make_unique<Bindings>(std::move(bc));
    bindings_->set_latch(&engine_.input);
    touch_.set_latch(&engine_.input);
    touch_fade_.always = config.touch_controls_always;
    // The layout editor's changes go to the options file at once.
    touch_.on_layout_changed = [this](const ControlLayout& l) {
        PlayerOptions v = engine_.options.values();
        v.control_layout = l;
        std::string why;
        if (!engine_.options.set(v, why)) report_error(why + "; the new layout lasts this launch");
    };

    // Sound: the mixer on the device, or silence. Clip lengths are real either way.
    previous_clip_seconds_ = engine_.audio.clip_seconds;
    std::string why;
    Mixer* lengths = nullptr;
    if (config.audio && audio_.open(why)) {
        engine_.audio.set_backend(audio_.mixer());
        lengths = audio_.mixer();
    } else {
        if (config.audio)
            report_error("no sound device (" + why + "); the game runs silent" +
                         (config.record_audio.empty() ? "" : ", still recorded to the file"));
        silent_lengths_ = std::make_unique<Mixer>();
        lengths = silent_lengths_.get();
    }
    if (!config.record_audio.empty()) {
        if (!audio_.mixer()) {  // no device: the silent mixer plays, at the game's pace
            paced_ = lengths;
            engine_.audio.set_backend(paced_);
        }
        if (!recorder_.open(config.record_audio, *lengths, error)) return false;
    }
    engine_.audio.clip_seconds = [lengths](const std::string& n) {
        return lengths->clip_seconds(n);
    };
    warmup_ = std::make_unique<ClipWarmup>(*lengths);

    previous_on_scene_ = engine_.on_scene_loaded;
    engine_.on_scene_loaded = [this](Scene& s) {
        if (previous_on_scene_) previous_on_scene_(s);
        on_scene(s);
    };
    if (Scene* s = engine_.scene()) on_scene(*s);
    return true;
}

void DesktopSession::on_scene(Scene& s) {
    // The old scene's objects are gone: forget them without touching them.
    touch_.cancel_all(false);
    layout_ = UiLayout{};
    touch_.set_layout(&layout_);
    collector_ = gfx::SceneCollector{};
    collector_.use_models(models_);  // loaded models outlive scenes
    if (warmup_) warmup_->add(clip_names_in(s));
    next_warmup_scan_ = time_ + 2;
    scene_ = &s;
    paused_for_rebind_ = false;
    resume_frames_ = 0;
    std::vector<std::string> missing = bindings_->resolve(s);
    std::vector<const SceneObject*> controls = bindings_->control_objects();
    fading_controls_ = {controls.begin(), controls.end()};
    touch_fade_.touched(time_);  // a new scene shows its controls first
    if (!missing.empty() && bindings_->any_resolved() && reported_.insert(s.name()).second) {
        std::string list;
        for (auto& m : missing) list += (list.empty() ? "" : ", ") + m;
        std::fprintf(stderr,
                     "zdays: scene '%s' lacks these bound controls (their keys do nothing): %s\n",
                     s.name().c_str(), list.c_str());
    }
}

void DesktopSession::forget_scene() {
    // The scene failed to load and the old one is gone: drop every reference into it.
    fading_controls_.clear();
    frame_ = gfx::FrameScene{};
    touch_.cancel_all(false);
    layout_ = UiLayout{};
    scene_ = nullptr;
    bindings_->forget();
}

void DesktopSession::step(float dt) {
    resume_after_rebind();
    touch_.apply();
    bindings_->stick_look = engine_.options.values().stick_look;
    bindings_->apply(dt, [this](const Component* c) { return touch_.owns(c); });
    engine_.frame(dt);
    time_ += dt;
    // Objects made during play (guns, zombies) bring clips of their own.
    if (warmup_ && time_ >= next_warmup_scan_ && engine_.scene()) {
        warmup_->add(clip_names_in(*engine_.scene()));
        next_warmup_scan_ = time_ + 2;
    }
    sync_pointer();
    draw();
    if (paced_) paced_->render(dt);
}

void DesktopSession::draw() {
    int w = 0, h = 0;
    window_.drawable_size(w, h);
    if (w <= 0 || h <= 0) {
        // Nothing shown (a minimised window): no layout either, whose objects may be freed by
        // the frames run meanwhile.
        layout_ = UiLayout{};
        return;
    }
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // The accessibility options: a much smaller shake, much fainter flashes.
    const PlayerOptions& options = engine_.options.values();
    collector_.shake_scale = options.reduce_shake ? PlayerOptions::kReducedShake : 1.0f;
    if (Scene* s = engine_.scene())
        collector_.collect(*s, engine_.clock.delta_time(), aspect, frame_,
                           engine_.clock.fixed_alpha() * Clock::kFixedStep);
    else
        forget_scene();
    if (options.reduce_flashes) frame_.hit_flash *= PlayerOptions::kReducedFlash;
    if (Mixer* m = audio_.mixer() ? audio_.mixer() : paced_)
        m->update(engine_.audio, frame_.eye, frame_.rotation);
    renderer_.draw(frame_, engine_.render, w, h, time_);

    touch_.set_controls(options.control_layout);
    // Whether the controls stay shown follows the options as the player changes them.
    if (options.touch_controls_always) touch_fade_.always = *options.touch_controls_always;
    if (Scene* s = engine_.scene()) {
        const ControlLayout controls = touch_.shown_controls();
        layout_ = layout_ui(*s, static_cast<float>(w), static_cast<float>(h), &frame_.view_proj,
                            &controls, &collector_.parts(), &collector_.ui_walk());
    }
    touch_.set_layout(&layout_);
    touch_.set_editing(shows_layout_editor(layout_));
    // While the editor is open the controls never fade: they are what is being arranged.
    if (touch_.editing()) touch_fade_.touched(time_);
    fade_touch_controls();

    // The panels' models, each into its own picture before the UI is drawn, so that a panel
    // opened over them covers them like any other element.
    const NodePictures previews = draw_previews(renderer_, frame_, layout_, w, h);

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = std::max(engine_.clock.unscaled_delta_time(), 1e-4f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    painter_.draw_overlays(frame_, dl, static_cast<float>(w), static_cast<float>(h));
    if (touch_.editing()) draw_layout_grid(layout_, dl);
    painter_.draw(layout_, dl, touch_.focused_field(), time_, &frame_, &previews);
    if (touch_.editing()) draw_layout_outlines(layout_, touch_.editor(), dl);
    {
        const CaptionListener listener =
            view_listener(frame_, static_cast<float>(w), static_cast<float>(h));
        captions_.update(engine_.audio.plays(), &listener);
    }
    if (options.captions)
        painter_.draw_captions(captions_.shown(engine_.clock.time_since_start()), dl,
                               static_cast<float>(w), static_cast<float>(h));
    quit_prompt_.draw(*ImGui::GetForegroundDrawList(), painter_.font(), static_cast<float>(w),
                      static_cast<float>(h));
    rebind_.draw(*ImGui::GetForegroundDrawList(), painter_.font(), static_cast<float>(w),
                 static_cast<float>(h));
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DesktopSession::fade_touch_controls() {
    touch_fade_.follow(touch_.touch_events(), time_);
    touch_fade_.apply(layout_, fading_controls_, time_);
}

Image DesktopSession::capture() {
    int w = 0, h = 0;
    window_.drawable_size(w, h);
    return read_framebuffer(w, h);
}

}  // namespace zd
