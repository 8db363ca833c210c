// The components an object description may carry (content/FORMAT.md, "An object"), and the
// handler bindings of its controls.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "content/object_builder.h"
#include "platform/anim/animation_controller.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/effects.h"
#include "platform/render/water.h"
#include "platform/scene/fields.h"
#include "platform/scene/nav_agent.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// Turns the component sections of an object's JSON description into components on a scene object,
// and later connects its controls to behaviour methods. read_components hands a section to its
// reader, which opens a Section, takes the keys with fallbacks, checks their ranges and closes it
// with done(). The lines after a fail() rely on the condition it tested. bind_controls goes back
// to the raw description afterwards, because a handler names another object by path, and that
// object and its behaviours must exist by then. Both passes use the builder's at as the place that
// error messages report.
float positive(Section& s, const char* key, float fallback) {
    float v = s.number(key, fallback);
    // The fallback goes through the same test, so a component's default must itself be above 0.
    // The negated comparison refuses a NaN too, which v <= 0 would let through.
    if (!(v > 0)) fail(s.place(), "must be above 0, got " + show(Json(v)));
    return v;
}

float at_least_zero(Section& s, const char* key, float fallback) {
    float v = s.number(key, fallback);
    if (!(v >= 0)) fail(s.place(), "must be 0 or more, got " + show(Json(v)));
    return v;
}

Vec3 positive_size(Section& s, const char* key) {
    Vec3 v = s.vec3(key, {1, 1, 1});
    // One bad extent is enough to refuse the size: {1, 0, 1} fails for a mesh of any shape, a
    // plane included.
    if (!(v.x > 0 && v.y > 0 && v.z > 0))
        fail(s.place(), "every extent must be above 0, got " + show(Json{v.x, v.y, v.z}));
    return v;
}

// Handler lists are checked for shape in the first pass and bound in the second.
void check_bindings(Section& s, const char* key) {
    // Nothing is kept from this read; bind_controls takes the list from the description again.
    const Json* v = s.take(key);
    if (!v) return;
    if (!v->is_array())
        fail(s.place(), "expected an array of \"path/type.method\", got " + show(*v));
    // Called for its check alone: an entry that isn't a string must be reported here, because the
    // second pass reads it as one without asking.
    for (const Json& e : *v) as_string(e, s.place());
}

void read_collider(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "collider");
    // There is no default shape: -1 stands for a missing key, which need() then reports. Otherwise
    // the number is the place in this list, and the branches below depend on that order.
    int shape = s.choice("shape", {"box", "sphere", "capsule"}, -1);
    if (shape < 0) s.need("shape");
    Vec3 center = s.vec3("center", {});
    bool trigger = s.flag("trigger", false);
    bool enabled = s.flag("enabled", true);
    Collider* c = nullptr;
    if (shape == 0) {
        Vec3 size = positive_size(s, "size");
        // The keys differ by shape, so each branch closes the section itself once its own are
        // read, and the collider is added after that.
        s.done();
        c = &Collider::add_box(o, size, center);
    } else if (shape == 1) {
        float radius = positive(s, "radius", 0.5f);
        s.done();
        c = &Collider::add_sphere(o, radius, center);
    } else {
        float radius = positive(s, "radius", 0.5f);
        float height = positive(s, "height", 2);
        s.done();
        c = &Collider::add_capsule(o, radius, height, center);
    }
    // The setters run only for a trigger or a disabled collider; a new one is counted on to be
    // solid and enabled already.
    if (trigger) c->set_trigger(true);
    if (!enabled) c->set_enabled(false);
}

void read_body(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "body");
    float mass = positive(s, "mass", 1);
    bool gravity = s.flag("gravity", true);
    bool kinematic = s.flag("kinematic", false);
    bool freeze = s.flag("freeze_rotation", false);
    float drag = at_least_zero(s, "drag", 0);
    s.done();
    // Added after done(), so no body is put on the object before its values have been read and
    // checked.
    RigidBody& r = o.add<RigidBody>();
    r.set_mass(mass);
    r.set_use_gravity(gravity);
    r.set_kinematic(kinematic);
    r.set_freeze_rotation(freeze);
    r.drag = drag;
}

