#include "platform/web/web_session.h"

#include <backends/imgui_impl_opengl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/scene_clips.h"
#include "platform/desktop/layout_editor_view.h"
#include "platform/game_files.h"
#include "platform/log.h"
#include "platform/prefs/progress_file.h"
#include "platform/web/web_js.h"

namespace zd {

namespace {

constexpr const char* kCanvas = "#canvas";
// Phones have 3 device pixels per CSS pixel; past this the fill cost buys little.
constexpr double kMaxPixelRatio = 2.0;
constexpr double kMaxDrawingSide = 2400;
// Where a file the player picks is put for the game to read.
constexpr const char* kPickedFolder = "/picked";
}  // namespace

WebSession::WebSession(Engine& engine) : engine_(engine) {
    collector_.use_models(models_);
}

WebSession::~WebSession() {
    engine_.app.hand_over_file = nullptr;
    engine_.app.pick_file = nullptr;
    engine_.on_scene_loaded = previous_on_scene_;
    engine_.audio.clip_seconds = previous_clip_seconds_;
    if (engine_.audio.backend() == audio_.mixer()) engine_.audio.set_backend(nullptr);
    painter_.release_pictures();
    if (imgui_gl_) ImGui_ImplOpenGL3_Shutdown();
    if (imgui_) ImGui::DestroyContext();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebSession::open(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
        error = "this browser cannot give the page a WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    fit_canvas();
    if (!renderer_.init(error)) return false;
    std::string caption_error;
    if (!captions_.load_file(engine_.language.folder() + "/lang/captions.json", caption_error))
        report_error(caption_error + "; the sound captions option shows nothing");

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::string warning;
    painter_.load_font(warning);
    if (!warning.empty()) report_error(warning);
    painter_.set_picture_folder(find_content_dir().dir + "/pictures");
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
        error = "the UI renderer could not start on this browser's WebGL 2";
        return false;
    }
    imgui_gl_ = true;

    bindings_ = std::make_unique<Bindings>(default_bindings());
    bindings_->set_latch(&engine_.input);
    touch_.set_latch(&engine_.input);
    // The layout editor's changes go to the options (and so to the page's storage) at once.
    touch_.on_layout_changed = [this](const ControlLayout& l) {
        PlayerOptions v = engine_.options.values();
        v.control_layout = l;
        std::string why;
        if (!engine_.options.set(v, why)) report_error(why + "; the new layout lasts this visit");
    };

    // Sound: the mixer on Web Audio, or silence. Clip lengths are real either way.
    previous_clip_seconds_ = engine_.audio.clip_seconds;
    std::string why;
    Mixer* lengths = nullptr;
    if (audio_.open(why)) {
        engine_.audio.set_backend(audio_.mixer());
        lengths = audio_.mixer();
    } else {
        report_error("no sound (" + why + "); the game runs silent");
        silent_lengths_ = std::make_unique<Mixer>();
        lengths = silent_lengths_.get();
    }
    engine_.audio.clip_seconds = [lengths](const std::string& n) {
        return lengths->clip_seconds(n);
    };

    // The player's files are not the page's: a progress file written for the player is a
    // download, and the one to read is the file the player picks (no more of it than a progress
    // file may hold, and a byte to tell that it is bigger).
    engine_.app.hand_over_file = [](const std::string& path) {
        return zd_js_download(path.c_str()) != 0;
    };
    engine_.app.pick_file = [] {
        zd_js_pick_file(kPickedFolder, static_cast<int>(kMaxProgressFileBytes + 1));
    };

    previous_on_scene_ = engine_.on_scene_loaded;
    engine_.on_scene_loaded = [this](Scene& s) {
        if (previous_on_scene_) previous_on_scene_(s);
        on_scene(s);
    };
    if (Scene* s = engine_.scene()) on_scene(*s);
    return true;
}

void WebSession::on_scene(Scene& s) {
    touch_.cancel_all(false);
    layout_ = UiLayout{};
    touch_.set_layout(&layout_);
    collector_ = gfx::SceneCollector{};
    collector_.use_models(models_);  // loaded models outlive scenes
    bindings_->resolve(s);
    const std::vector<const SceneObject*> controls = bindings_->control_objects();
    fading_controls_ = {controls.begin(), controls.end()};
    touch_fade_.touched(time_);  // a new scene shows its controls first
    prompted_ = nullptr;
    for (auto& n : clip_names_in(s))
        if (warm_seen_.insert(n).second) warm_queue_.push_back(n);
    next_warm_scan_ = time_ + 2;
}

void WebSession::forget_scene() {
    fading_controls_.clear();
    frame_ = gfx::FrameScene{};
    touch_.cancel_all(false);
    layout_ = UiLayout{};
    bindings_->forget();
}

// Picks the drawing size from the canvas's CSS size. 390x844 at device ratio 3 is held to 2 and
// gives 780x1688. 1920x1080 at ratio 2 would be 3840 wide, so the ratio falls to 1.25 and gives
// 2400x1350. The second side check can only lower the ratio, so the first limit still holds.
void WebSession::fit_canvas() {
    double css_w = 0, css_h = 0;
    zd_js_canvas_css_size(&css_w, &css_h);
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    if (css_w * ratio > kMaxDrawingSide) ratio = kMaxDrawingSide / css_w;
    if (css_h * ratio > kMaxDrawingSide) ratio = kMaxDrawingSide / css_h;
    int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
    int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
    // Setting a canvas's size clears it even when the size is the same, so this is done only on a
    // change.
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        width_ = w, height_ = h;
    }
    // A canvas without width, such as one not laid out, would divide by zero.
    px_per_css_ = css_w > 0 ? static_cast<float>(w / css_w) : 1.0f;
}

