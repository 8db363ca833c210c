#include "platform/desktop/touch_layer.h"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

bool interactive(const SceneObject& o) {
    return o.get<VirtualJoystick>() || o.get<TouchArea>() || o.get<UiButton>() ||
           o.get<UiSlider>() || o.get<UiInputField>();
}

}  // namespace

SceneObject* TouchLayer::target_at(Vec2 px) const {
    if (!layout_) return nullptr;
    // Backwards, because UiPainter::draw paints the nodes forwards: the last one containing the
    // point is the one seen on top.
    for (auto it = layout_->nodes.rbegin(); it != layout_->nodes.rend(); ++it) {
        if (!it->box.contains(px)) continue;
        // Labels and pictures pass touches to the control they belong to, or let them through.
        for (SceneObject* o = it->object; o; o = o->parent()) {
            // An ancestor outside the layout ends the climb, and the search goes on with the nodes
            // beneath.
            if (!layout_->find(o)) break;
            if (interactive(*o)) return o;
        }
    }
    return nullptr;
}

TouchLayer::Finger* TouchLayer::find(int64_t id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

bool TouchLayer::owns(const Component* c) const {
    for (const Finger& f : fingers_)
        if (c == f.joystick || c == f.area || c == f.button || c == f.slider) return true;
    return false;
}

void TouchLayer::update_joystick(Finger& f, Vec2 px) {
    const float scale = f.scale > 0 ? f.scale : 1.0f;
    const float radius = std::max(f.joystick->radius, 1.0f);
    float h = (px.x - f.centre.x) / scale / radius;
    float v = -(px.y - f.centre.y) / scale / radius;
    float len = std::sqrt(h * h + v * v);
    if (len > 1) h /= len, v /= len;
    f.joystick->set(h, v);
}

void TouchLayer::update_slider(Finger& f, Vec2 px) {
    const UiNode* n = layout_ ? layout_->find(&f.slider->object()) : nullptr;
    if (!n || n->box.w <= 0) return;
    float t = std::clamp((px.x - n->box.x) / n->box.w, 0.0f, 1.0f);
    f.slider->set_value(f.slider->min_value + (f.slider->max_value - f.slider->min_value) * t);
}

void TouchLayer::set_editing(bool editing) {
    if (editing == editing_) return;
    editing_ = editing;
    editor_.cancel();
    // Whatever fingers held is let go: a control pressed when the editor opened is released.
    cancel_all(true);
}

void TouchLayer::finger_down(int64_t id, Vec2 px) {
    ++touch_events_;
    if (find(id) || editor_.owns(id)) finger_up(id, px);
    if (editing_ && layout_) {
        // The editor's own panel works as usual; the controls are the editor's to move.
        SceneObject* t = target_at(px);
        const UiNode* n = t ? layout_->find(t) : nullptr;
        if (!n || n->in_controls) {
            editor_.finger_down(id, px, *layout_, saved_);
            return;
        }
    }
    Finger f;
    f.id = id;
    f.last = px;
    f.target = target_at(px);
    focused_ = nullptr;
    if (SceneObject* t = f.target) {
        if (auto* field = t->get<UiInputField>()) focused_ = field;
        f.joystick = t->get<VirtualJoystick>();
        f.button = t->get<UiButton>();
        f.slider = t->get<UiSlider>();
        // A joystick takes the finger before any area under it: the fire control never looks.
        if (!f.joystick) f.area = t->get<TouchArea>();
        if (f.joystick) {
            const UiNode* n = layout_->find(t);
            f.centre = n ? n->box.centre() : px;
            f.scale = n ? n->scale : layout_->scale;  // a resized stick travels further
        }
    }
    fingers_.push_back(f);
    Finger& added = fingers_.back();
    SceneObject* target = added.target;
    if (added.joystick) update_joystick(added, px);
    if (added.slider) update_slider(added, px);
    // The handler may touch the finger list (a scene change cancels fingers), so run it last.
    if (added.button && exists(target)) {
        if (latch_) {  // a tap before, held back for the next frame: down again, it stays down
            latch_->cancel_held_release(target);
            latch_->mark_pressed(target);
        }
        added.button->press();
    }
}

void TouchLayer::finger_move(int64_t id, Vec2 px) {
    ++touch_events_;
    if (editor_.owns(id)) {
        editor_.finger_move(id, px);
        return;
    }
    Finger* f = find(id);
    if (!f) return;
    if (f->target && !exists(f->target)) {  // its control was destroyed under the finger
        f->joystick = nullptr, f->area = nullptr, f->button = nullptr, f->slider = nullptr;
        f->target = nullptr;
    }
    if (f->joystick) update_joystick(*f, px);
    if (f->area) f->pending.x += px.x - f->last.x, f->pending.y += px.y - f->last.y;
    if (f->slider) update_slider(*f, px);
    f->last = px;
}

void TouchLayer::finger_up(int64_t id, Vec2 px) {
    std::optional<ControlLayout> changed;
    if (editor_.finger_up(id, px, changed)) {
        if (changed) {
            saved_ = *changed;
            if (on_layout_changed) on_layout_changed(saved_);
        }
        return;
    }
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.id == id; });
    if (it == fingers_.end()) return;
    Finger f = *it;
    if (f.target && !exists(f.target)) {
        fingers_.erase(it);
        return;
    }
    if (f.area) {  // motion of the last moment still counts for this frame
        finger_move(id, px);
        f = *find(id);
    }
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(), [id](auto& g) { return g.id == id; }),
        fingers_.end());
    if (f.area) {
        // Keep the motion so apply() still hands it over.
        Finger ghost;
        ghost.id = -1 - id;
        ghost.pending = f.pending;
        ghost.area = f.area;
        lifted_.push_back(ghost);
    }
    VirtualJoystick* joystick = f.joystick && !owns(f.joystick) ? f.joystick : nullptr;
    UiButton* button = f.button;
    const UiNode* n = button && layout_ ? layout_->find(&button->object()) : nullptr;
    const bool over = n && n->box.contains(px);
    // A tap between two frames: a button is let go after the next frame, which so sees it.
    if (button && latch_ && latch_->pressed_this_frame(f.target)) {
        Ref<VirtualJoystick> late_joystick = joystick;
        Ref<UiButton> late_button = button;
        latch_->hold_release(f.target, [late_joystick, late_button, over] {
            if (late_joystick) late_joystick->release();
            UiButton* button = late_button;
            if (!button || !button->held()) return;
            button->release();
            if (over) button->click();
        });
        return;
    }
    if (joystick) joystick->release();
    if (button) {
        button->release();
        if (over) button->click();
    }
}