void read_mesh(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "mesh");
    // A local renderer holds the values while they are checked, and supplies the fallback for
    // offset.
    MeshRenderer m;
    m.model = s.text("model", "");
    // The place of the name in this list is cast straight to the enum, so the list must keep the
    // order of MeshShape. The same holds for the other casts from choice() further down.
    m.shape = static_cast<MeshShape>(
        s.choice("shape", {"box", "sphere", "capsule", "cylinder", "cone", "plane"}, 0));
    m.size = positive_size(s, "size");
    m.offset = s.vec3("offset", m.offset);
    if (const Json* v = s.take("material")) m.material = b.resolve_material(*v);
    m.visible = s.flag("visible", true);
    s.done();
    // The fields are copied over one by one, so a field newly read into m above needs its own copy
    // here or it is lost.
    MeshRenderer& r = o.add<MeshRenderer>();
    r.model = m.model;
    r.shape = m.shape, r.size = m.size, r.offset = m.offset, r.material = m.material;
    r.visible = m.visible;
}

void read_skinned(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "skinned");
    // Added before the keys are read, so that the component's own initial values serve as the
    // fallbacks and the defaults stay in one place. Most readers below work this way.
    SkinnedMesh& m = o.add<SkinnedMesh>();
    m.mesh = s.text("mesh", m.mesh);
    if (const Json* v = s.take("variants")) {
        if (!v->is_array()) fail(s.place(), "expected an array of model names, got " + show(*v));
        for (const Json& e : *v) m.variants.push_back(as_string(e, s.place()));
    }
    if (const Json* v = s.take("material")) m.material = b.resolve_material(*v);
    m.height = positive(s, "height", m.height);
    m.fit_height = s.flag("fit_height", m.fit_height);
    m.rim = at_least_zero(s, "rim", m.rim);
    m.visible = s.flag("visible", true);
    s.done();
}

void read_light(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "light");
    Light& l = o.add<Light>();
    // Index 1 makes a light without a kind a point light.
    l.kind = static_cast<LightKind>(s.choice("kind", {"directional", "point", "spot"}, 1));
    l.color = s.color("color", l.color);
    l.intensity = at_least_zero(s, "intensity", l.intensity);
    l.range = positive(s, "range", l.range);
    l.enabled = s.flag("enabled", true);
    s.done();
}

void read_particles(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "particles");
    int kind = s.choice(
        "kind", {"flash", "fireball", "smoke", "sparks", "dust", "blood", "debris", "tracer"}, -1);
    // An effect without a kind is refused, as there is no default to fall back on.
    if (kind < 0) s.need("kind");
    ParticleEffect& p = o.add<ParticleEffect>();
    p.kind = static_cast<ParticleKind>(kind);
    p.size = positive(s, "size", p.size);
    p.color = s.color("color", p.color);
    // A count below 1 is raised to 1 instead of being refused, so 0 and -5 both give one particle.
    p.count = std::max(1, s.integer("count", p.count));
    p.seconds = positive(s, "seconds", p.seconds);
    p.speed = at_least_zero(s, "speed", p.speed);
    p.shake = at_least_zero(s, "shake", p.shake);
    s.done();
}

void read_camera(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "camera");
    Camera& c = o.add<Camera>();
    c.field_of_view = positive(s, "fov", c.field_of_view);
    // A view of 180 degrees or more has no projection.
    if (!(c.field_of_view < 180))
        fail(s.place(), "must be below 180 degrees, got " + show(Json(c.field_of_view)));
    c.depth = s.integer("depth", c.depth);
    c.near_clip = positive(s, "near", c.near_clip);
    c.far_clip = positive(s, "far", c.far_clip);
    // Also tested when one of the two keys is absent: a near above the default far fails unless
    // far is given as well.
    if (!(c.far_clip > c.near_clip))
        fail(s.place(), "must be beyond near (" + show(Json(c.near_clip)) + "), got " +
                            show(Json(c.far_clip)));
    c.enabled = s.flag("enabled", true);
    s.done();
}

void read_audio(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "audio");
    AudioSource& a = o.add<AudioSource>();
    a.clip = AudioClip{s.text("clip", "")};
    a.volume = at_least_zero(s, "volume", a.volume);
    a.loop = s.flag("loop", a.loop);
    a.spatial = s.flag("spatial", a.spatial);
    a.group = s.choice("group", {"Sfx", "Music"}, 0) == 0 ? "Sfx" : "Music";
    a.play_on_awake = s.flag("play_on_awake", a.play_on_awake);
    s.done();
}