// Page events come in CSS pixels, while layout and touches use drawing pixels: at 1.25, x = 100
// becomes 125.
Vec2 WebSession::css_to_px(double x, double y) const {
    return {static_cast<float>(x) * px_per_css_, static_cast<float>(y) * px_per_css_};
}

void WebSession::step(float dt) {
    fit_canvas();
    // The browser freed the pointer (Esc, or another window): the game hears Esc, as on desktop.
    if (escape_pending_) {
        escape_pending_ = false;
        engine_.input.press("escape");
        bindings_->key("escape", true);
        bindings_->key("escape", false);
        engine_.input.release("escape");
    }
    char picked[1024];
    if (zd_js_take_picked_file(picked, sizeof picked)) engine_.app.file_picked(picked);
    touch_.apply();
    bindings_->stick_look = engine_.options.values().stick_look;
    bindings_->apply(dt, [this](const Component* c) { return touch_.owns(c); });
    engine_.frame(dt);
    time_ += dt;
    warm_clips();
    sync_pointer();
    text_entry();
    draw();
}

void WebSession::warm_clips() {
    // One clip a frame: synthesising a long one the first time it plays would stall that frame.
    if (time_ >= next_warm_scan_ && engine_.scene()) {
        for (auto& n : clip_names_in(*engine_.scene()))
            if (warm_seen_.insert(n).second) warm_queue_.push_back(n);
        next_warm_scan_ = time_ + 2;
    }
    if (warm_queue_.empty()) return;
    Mixer* m = audio_.mixer() ? audio_.mixer() : silent_lengths_.get();
    // The length is thrown away; the call is made so that the mixer prepares the clip.
    if (m) m->clip_seconds(warm_queue_.front());
    warm_queue_.pop_front();
}

