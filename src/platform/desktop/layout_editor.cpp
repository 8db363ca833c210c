/*
 * Turns finger events into a new centre and size for one on-screen control. finger_down() picks
 * the control and records where the gesture starts, finger_move() recomputes the result through
 * update(), and finger_up() hands back a layout when the last finger lifts. Positions and sizes
 * are worked out from the recorded start rather than from the previous event, so errors do not
 * build up. When the number of fingers changes mid-gesture, the start is recorded afresh so that
 * the control does not jump.
 */
#include "platform/desktop/layout_editor.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"

namespace zd {

namespace {

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Vec2 midpoint(Vec2 a, Vec2 b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

// A finger this close to the centre gives no sensible ratio for a resize.
constexpr float kMinLever = 4;
// Window pixels a finger may wander and still be a tap.
constexpr float kTapSlop = 3;

}  // namespace

// A touch area is left out unless the same object also carries a VirtualJoystick.
bool LayoutEditor::movable(const UiNode& n) {
    return n.control && !(n.object->get<TouchArea>() && !n.object->get<VirtualJoystick>());
}

// Nodes are searched from last to first, so the later of two overlapping controls wins. From the
// node hit, the walk goes up the parents to the nearest control; if that one is not movable, or a
// parent has no node in the layout, the search goes on with the next node.
const UiNode* LayoutEditor::control_at(const UiLayout& layout, Vec2 px) {
    for (auto it = layout.nodes.rbegin(); it != layout.nodes.rend(); ++it) {
        if (!it->in_controls || !it->box.contains(px)) continue;
        // A label or knob belongs to the control it is inside.
        for (const SceneObject* o = it->object; o; o = o->parent()) {
            const UiNode* n = layout.find(o);
            if (!n) break;
            if (!n->control) continue;
            if (!movable(*n)) break;
            return n;
        }
    }
    return nullptr;
}

// The squares are centred on the corners, so half their width sticks out of the box: at scale 2
// they are 60 pixels across and reach 30 pixels beyond it.
std::vector<UiBox> LayoutEditor::handles(const UiLayout& layout, const UiBox& box) {
    const float h = kHandle * layout.scale;
    std::vector<UiBox> out;
    for (float x : {box.x, box.x + box.w})
        for (float y : {box.y, box.y + box.h}) out.push_back({x - h * 0.5f, y - h * 0.5f, h, h});
    return out;
}

bool LayoutEditor::owns(int64_t id) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.id == id; });
}

// A finger already owned is accepted again without restarting the gesture. A second finger is
// taken during a move but refused during a resize, and a third is refused during a pinch.
bool LayoutEditor::finger_down(int64_t id, Vec2 px, const UiLayout& layout,
                               const ControlLayout& saved) {
    if (owns(id)) return true;
    // A second finger while one moves a control pinches it.
    if (mode_ == Mode::Move && fingers_.size() == 1) {
        fingers_[0].start = fingers_[0].now;
        fingers_.push_back({id, px, px});
        start_centre_ = centre_;
        start_size_ = size_;
        mode_ = Mode::Pinch;
        return true;
    }
    if (mode_ != Mode::None) return false;
    const UiNode* node = nullptr;
    Mode mode = Mode::Move;
    // Handles are tried before controls because they overhang the box and may lie over a
    // neighbour, which would otherwise take the finger.
    if (!selected_.empty())
        for (const UiNode& n : layout.nodes)
            if (n.control && n.object->name == selected_) {
                for (const UiBox& h : handles(layout, n.box))
                    if (h.contains(px)) node = &n, mode = Mode::Resize;
                break;
            }
    if (!node) node = control_at(layout, px);
    if (!node) return false;
    selected_ = node->object->name;
    base_ = saved;
    auto it = saved.moved.find(selected_);
    // A control with no saved placement starts at size factor 1.
    start_size_ = size_ = it == saved.moved.end() ? 1.0f : it->second.size;
    start_centre_ = centre_ = node->box.centre();
    width_ = layout.width, height_ = layout.height;
    scale_ = layout.scale > 0 ? layout.scale : 1;
    mirrored_ = node->mirrored;
    fingers_ = {{id, px, px}};
    mode_ = mode;
    dirty_ = false;
    return true;
}

