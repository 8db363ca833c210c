// One browser session: the WebGL 2 canvas, the desktop's GLES 3 renderer and UI drawing, the touch
// layer, the bindings and the sound around an Engine. The page's main loop drives it:
//   (html5 events arrive between frames) -> step(dt) [input -> engine.frame -> draw].
//
// Input: html5 touch events feed the touch layer with true multi-touch (move, look and fire at
// once); keys and the mouse feed the bindings, the mouse with pointer lock once the game hides the
// pointer or the look area is clicked. While the page is hidden the fingers and keys are let go,
// the pointer is released and the sound is suspended.
#pragma once

#include <deque>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/desktop/bindings.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/scene_collect.h"
#include "platform/desktop/touch_layer.h"
#include "platform/desktop/ui_draw.h"
#include "platform/desktop/ui_layout.h"
#include "platform/engine.h"
#include "platform/lang/captions.h"
#include "platform/web/web_audio.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;

namespace zd {

class WebSession {
  public:
    explicit WebSession(Engine& engine);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Opens the WebGL 2 context on the page's canvas and everything on it; false with the reason.
    bool open(std::string& error);
    // One frame: the controls' state goes into the scene, the engine runs `dt` real seconds, and
    // the frame is drawn (the browser shows it when the frame's callback returns).
    void step(float dt);

    // What the page's tests read: the scene, the camera, the UI on screen (boxes in CSS pixels,
    // the opacity drawn, texts as the game wrote them and as shown), the language and the
    // options, the fingers down, the pointer, the sound, the panels' models and the sound
    // captions drawn, and whether the control layout editor is open.
    void describe(nlohmann::json& out) const;

    // Events (public for the html5 callbacks).
    bool on_touch(int type, const EmscriptenTouchEvent& e);
    bool on_mouse(int type, const EmscriptenMouseEvent& e);
    bool on_key(int type, const EmscriptenKeyboardEvent& e);
    void on_pointer_lock(bool active);
    void on_hidden(bool hidden);
    void on_blur();

  private:
    void on_scene(Scene& s);
    void forget_scene();
    void fit_canvas();
    void sync_pointer();
    void want_lock(bool lock);
    void text_entry();
    void warm_clips();
    void draw();
    void fade_touch_controls();
    Vec2 css_to_px(double x, double y) const;

    Engine& engine_;
    int context_ = 0;
    int width_ = 0, height_ = 0;  // drawing buffer pixels
    float px_per_css_ = 1;
    gfx::Renderer renderer_;
    gfx::SceneCollector collector_;
    // Loaded once for the page: a new scene's collector keeps the models already read.
    std::shared_ptr<ModelLibrary> models_ = std::make_shared<ModelLibrary>();
    gfx::FrameScene frame_;
    UiPainter painter_;
    SoundCaptions captions_;  // the sound captions option's texts
    UiLayout layout_;
    TouchLayer touch_;
    TouchFade touch_fade_;  // the on-screen controls fade while untouched, unless kept shown
    std::unordered_set<const SceneObject*> fading_controls_;
    std::unique_ptr<Bindings> bindings_;
    WebAudio audio_;
    std::unique_ptr<Mixer> silent_lengths_;
    bool imgui_ = false, imgui_gl_ = false;
    bool want_lock_ = false, locked_ = false;
    bool app_locked_seen_ = false, app_visible_seen_ = true;
    bool mouse_finger_ = false, mouse_user_ = false, touch_user_ = false;
    bool hidden_ = false;
    bool escape_pending_ = false;
    const UiInputField* prompted_ = nullptr;
    float time_ = 0;
    int previews_drawn_ = 0;  // the panels' models drawn into pictures in the last frame
    std::vector<std::string> captions_drawn_;  // the sound captions drawn in the last frame
    std::function<void(Scene&)> previous_on_scene_;
    std::function<float(const std::string&)> previous_clip_seconds_;
    std::deque<std::string> warm_queue_;  // clips to synthesise ahead of their first play
    std::set<std::string> warm_seen_;
    float next_warm_scan_ = 0;
};

}  // namespace zd
