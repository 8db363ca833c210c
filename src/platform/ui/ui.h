// The retained UI model: what the behaviours set on the HUD and the menus. The desktop frontend
// draws it with Dear ImGui; the headless runtime only keeps it, so tests read what the game shows.
//
// Every UI object carries a UiRect that places it on a 1280 x 720 reference canvas, anchored to a
// point of its parent's rectangle (or of the screen), so layouts follow any window shape.
// An element is shown while its scene object is active in the hierarchy.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace zd {

struct RectLayout {
    Vec2 anchor{0.5f, 0.5f};  // point of the parent rectangle, 0..1 from the top-left
    Vec2 pivot{0.5f, 0.5f};   // point of this rectangle placed on the anchor
    Vec2 offset;              // reference pixels, +y down
    Vec2 size{100, 30};       // reference pixels
};

class UiRect : public Component {
  public:
    RectLayout rect;
    int order = 0;  // drawing order among siblings
    // A canvas root: lays its children out over the whole screen.
    bool screen = false;
    // A world-space UI (a zombie's floating health bar) is drawn at its object's position.
    bool world_space = false;
    // A layer of on-screen controls: each child is a control the player may move, resize, fade
    // and mirror (the options' control layout, set in the layout editor).
    bool touch_controls = false;
    // A control of such a layer that stays where it is when the player mirrors the layout (the
    // pause button and the weapon slots along the top, whose order must not turn round).
    bool mirror = true;
};

// While its object is active, the frontend's touches move and resize the on-screen controls
// (the children of the `touch_controls` layers) instead of pressing them: drag one to move it, a
// corner handle or a pinch to resize it. Every other element (the editor's own panel) takes
// touches as usual. Each change is saved in the options' control layout.
class UiLayoutEditor : public Component {};

enum class TextAlign { Left, Center, Right };

class UiText : public Component {
  public:
    std::string text;
    Color color;                      // its alpha is the opacity; values above 1 draw fully opaque
    std::optional<Color> safe_color;  // drawn instead under the colour-blind-safe palette
    float font_size = 24;
    TextAlign align = TextAlign::Center;
    // A picture drawn just before the text (its first line), as tall as the letters and aligned
    // with them as one; none while the text is empty ("" for none).
    std::string icon;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class UiImage : public Component {
  public:
    float fill_amount = 1;  // 0..1 of the image drawn, along fill_method
    Color color;
    std::optional<Color> safe_color;  // drawn instead under the colour-blind-safe palette
    std::string picture;  // the name of a picture the frontend draws ("" draws a plain panel)
    FillMethod fill_method = FillMethod::None;
    bool round = false;  // drawn as a disc (joystick bases and knobs, round buttons)
};

// A button. `on_click` runs on a completed click (press and release over the button);
// `on_press` and `on_release` run when a finger or the mouse goes down on it and comes up again,
// which is what held controls (fire, run, aim) bind to.
// A radar in the element's rectangle: every active RadarMarker within `range` metres of the view,
// the view's heading up.
class UiRadar : public Component {
  public:
    float range = 30;
};

// Combat feedback over the whole view, which the game updates every frame: a crosshair whose
// four ticks stand `spread` reference pixels from the centre (a dot while `dot` is set), a hit
// mark and a kill mark of the given strength (1 just after, fading to 0), the directions damage
// came from as bearings (degrees clockwise from straight ahead) with their strength, and a
// low-health vignette of `low_health` (0 none, 1 full), and an arrow toward an objective.
class UiCombatFeedback : public Component {
  public:
    bool crosshair = true;
    bool dot = false;
    float spread = 10;
    float hit = 0, kill = 0;
    struct Damage {
        float bearing = 0;
        float strength = 0;
    };
    std::vector<Damage> damage;
    float low_health = 0;
    // A gold arrow around the view's centre toward something to go to (the supply case).
    bool objective = false;
    float objective_bearing = 0;
};

class UiButton : public Component {
  public:
    std::vector<std::function<void()>> on_click;
    std::vector<std::function<void()>> on_press;
    std::vector<std::function<void()>> on_release;
    bool interactable = true;
    void click();
    void press();
    void release();
    bool held() const { return held_; }

    // What a finger (or the bot) did to a button; the input recorder listens here.
    enum class Action { press, release, click };
    using Observer = std::function<void(UiButton&, Action)>;
    // Told of every click, press and release before it takes effect; empty: nobody listens.
    static Observer observer;

  private:
    bool held_ = false;
};

class UiSlider : public Component {
  public:
    float min_value = 0, max_value = 1;
    std::vector<std::function<void(float)>> on_value_changed;
    float value() const { return value_; }
    // Clamps into the range and notifies the listeners when the value changes. A value that is
    // not a finite number is ignored.
    void set_value(float v);
    // Sets the value without notifying (as a scene's initial value does).
    void set_value_silently(float v);

  private:
    float value_ = 0;
};

class UiInputField : public Component {
  public:
    std::string text;
    std::string placeholder;
    std::vector<std::function<void(const std::string&)>> on_end_edit;
};

}  // namespace zd