void TouchLayer::cancel_all(bool notify) {
    editor_.cancel();
    std::vector<Finger> old;
    old.swap(fingers_);
    lifted_.clear();
    if (!notify) {
        touched_.clear();
        focused_ = nullptr;
        return;
    }
    for (Finger& f : old) {
        if (f.target && !exists(f.target)) continue;
        if (f.joystick) f.joystick->release();
        if (f.button) f.button->release();
    }
}

void TouchLayer::apply() {
    const float scale = layout_ && layout_->scale > 0 ? layout_->scale : 1.0f;
    // Covers areas that had a drag but have since left the layout, which the loop over the nodes
    // would miss.
    for (TouchArea* a : touched_) a->drag = {}, a->touched = false;
    touched_.clear();
    if (layout_)
        for (const UiNode& n : layout_->nodes)
            if (auto* a = n.object->get<TouchArea>()) a->drag = {}, a->touched = false;
    // Adds, so two fingers on one area sum their motion. At scale 2 a pending (20, 10) becomes a
    // drag of (10, -5). A lifted finger gives its motion without marking the area touched.
    auto hand_over = [&](Finger& f, bool still_down) {
        if (!f.area) return;
        f.area->drag.x += f.pending.x / scale;
        f.area->drag.y -= f.pending.y / scale;  // +y is up the screen
        f.area->touched = f.area->touched || still_down;
        f.pending = {};
        if (std::find(touched_.begin(), touched_.end(), f.area) == touched_.end())
            touched_.push_back(f.area);
    };
    for (Finger& f : lifted_) hand_over(f, false);
    lifted_.clear();
    for (Finger& f : fingers_) hand_over(f, true);
}

void TouchFade::apply(UiLayout& layout, const std::unordered_set<const SceneObject*>& controls,
                      float now) const {
    const float a = alpha(now);
    if (a >= 1 || controls.empty()) return;
    for (UiNode& n : layout.nodes)
        for (const SceneObject* o = n.object; o; o = o->parent())
            if (controls.count(o)) {
                n.alpha *= a;
                break;
            }
}

}  // namespace zd
