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
    const ControlLayout& controls;
    gfx::PartsIndex* parts;
    gfx::PartsIndex::Walk* walk;
    UiRect* rect(const SceneObject& o) const {
        if (!parts) return o.get<UiRect>();
        return (walk ? parts->of(o, *walk) : parts->of(o)).ui;
    }
    // The children of the lists being visited, each list's in a run at the end.
    struct Pending {
        SceneObject* object;
        UiRect* rect;
        int order;
    };
    std::vector<Pending> pending;
};

// Where the player put a control of a `touch_controls` layer `parent`; `box` comes in as the
// scene's place and `k` as the scale inside it.
void place_control_box(const Ctx& c, const SceneObject& o, const UiRect& r, const RectLayout& l,
                       const UiBox& parent, UiBox& box, float& k) {
    const float s = c.out.scale;
    if (auto it = c.controls.moved.find(o.name); it != c.controls.moved.end()) {
        const ControlPlacement& p = it->second;
        k = s * p.size;
        const Vec2 centre = placement_centre(p, parent.w, parent.h, s);
        box = {parent.x + centre.x - l.size.x * k * 0.5f, parent.y + centre.y - l.size.y * k * 0.5f,
               l.size.x * k, l.size.y * k};
    }
    if (c.controls.mirrored && r.mirror) box.x = parent.x + parent.w - (box.x - parent.x) - box.w;
    // Inside the window whatever its shape (a control larger than it keeps its top-left corner).
    box.x = std::max(parent.x, std::min(box.x, parent.x + parent.w - box.w));
    box.y = std::max(parent.y, std::min(box.y, parent.y + parent.h - box.h));
}

bool is_knob(const SceneObject& o) {
    const std::string& n = o.name;
    return n.find("knob") != std::string::npos || n.find("handle") != std::string::npos ||
           n.find("Handle") != std::string::npos || n.find("Knob") != std::string::npos;
}

// Where a node sits among the controls: `layer` when its parent is a `touch_controls` layer,
// `inside` when it is a control or inside one.
struct Among {
    bool layer = false, inside = false;
};

void visit(Ctx& c, SceneObject& o, UiRect* r, const UiBox& parent,
           const VirtualJoystick* joystick_parent, float k, Among among);

// Visits the active objects of `list` by UiRect order, ties in their own order; a list already
// in order (most are) is not sorted.
void visit_in_order(Ctx& c, const std::vector<SceneObject*>& list, const UiBox& parent,
                    const VirtualJoystick* joy, float k, Among among) {
    const size_t base = c.pending.size();
    bool sorted = true;
    for (SceneObject* kid : list) {
        if (kid->destroyed() || !kid->active_self()) continue;
        UiRect* r = c.rect(*kid);
        const int order = r ? r->order : 0;
        if (c.pending.size() > base && c.pending.back().order > order) sorted = false;
        c.pending.push_back({kid, r, order});
    }
    const auto first = c.pending.begin() + static_cast<std::ptrdiff_t>(base);
    if (!sorted)
        std::stable_sort(first, c.pending.end(), [](const Ctx::Pending& a, const Ctx::Pending& b) {
            return a.order < b.order;
        });
    const size_t end = c.pending.size();
    for (size_t i = base; i < end; ++i) {
        const Ctx::Pending kid = c.pending[i];  // a copy: the visit adds to the list
        visit(c, *kid.object, kid.rect, parent, joy, k, among);
    }
    c.pending.resize(base);
}

void visit_children(Ctx& c, SceneObject& o, const UiBox& parent, const VirtualJoystick* joy,
                    float k, Among among) {
    visit_in_order(c, o.children(), parent, joy, k, among);
}

void visit(Ctx& c, SceneObject& o, UiRect* r, const UiBox& parent, const VirtualJoystick* joy,
           float k, Among among) {
    if (!r) {
        visit_children(c, o, parent, nullptr, k, {false, among.inside});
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
        const float w = s * std::clamp(kWorldUiDistance / depth, 0.25f, 1.5f);
        box = {p.x - l.size.x * w * l.pivot.x, p.y - l.size.y * w * l.pivot.y, l.size.x * w,
               l.size.y * w};
    } else {
        float ax = parent.x + l.anchor.x * parent.w, ay = parent.y + l.anchor.y * parent.h;
        box = {ax + l.offset.x * k - l.pivot.x * l.size.x * k,
               ay + l.offset.y * k - l.pivot.y * l.size.y * k, l.size.x * k, l.size.y * k};
    }
    if (among.layer) place_control_box(c, o, *r, l, parent, box, k);
    if (joy && is_knob(o)) {
        box.x += joy->horizontal * joy->radius * k;
        box.y -= joy->vertical * joy->radius * k;
    }
    const bool inside = among.inside || among.layer;
    UiNode node{&o, box};
    node.scale = k;
    node.control = among.layer;
    node.mirrored = among.layer && c.controls.mirrored && r->mirror;
    node.in_controls = inside;
    if (inside) node.alpha = std::clamp(c.controls.opacity, 0.0f, 1.0f);
    c.out.index[&o] = c.out.nodes.size();
    c.out.nodes.push_back(node);
    visit_children(c, o, box, o.get<VirtualJoystick>(), k, {r->touch_controls && !inside, inside});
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

UiLayout layout_ui(Scene& scene, float width, float height, const gfx::Mat4* view_proj,
                   const ControlLayout* controls, gfx::PartsIndex* parts,
                   gfx::PartsIndex::Walk* walk) {
    static const ControlLayout kAsTheSceneSays;
    UiLayout out;
    out.width = width, out.height = height;
    out.scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
    if (out.scale <= 0) out.scale = 1;
    if (parts && walk) parts->begin(*walk);
    const ControlLayout& placed = controls ? *controls : kAsTheSceneSays;
    Ctx c{out, {0, 0, width, height}, view_proj, placed, parts, parts ? walk : nullptr, {}};
    visit_in_order(c, scene.roots(), c.screen, nullptr, out.scale, {});
    return out;
}

SceneObject* find_object_named(Scene& scene, const std::string& name) {
    for (SceneObject* r : scene.roots())
        if (SceneObject* f = find_in(*r, name)) return f;
    return nullptr;
}

}  // namespace zd