void read_ui(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "ui");
    UiRect& r = o.add<UiRect>();
    r.rect.anchor = s.vec2("anchor", r.rect.anchor);
    r.rect.pivot = s.vec2("pivot", r.rect.pivot);
    r.rect.offset = s.vec2("offset", r.rect.offset);
    r.rect.size = s.vec2("size", r.rect.size);
    // A rectangle may have a zero extent, unlike a mesh or a collider; only a negative one is
    // refused.
    if (!(r.rect.size.x >= 0 && r.rect.size.y >= 0))
        fail(s.place(),
             "every extent must be 0 or more, got " + show(Json{r.rect.size.x, r.rect.size.y}));
    r.screen = s.flag("screen", r.screen);
    r.world_space = s.flag("world", r.world_space);
    r.touch_controls = s.flag("controls", r.touch_controls);
    r.mirror = s.flag("mirror", r.mirror);
    r.order = s.integer("order", r.order);
    s.done();
}

// The colour drawn instead under the colour-blind-safe palette, when the content gives one.
std::optional<Color> safe_color(Section& s) {
    const Json* v = s.take("safe_color");
    // An empty result means the key wasn't given, which a caller can tell apart from a colour.
    // Text and images store it as it is; a radar marker keeps its default instead.
    if (!v) return std::nullopt;
    return as_color(*v, s.place());
}

void check_picture(const ContentPlace& at, const std::string& name);

void read_text(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "text");
    UiText& t = o.add<UiText>();
    t.text = s.text("text", t.text);
    t.color = s.color("color", t.color);
    t.safe_color = safe_color(s);
    t.font_size = positive(s, "size", t.font_size);
    t.align = static_cast<TextAlign>(s.choice("align", {"left", "center", "right"}, 1));
    t.icon = s.text("icon", t.icon);
    check_picture(s.place(), t.icon);
    s.done();
}

// A picture is the file pictures/NAME.png of the content folder (the folder above the scene
// files). Content without a pictures folder (a test's fixtures) draws its images as panels.
void check_picture(const ContentPlace& at, const std::string& name) {
    namespace fs = std::filesystem;
    // An empty name means that no picture is wanted, so there is nothing to look for.
    if (name.empty()) return;
    // The name is joined to a folder path below, so separators and the two dot names are refused
    // first.
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        fail(at, "a picture is a name, not a path: '" + name + "'");
    // Two steps up from the scene file: for "content/scenes/yard.json" the folder is
    // "content/pictures".
    const fs::path folder = fs::path(at.file).parent_path().parent_path() / "pictures";
    // With an error code the file system calls return false instead of throwing. A folder that
    // can't be examined then skips the check, and a file that can't be examined is reported as
    // missing.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    const fs::path file = folder / (name + ".png");
    if (!fs::is_regular_file(file, ec))
        fail(at, "no picture '" + name + "': " + file.string() + " does not exist");
}

void read_image(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "image");
    UiImage& i = o.add<UiImage>();
    i.fill_amount = s.number("fill", i.fill_amount);
    // Out of range values are refused, not clamped; 0 and 1 themselves are allowed.
    if (i.fill_amount < 0 || i.fill_amount > 1)
        fail(b.at, "a fill is 0 to 1, got " + show(Json(i.fill_amount)));
    i.color = s.color("color", i.color);
    i.safe_color = safe_color(s);
    i.picture = s.text("picture", i.picture);
    check_picture(s.place(), i.picture);
    i.fill_method = static_cast<FillMethod>(
        s.choice("fill_method", {"none", "horizontal", "vertical", "radial"}, 0));
    i.round = s.flag("round", i.round);
    s.done();
}

void read_button(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "button");
    UiButton& u = o.add<UiButton>();
    check_bindings(s, "on_click");
    check_bindings(s, "on_press");
    check_bindings(s, "on_release");
    u.interactable = s.flag("interactable", true);
    s.done();
}

void read_slider(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "slider");
    UiSlider& u = o.add<UiSlider>();
    u.min_value = s.number("min", u.min_value);
    u.max_value = s.number("max", u.max_value);
    // Equal bounds pass, which leaves the slider a single value.
    if (u.max_value < u.min_value) fail(b.at, "max is below min");
    // Read after the bounds, because the minimum is the fallback: with min 2, max 10 and no value
    // the slider starts at 2.
    u.set_value_silently(s.number("value", u.min_value));
    check_bindings(s, "on_change");
    s.done();
}

