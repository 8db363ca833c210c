/*
 * Walks the scene from its roots and gives the active UiRects it can place a box in window pixels.
 * A parent is placed before its children, because their boxes are worked out from its box, and
 * siblings go by their order value. The walk fills one UiLayout through a shared reference, with
 * nodes in drawing order and index leading from an object to its node. A separate depth-first
 * search finds objects by name.
 */
#include "platform/desktop/ui_layout.h"

#include <algorithm>

#include "platform/input/input.h"

namespace zd {

namespace {

// World-space UI shows its reference size at this distance (metres).
constexpr float kWorldUiDistance = 6;

struct Ctx {
    UiLayout& out;
    UiBox screen;
    const gfx::Mat4* view_proj;
};

bool is_knob(const SceneObject& o) {
    const std::string& n = o.name;
    return n.find("knob") != std::string::npos || n.find("handle") != std::string::npos ||
           n.find("Handle") != std::string::npos || n.find("Knob") != std::string::npos;
}

void visit(Ctx& c, SceneObject& o, const UiBox& parent, const VirtualJoystick* joystick_parent);

void visit_children(Ctx& c, SceneObject& o, const UiBox& parent, const VirtualJoystick* joy) {
    // A copy is sorted, so the scene keeps its own order. Siblings with equal order stay as they
    // were, and those without a UiRect count as 0.
    std::vector<SceneObject*> kids = o.children();
    std::stable_sort(kids.begin(), kids.end(), [](SceneObject* a, SceneObject* b) {
        auto* ra = a->get<UiRect>();
        auto* rb = b->get<UiRect>();
        return (ra ? ra->order : 0) < (rb ? rb->order : 0);
    });
    for (SceneObject* k : kids) visit(c, *k, parent, joy);
}

void visit(Ctx& c, SceneObject& o, const UiBox& parent, const VirtualJoystick* joy) {
    if (o.destroyed() || !o.active_self()) return;
    UiRect* r = o.get<UiRect>();
    if (!r) {
        // Without a rect the parent's box passes straight through, but the joystick does not: only
        // its direct children can be its knob.
        visit_children(c, o, parent, nullptr);
        return;
    }
    const float s = c.out.scale;
    const RectLayout& l = r->rect;
    UiBox box;
    if (r->screen) {
        box = c.screen;
    } else if (r->world_space) {
        // Placed at the object, shrinking with distance as a sign in the world would.
        Vec2 p;
        float depth = 1;
        if (!c.view_proj || !gfx::project_to_window(*c.view_proj, o.position(), c.out.width,
                                                    c.out.height, p, &depth))
            return;
        // At 12 m the factor is 6 / 12 = 0.5, at 3 m it is 2 cut to 1.5, and from 24 m on it stays
        // 0.25.
        const float k = s * std::clamp(kWorldUiDistance / depth, 0.25f, 1.5f);
        box = {p.x - l.size.x * k * l.pivot.x, p.y - l.size.y * k * l.pivot.y, l.size.x * k,
               l.size.y * k};
    } else {
        // At scale 1 in a 1280 wide parent at x 0, anchor 1, pivot 1, offset -20 and width 100
        // give x = 1280 - 20 - 100 = 1160.
        float ax = parent.x + l.anchor.x * parent.w, ay = parent.y + l.anchor.y * parent.h;
        box = {ax + l.offset.x * s - l.pivot.x * l.size.x * s,
               ay + l.offset.y * s - l.pivot.y * l.size.y * s, l.size.x * s, l.size.y * s};
    }
    if (joy && is_knob(o)) {
        box.x += joy->horizontal * joy->radius * s;
        // Stick up is positive while window y grows downwards, hence the minus.
        box.y -= joy->vertical * joy->radius * s;
    }
    c.out.index[&o] = c.out.nodes.size();
    c.out.nodes.push_back({&o, box});
    visit_children(c, o, box, o.get<VirtualJoystick>());
}

SceneObject* find_in(SceneObject& o, const std::string& name) {
    if (o.destroyed()) return nullptr;
    if (o.name == name) return &o;
    for (SceneObject* k : o.children())
        if (SceneObject* f = find_in(*k, name)) return f;
    return nullptr;
}

}  // namespace

const UiNode* UiLayout::find(const SceneObject* o) const {
    auto it = index.find(o);
    return it == index.end() ? nullptr : &nodes[it->second];
}

UiLayout layout_ui(Scene& scene, float width, float height, const gfx::Mat4* view_proj) {
    UiLayout out;
    out.width = width, out.height = height;
    out.scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
    // A window with no width or height would otherwise shrink every size to nothing.
    if (out.scale <= 0) out.scale = 1;
    Ctx c{out, {0, 0, width, height}, view_proj};
    std::vector<SceneObject*> roots = scene.roots();
    std::stable_sort(roots.begin(), roots.end(), [](SceneObject* a, SceneObject* b) {
        auto* ra = a->get<UiRect>();
        auto* rb = b->get<UiRect>();
        return (ra ? ra->order : 0) < (rb ? rb->order : 0);
    });
    for (SceneObject* r : roots) visit(c, *r, c.screen, nullptr);
    return out;
}

SceneObject* find_object_named(Scene& scene, const std::string& name) {
    for (SceneObject* r : scene.roots())
        if (SceneObject* f = find_in(*r, name)) return f;
    return nullptr;
}

}  // namespace zd