void LayoutEditor::finger_move(int64_t id, Vec2 px) {
    for (Finger& f : fingers_)
        if (f.id == id) {
            f.now = px;
            update();
        }
}

// Recomputes centre_ and size_ from the start values. dirty_ stays set once a finger has passed
// the slop, so returning to the starting point still counts as a change. A resize scales by the
// finger's distance from the centre: from 50 to 75 pixels makes the control 1.5 times its starting
// size, before the clamp.
void LayoutEditor::update() {
    if (fingers_.empty()) return;
    // A tap only selects: the control changes once a finger really moves.
    for (const Finger& f : fingers_)
        if (distance(f.now, f.start) > kTapSlop) dirty_ = true;
    if (!dirty_) return;
    const Finger& a = fingers_[0];
    switch (mode_) {
        case Mode::Move:
            centre_ = {start_centre_.x + a.now.x - a.start.x,
                       start_centre_.y + a.now.y - a.start.y};
            break;
        case Mode::Resize: {
            const float from = distance(a.start, start_centre_);
            if (from >= kMinLever) size_ = start_size_ * distance(a.now, start_centre_) / from;
            break;
        }
        case Mode::Pinch: {
            if (fingers_.size() < 2) break;
            const Finger& b = fingers_[1];
            const float from = distance(a.start, b.start);
            if (from >= kMinLever) size_ = start_size_ * distance(a.now, b.now) / from;
            const Vec2 m0 = midpoint(a.start, b.start), m1 = midpoint(a.now, b.now);
            centre_ = {start_centre_.x + m1.x - m0.x, start_centre_.y + m1.y - m0.y};
            break;
        }
        case Mode::None:
            break;
    }
    size_ = std::clamp(size_, ControlLayout::kMinSize, ControlLayout::kMaxSize);
}

// With a width of 800, a mirrored control drawn at x = 700 is stored at x = 100.
ControlPlacement LayoutEditor::current() const {
    // Placements are kept unmirrored: a mirrored layout shows them swapped left for right.
    const Vec2 c{mirrored_ ? width_ - centre_.x : centre_.x, centre_.y};
    return place_control(c, size_, width_, height_, scale_);
}

bool LayoutEditor::finger_up(int64_t id, Vec2 px, std::optional<ControlLayout>& changed) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.id == id; });
    if (it == fingers_.end()) return false;
    it->now = px;
    // The last position is applied before the finger is erased, since a pinch needs both fingers
    // to work out its size.
    update();
    fingers_.erase(it);
    if (!fingers_.empty()) {
        // One finger of a pinch lifts: the other goes on moving the control from here.
        fingers_[0].start = fingers_[0].now;
        start_centre_ = centre_;
        start_size_ = size_;
        mode_ = Mode::Move;
        return true;
    }
    if (dirty_) {
        // The edit goes on top of the layout copied when the gesture began. After a mere tap
        // `changed` is left untouched.
        ControlLayout l = base_;
        l.moved[selected_] = current();
        changed = l;
    }
    mode_ = Mode::None;
    dirty_ = false;
    return true;
}

// Drops the gesture without reporting a layout; the selection stays, so its handles can still be
// grabbed.
void LayoutEditor::cancel() {
    fingers_.clear();
    mode_ = Mode::None;
    dirty_ = false;
}

// Once the last finger is up this returns `saved` again, so the caller must have stored the layout
// from finger_up() or the control springs back.
ControlLayout LayoutEditor::shown(const ControlLayout& saved) const {
    if (mode_ == Mode::None || !dirty_) return saved;
    ControlLayout l = saved;
    l.moved[selected_] = current();
    return l;
}

}  // namespace zd