void read_input_field(ObjectBuilder& b, const Json& j, SceneObject& o) {
    Section s(j, b.at, "input_field");
    UiInputField& u = o.add<UiInputField>();
    u.placeholder = s.text("placeholder", u.placeholder);
    u.text = s.text("text", u.text);
    check_bindings(s, "on_end_edit");
    s.done();
}

}  // namespace

// A section that isn't given is skipped. Colliders, meshes and particle effects go through
// for_each_entry, so an object can carry several of each. The order matters for the UI part: "ui"
// comes before the elements that need a rectangle.
void ObjectBuilder::read_components(Section& s, SceneObject& o) {
    if (const Json* v = s.take("collider"))
        for_each_entry(*v, [&](const Json& e) { read_collider(*this, e, o); });
    if (const Json* v = s.take("body")) read_body(*this, *v, o);
    if (const Json* v = s.take("mesh"))
        for_each_entry(*v, [&](const Json& e) { read_mesh(*this, e, o); });
    if (const Json* v = s.take("skinned")) read_skinned(*this, *v, o);
    if (const Json* v = s.take("light")) read_light(*this, *v, o);
    if (const Json* v = s.take("particles"))
        for_each_entry(*v, [&](const Json& e) { read_particles(*this, e, o); });
    if (const Json* v = s.take("fly_over")) {
        Section f(*v, at, "fly_over");
        FlyOver& fly = o.add<FlyOver>();
        fly.seconds = positive(f, "seconds", fly.seconds);
        fly.arrive = at_least_zero(f, "arrive", fly.arrive);
        // The height has no lower limit, unlike the other numbers here, so it may be negative.
        fly.height = f.number("height", fly.height);
        fly.distance = at_least_zero(f, "distance", fly.distance);
        f.done();
    }
    if (const Json* v = s.take("water")) {
        Section w(*v, at, "water");
        Water& water = o.add<Water>();
        water.shore_radius = at_least_zero(w, "shore_radius", water.shore_radius);
        water.shallows = at_least_zero(w, "shallows", water.shallows);
        water.shallow_color = w.color("shallow_color", water.shallow_color);
        water.waves = at_least_zero(w, "waves", water.waves);
        w.done();
    }
    if (const Json* v = s.take("drop_in")) {
        Section d(*v, at, "drop_in");
        DropIn& drop = o.add<DropIn>();
        drop.delay = at_least_zero(d, "delay", drop.delay);
        drop.height = at_least_zero(d, "height", drop.height);
        drop.fall = positive(d, "fall", drop.fall);
        d.done();
    }
    if (const Json* v = s.take("camera")) read_camera(*this, *v, o);
    if (const Json* v = s.take("audio")) read_audio(*this, *v, o);
    if (const Json* v = s.take("animator")) {
        Section a(*v, at, "animator");
        o.add<AnimationController>().rig = a.text("rig", "");
        a.done();
    }
    if (const Json* v = s.take("overlay")) {
        Section ov(*v, at, "overlay");
        int effect = ov.choice("effect", {"night_vision", "scope"}, -1);
        if (effect < 0) ov.need("effect");
        ov.done();
        // Added only once the effect is known, and cast from its place in the list above, which
        // must match ScreenEffect.
        o.add<ScreenOverlay>().effect = static_cast<ScreenEffect>(effect);
    }
    if (const Json* v = s.take("radar_marker")) {
        Section m(*v, at, "radar_marker");
        RadarMarker& marker = o.add<RadarMarker>();
        // A colour of the content's own looks the same in both palettes unless it says.
        if (const Json* c = m.take("color")) {
            marker.color = as_color(*c, m.place());
            marker.safe_color.reset();
        }
        // Must follow the reset above, so that a safe colour given with a colour survives it.
        // Given alone, it replaces the default safe colour and leaves the normal one as it was.
        if (std::optional<Color> safe = safe_color(m)) marker.safe_color = safe;
        m.done();
    }
    if (const Json* v = s.take("screen_flash")) {
        Section f(*v, at, "screen_flash");
        ScreenFlash& flash = o.add<ScreenFlash>();
        // The trigger is required, while seconds falls back to the component's default.
        flash.trigger = as_string(f.need("trigger"), at);
        flash.seconds = positive(f, "seconds", flash.seconds);
        f.done();
    }
    if (const Json* v = s.take("camera_motion")) {
        Section c(*v, at, "camera_motion");
        CameraMotion& motion = o.add<CameraMotion>();
        motion.walk = c.text("walk", "");
        motion.run = c.text("run", "");
        motion.shake = c.text("shake", "");
        c.done();
    }
    if (const Json* v = s.take("nav")) {
        Section n(*v, at, "nav");
        NavAgent& agent = o.add<NavAgent>();
        agent.height = positive(n, "height", agent.height);
        agent.base_offset = n.number("base_offset", agent.base_offset);
        n.done();
    }

    // Every UI element sits in a rectangle; an element given without "ui" gets the default one.
    if (const Json* v = s.take("ui")) read_ui(*this, *v, o);
    // Adds the default rectangle only when the object has none, so a placement read from "ui" is
    // kept. It has to come after read_ui, which adds its rectangle without looking for one. The
    // sections further down repeat the same test by hand.
    auto element = [&](const char* key, void (*read)(ObjectBuilder&, const Json&, SceneObject&)) {
        if (const Json* v = s.take(key)) {
            if (!o.get<UiRect>()) o.add<UiRect>();
            read(*this, *v, o);
        }
    };
    element("text", read_text);
    element("image", read_image);
    element("button", read_button);
    element("slider", read_slider);
    element("input_field", read_input_field);
    if (const Json* v = s.take("radar")) {
        if (!o.get<UiRect>()) o.add<UiRect>();
        Section r(*v, at, "radar");
        UiRadar& radar = o.add<UiRadar>();
        radar.range = positive(r, "range", radar.range);
        r.done();
    }
    if (const Json* v = s.take("combat_feedback")) {
        if (!o.get<UiRect>()) o.add<UiRect>();
        Section r(*v, at, "combat_feedback");
        UiCombatFeedback& f = o.add<UiCombatFeedback>();
        f.spread = positive(r, "spread", f.spread);
        r.done();
    }
    if (const Json* v = s.take("joystick")) {
        if (!o.get<UiRect>()) o.add<UiRect>();
        Section js(*v, at, "joystick");
        VirtualJoystick& stick = o.add<VirtualJoystick>();
        stick.radius = positive(js, "radius", stick.radius);
        js.done();
    }
    if (const Json* v = s.take("touch_area")) {
        if (!o.get<UiRect>()) o.add<UiRect>();
        Section t(*v, at, "touch_area");
        // A touch area has no settings, so the section is closed without reading a key.
        t.done();
        o.add<TouchArea>();
    }
    if (const Json* v = s.take("layout_editor")) {
        if (!o.get<UiRect>()) o.add<UiRect>();
        Section t(*v, at, "layout_editor");
        t.done();
        o.add<UiLayoutEditor>();
    }
}