void WebSession::draw() {
    const int w = width_, h = height_;
    if (w <= 0 || h <= 0) return;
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
    if (Mixer* m = audio_.mixer()) m->update(engine_.audio, frame_.eye, frame_.rotation);
    renderer_.draw(frame_, engine_.render, w, h, time_);

    touch_.set_controls(options.control_layout);
    // Whether the controls stay shown follows the options as the player changes them.
    touch_fade_.always = options.touch_controls_always.value_or(false);
    if (Scene* s = engine_.scene()) {
        const ControlLayout controls = touch_.shown_controls();
        layout_ = layout_ui(*s, static_cast<float>(w), static_cast<float>(h), &frame_.view_proj,
                            &controls);
    }
    touch_.set_layout(&layout_);
    touch_.set_editing(shows_layout_editor(layout_));
    // While the editor is open the controls never fade: they are what is being arranged.
    if (touch_.editing()) touch_fade_.touched(time_);
    fade_touch_controls();

    // The panels' models (the outfit shown in the menu), each into its own picture first.
    const NodePictures previews = draw_previews(renderer_, frame_, layout_, w, h);
    previews_drawn_ = static_cast<int>(previews.size());

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // A headless browser can report frames of no length; ImGui needs time to pass.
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
    captions_drawn_.clear();
    if (options.captions) {
        captions_drawn_ = captions_.shown(engine_.clock.time_since_start());
        painter_.draw_captions(captions_drawn_, dl, static_cast<float>(w), static_cast<float>(h));
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void WebSession::fade_touch_controls() {
    touch_fade_.follow(touch_.touch_events(), time_);
    touch_fade_.apply(layout_, fading_controls_, time_);
}

void WebSession::text_entry() {
    // A phone shows no keyboard for a canvas: a field tapped with a finger asks with the browser's
    // prompt, then ends its edit as Enter would.
    UiInputField* f = touch_.focused_field();
    if (!f) {
        prompted_ = nullptr;
        return;
    }
    // prompted_ keeps one field from asking again while it stays focused. Once a mouse has been
    // used, typing is left to the key events.
    if (!touch_user_ || mouse_user_ || f == prompted_) return;
    prompted_ = f;
    char buf[512] = "";
    if (!zd_js_prompt(f->placeholder.c_str(), f->text.c_str(), buf, sizeof buf)) {
        touch_.clear_focus();
        return;
    }
    f->text = buf;
    // Handlers and text are copied first, because a handler may change or destroy the field; f is
    // not touched once they run.
    auto handlers = f->on_end_edit;
    std::string text = f->text;
    touch_.clear_focus();
    for (auto& h : handlers) h(text);
}

void WebSession::describe(nlohmann::json& out) const {
    out["language"] = engine_.language.code();
    out["options"] = nlohmann::json::parse(OptionsFile::to_json(engine_.options.values()));
    out["canvas"] = {{"width", width_}, {"height", height_}, {"px_per_css", px_per_css_}};
    out["eye"] = {frame_.eye.x, frame_.eye.y, frame_.eye.z};
    const Vec3 ahead = frame_.rotation * Vec3{0, 0, 1};
    out["view"] = {{"forward", {ahead.x, ahead.y, ahead.z}}, {"fov", frame_.fov}};
    out["fingers"] = touch_.finger_count();
    out["pointer_locked"] = locked_;
    out["pointer_wanted"] = want_lock_;  // asked of the browser (which may wait for a click)
    out["hidden"] = hidden_;
    out["audio"] = audio_.state();
    out["draw_calls"] = renderer_.last_draw_calls();
    out["instances"] = frame_.instance_count();
    out["previews"] = previews_drawn_;
    nlohmann::json captions = nlohmann::json::array();
    for (const std::string& c : captions_drawn_)
        captions.push_back({{"text", c}, {"shown", engine_.language.shown(c)}});
    out["captions"] = std::move(captions);
    out["editing_layout"] = touch_.editing();
    nlohmann::json ui = nlohmann::json::array();
    for (const UiNode& n : layout_.nodes) {
        const SceneObject* o = n.object;
        if (!o) continue;
        nlohmann::json e;
        e["name"] = o->name;
        std::string kind = "rect";
        if (o->get<VirtualJoystick>())
            kind = "joystick";
        else if (o->get<UiButton>())
            kind = "button";
        else if (const UiSlider* sl = o->get<UiSlider>()) {
            kind = "slider";
            e["value"] = sl->value();
        } else if (o->get<UiInputField>())
            kind = "field";
        else if (o->get<TouchArea>())
            kind = "area";
        else if (const UiText* t = o->get<UiText>()) {
            kind = "text";
            e["text"] = t->text;
            e["shown"] = engine_.language.shown(t->text);
        } else if (o->get<UiImage>())
            kind = "image";
        e["kind"] = kind;
        const float k = px_per_css_ > 0 ? 1.0f / px_per_css_ : 1.0f;
        e["box"] = {n.box.x * k, n.box.y * k, n.box.w * k, n.box.h * k};
        e["alpha"] = n.alpha;
        ui.push_back(std::move(e));
    }
    out["ui"] = std::move(ui);
}

}  // namespace zd