namespace {

// Collects the handlers a behaviour offers.
class HandlerList final : public MethodVisitor {
  public:
    // The two overloads below each fill one of the functions and leave the other empty. An entry
    // with both empty stands for a handler that wasn't found, and callers test the functions to
    // tell these cases apart.
    struct Entry {
        std::string name;
        std::function<void()> plain;
        std::function<void(float)> valued;
    };
    std::vector<Entry> entries;
    void method(const char* name, std::function<void()> call) override {
        entries.push_back({name, std::move(call), nullptr});
    }
    void method(const char* name, std::function<void(float)> call) override {
        entries.push_back({name, nullptr, std::move(call)});
    }
};

Behaviour* behaviour_of_type(const SceneObject& o, const std::string& type) {
    // Components that aren't behaviours are skipped, and of two behaviours with the same type name
    // the first is used, so a binding can't reach the second.
    for (auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            if (type == b->type_name()) return b;
    return nullptr;
}

}  // namespace

// Looks up the handlers named in the description and adds them to the lists of whichever button,
// slider or input field the object has. A name that can't be found goes to problem(), after which
// the code carries on without that handler; a malformed one goes to fail().
void ObjectBuilder::bind_controls(const Pending& p) {
    const Json& d = *p.description;
    SceneObject& o = *p.object;

    // Looks up "path/type.method"; null entry when a lenient build cannot find it.
    auto lookup = [&](const Json& binding) -> HandlerList::Entry {
        std::string text = binding.get<std::string>();
        size_t dot = text.rfind('.');
        // The last dot is found first, then the last slash before it, so the path may hold dots
        // and slashes of its own. In "hud/Menu.open" the dot is at 8 and the slash at 3, which
        // gives path "hud", type "Menu" and method "open". An empty part is refused, as in
        // "/Menu.open", "hud/.open" or "hud/Menu.".
        size_t slash = dot == std::string::npos ? std::string::npos : text.rfind('/', dot);
        if (dot == std::string::npos || slash == std::string::npos || slash == 0 ||
            slash + 1 == dot || dot + 1 == text.size())
            fail(at, "a handler is \"path/type.method\", got " + show(binding));
        std::string path = text.substr(0, slash);
        std::string type = text.substr(slash + 1, dot - slash - 1);
        std::string method = text.substr(dot + 1);
        SceneObject* target = resolve(path, o);
        if (!target) return {};
        Behaviour* b = behaviour_of_type(*target, type);
        if (!b) {
            problem("object '" + target->path() + "' has no behaviour '" + type + "'");
            return {};
        }
        HandlerList list;
        // The behaviour reports its handlers into this temporary list; the entry that matches is
        // returned by value, so it outlives the list.
        b->methods(list);
        std::vector<std::string> names;
        for (auto& e : list.entries) {
            if (e.name == method) {
                // The control may outlive the behaviour it calls (its object freed): from then on
                // the call does nothing.
                const Ref<Behaviour> to = b;
                // An empty function must stay empty. Wrapped, it would look callable to the tests
                // on plain and valued further down, and the call would then reach a function that
                // isn't there.
                if (e.plain)
                    e.plain = [to, f = std::move(e.plain)] {
                        if (to) f();
                    };
                if (e.valued)
                    e.valued = [to, f = std::move(e.valued)](float v) {
                        if (to) f(v);
                    };
                return e;
            }
            // Names that don't match are kept for the suggestion in the message below.
            names.push_back(e.name);
        }
        problem("behaviour '" + type + "' has no handler '" + method + "'" +
                suggest(method, names));
        return {};
    };
    // Resolves the bindings under one key of one component and hands each one found to add, in the
    // order of the file. A control without that section or key simply gets no handlers.
    auto each = [&](const char* component, const char* key, auto&& add) {
        auto c = d.find(component);
        if (c == d.end()) return;
        auto list = c->find(key);
        if (list == c->end()) return;
        // Messages raised during the lookups name this component and key; both are cleared after
        // the loop so that later messages don't carry them.
        at.part = component;
        at.field = key;
        for (const Json& binding : *list) {
            HandlerList::Entry e = lookup(binding);
            // An entry that wasn't found is dropped here, and the remaining bindings are still
            // connected.
            if (e.plain || e.valued) add(e, binding);
        }
        at.part.clear();
        at.field.clear();
    };
    // Buttons and input fields have no number to pass on, so a handler that takes one is reported,
    // and the empty function returned makes the caller leave it out.
    auto plain = [&](const HandlerList::Entry& e, const Json& binding) {
        if (!e.plain)
            problem("handler " + show(binding) + " takes a value; only a slider can call it");
        return e.plain;
    };
    if (auto* button = o.get<UiButton>()) {
        // Makes the adder for one of the button's three lists, so that click, press and release
        // share the same check.
        auto into = [&](std::vector<std::function<void()>>& to) {
            return [&](const HandlerList::Entry& e, const Json& binding) {
                if (auto f = plain(e, binding)) to.push_back(std::move(f));
            };
        };
        each("button", "on_click", into(button->on_click));
        each("button", "on_press", into(button->on_press));
        each("button", "on_release", into(button->on_release));
    }
    if (auto* slider = o.get<UiSlider>())
        each("slider", "on_change", [&](const HandlerList::Entry& e, const Json&) {
            // A slider accepts both kinds: a handler with a parameter gets the new value, and a
            // plain one is wrapped in a function that drops it.
            if (e.valued)
                slider->on_value_changed.push_back(e.valued);
            else
                slider->on_value_changed.push_back([f = e.plain](float) { f(); });
        });
    if (auto* field = o.get<UiInputField>())
        each("input_field", "on_end_edit", [&](const HandlerList::Entry& e, const Json& binding) {
            // The field passes its text to its listeners, but a plain handler has no parameter for
            // it, so the wrapper discards the text.
            if (auto f = plain(e, binding))
                field->on_end_edit.push_back([f](const std::string&) { f(); });
        });
}

}  // namespace zd
