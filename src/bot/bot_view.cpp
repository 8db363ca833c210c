// What the bot can touch and what it can see: the run's controls and HUD by their places under
// the canvas, the view from the camera, and the zombies and barrels in the yard.
#include <charconv>
#include <string_view>

#include "bot/bot.h"
#include "platform/anim/animation_controller.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// Reads the run for the bot in two stages: the controls are looked up by canvas path into a
// BotControls, and read_view then turns their text and fill, plus the scene's objects, into
// numbers and position lists. A path or component that isn't there gives a null pointer, which
// complete() detects and missing_bot_controls names. read_view uses the camera, hp, stamina,
// hunger, ammo and grenades pointers of c_ without a test, so they must be found before it runs.
// It refills one view_ and returns a reference to it, so the next call overwrites what a caller
// still holds.
constexpr const char* kControls = "Canvas/controls/";
constexpr const char* kHud = "Canvas/hud/";

template <class T>
T* component_at(Scene& s, const std::string& path) {
    SceneObject* o = s.find(path);
    // Null covers both no object at the path and an object without a T, so a caller can't tell the
    // two apart.
    return exists(o) ? o->get<T>() : nullptr;
}

UiButton* button(Scene& s, const char* name) {
    return component_at<UiButton>(s, std::string(kControls) + name);
}

// The camera the player looks through: the one carried by the player's body.
SceneObject* player_camera(Scene& s) {
    // A tagged object without a camera is passed over, and the first camera found wins.
    for (SceneObject* p : s.find_with_tag("Player"))
        if (Camera* cam = p->get_in_children<Camera>()) return &cam->object();
    return nullptr;
}

// Whether the eye sees the object's chest, past the player's own body (`hits`: the ray's list,
// kept by the caller).
bool in_sight(Scene& s, Vec3 eye, const SceneObject* target, float chest,
              std::vector<RayHit>& hits) {
    const Vec3 to = target->position() + Vec3{0, chest, 0} - eye;
    const float d = length(to);
    // Guards the division by d below: an eye standing at the chest point has no direction to cast
    // in, and counts as seeing it.
    if (d < 0.01f) return true;
    s.physics().raycast_all_as_left(eye, to / d, d + 0.5f, hits);  // brought up to date already
    for (const RayHit& hit : hits) {
        const SceneObject* o = hit.object;
        // The first hit that isn't tagged Player settles the answer, so the result depends on the
        // order of the list. The tag is read from the hit object itself, not from its parents. A
        // hit without an object blocks the view.
        if (o && o->tag == "Player") continue;
        // The collider may sit on a child of the target, so the climb through the parents looks
        // for the target at each level.
        for (; o; o = o->parent())
            if (o == target) return true;
        return false;
    }
    // Nothing but the player was hit, so the way is clear, even for a target the ray didn't touch.
    return true;
}

// A zombie lies down when it dies; its figure's pose says so.
bool alive(const SceneObject* o) {
    if (!o->active_in_hierarchy()) return false;
    const auto* anim = o->get<AnimationController>();
    // An object without an AnimationController of its own counts as alive.
    return !(anim && anim->get_bool("isdie"));
}

// The whole text must be one number: "12" passes, while "", " 12" and "12a" fail. A failed call
// can still have written to out, since "12a" stores 12 before the end check refuses it.
bool parse_int(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// A control added to BotControls needs its lookup in find_bot_controls, its test here and its name
// in missing_bot_controls.
bool BotControls::complete() const {
    for (UiButton* b : slot)
        if (!b) return false;
    return look && move && fire_stick && fire && aim && reload && jump && genade && run && night &&
           pause && ammo && grenades && hp && stamina && hunger && camera;
}

BotControls find_bot_controls(Scene& s) {
    BotControls c;
    const std::string controls = kControls, hud = kHud;
    c.look = component_at<TouchArea>(s, controls + "touch_look");
    c.move = component_at<VirtualJoystick>(s, controls + "joystick_move");
    // The fire control is one object with two components: this stick and the button taken from the
    // same path on the next line.
    c.fire_stick = component_at<VirtualJoystick>(s, controls + "joystick_fire");
    c.fire = button(s, "joystick_fire");
    c.aim = button(s, "btn_aim");
    c.reload = button(s, "btn_reload");
    c.jump = button(s, "btn_jump");
    c.genade = button(s, "btn_genade");
    c.run = button(s, "btn_run");
    c.night = button(s, "btn_night");
    c.slot[0] = button(s, "btn_weapon0");
    c.slot[1] = button(s, "btn_weapon1");
    c.slot[2] = button(s, "btn_weapon2");
    c.pause = button(s, "btn_pause");
    c.ammo = component_at<UiText>(s, hud + "ammo");
    c.grenades = component_at<UiText>(s, controls + "btn_genade/count");
    c.hp = component_at<UiText>(s, hud + "hp_bg/hp_text");
    c.stamina = component_at<UiImage>(s, hud + "stamina/bar");
    c.hunger = component_at<UiImage>(s, hud + "hunger_bg/hunger");
    c.camera = player_camera(s);
    return c;
}

// Does its own lookup and gives an empty string when nothing is missing, otherwise a list such as
// "controls/btn_aim, hud/ammo (text)".
std::string missing_bot_controls(Scene& s) {
    const BotControls c = find_bot_controls(s);
    std::string out;
    auto need = [&out](const void* p, const char* name) {
        if (!p) out += (out.empty() ? "" : ", ") + std::string(name);
    };
    need(c.look, "controls/touch_look (touch area)");
    need(c.move, "controls/joystick_move (joystick)");
    need(c.fire_stick, "controls/joystick_fire (joystick)");
    need(c.fire, "controls/joystick_fire (button)");
    need(c.aim, "controls/btn_aim");
    need(c.reload, "controls/btn_reload");
    need(c.jump, "controls/btn_jump");
    need(c.genade, "controls/btn_genade");
    need(c.run, "controls/btn_run");
    need(c.night, "controls/btn_night");
    need(c.slot[0], "controls/btn_weapon0");
    need(c.slot[1], "controls/btn_weapon1");
    need(c.slot[2], "controls/btn_weapon2");
    need(c.pause, "controls/btn_pause");
    need(c.ammo, "hud/ammo (text)");
    need(c.grenades, "controls/btn_genade/count (text)");
    need(c.hp, "hud/hp_bg/hp_text (text)");
    need(c.stamina, "hud/stamina/bar (image)");
    need(c.hunger, "hud/hunger_bg/hunger (image)");
    need(c.camera, "the player's camera");
    return out;
}

// Splits at the first slash, so "30/90" gives 30 and 90, while "30 / 90" fails on its spaces. With
// "30/x" the result is false but first already holds 30.
bool parse_count_pair(const std::string& text, int& first, int& second) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    const std::string_view all(text);
    return parse_int(all.substr(0, slash), first) && parse_int(all.substr(slash + 1), second);
}

const BotView& Bot::read_view() {
    BotView& v = view_;
    for (std::vector<Vec3>* list : {&v.zombies, &v.barrels, &v.obstacles, &v.live_grenades,
                                    &v.ammo_boxes, &v.medkits, &v.grenade_boxes, &v.cases})
        list->clear();
    // These flags run parallel to zombies: index i means the same enemy in all six lists, so the
    // loop below must push one value into each for an enemy it keeps.
    for (std::vector<bool>* list : {&v.big, &v.in_sight, &v.rager, &v.armed, &v.roamer})
        list->clear();
    v.eye = c_.camera->position();
    v.look = c_.camera->forward();
    int hp = 0;
    // Health text that isn't a plain whole number reads as 0.
    v.hp = parse_int(c_.hp->text, hp) ? static_cast<float>(hp) : 0;
    v.stamina = c_.stamina->fill_amount;
    v.hunger = c_.hunger->fill_amount;
    v.mag = v.reserve = 0;
    v.gun = parse_count_pair(c_.ammo->text, v.mag, v.reserve);
    int capacity = 0;
    // A half-read pair may have left a number behind, so a failure puts the count back to 0.
    if (!parse_count_pair(c_.grenades->text, v.grenades, capacity)) v.grenades = 0;
    std::vector<SceneObject*>& enemies = enemies_;
    scene_->find_with_tag("enemy", enemies);
    scene_->find_with_tag("police", others_);
    enemies.insert(enemies.end(), others_.begin(), others_.end());
    for (SceneObject* z : enemies) {
        if (!alive(z)) continue;
        v.zombies.push_back(z->position());
        const SkinnedMesh* figure = z->get_in_children<SkinnedMesh>();
        const bool armed = z->tag == "police";
        v.armed.push_back(armed);
        // Common zombies wear the zombie builds ("zombie_a"...) or the roamer's.
        const bool common =
            figure && (figure->mesh.rfind("zombie", 0) == 0 || figure->mesh == "roamer");
        // Police are never big, nor is an enemy without a figure. A "zombie_a" 1.8 high isn't big
        // and one 2.0 high is; "foxy" is big at either height, because its build isn't a common
        // one.
        const bool big = !armed && figure && (figure->height > 1.95f || !common);
        v.big.push_back(big);
        v.rager.push_back(figure && figure->mesh == "foxy");
        v.roamer.push_back(figure && figure->mesh == "roamer");
        // The sight test aims higher on a big body, 1.4 above its position instead of 1.1, and
        // needs v.eye set beforehand.
        v.in_sight.push_back(in_sight(*scene_, v.eye, z, big ? 1.4f : 1.1f, hits_));
    }
    scene_->find_with_tag("object_atk", others_);
    for (SceneObject* b : others_) {
        const SceneObject* parent = b->parent();
        // A tagged object directly under another tagged one is a part of it, so one barrel isn't
        // listed twice.
        if (b->active_in_hierarchy() && !(parent && parent->tag == "object_atk"))
            v.barrels.push_back(b->position());
    }
    for (SceneObject* o : scene_->roots()) {
        if (!exists(o) || !o->active_in_hierarchy()) continue;
        // Only root objects are matched here, by exact name; the boxes under "supplies" whose
        // names begin the same way are gathered separately below.
        if (o->name == "genade") v.live_grenades.push_back(o->position());
        if (o->name == "weapon_case") v.cases.push_back(o->position());
    }
    for (const char* group : {"crates", "lamps"})
        if (SceneObject* g = scene_->find(group))
            for (SceneObject* o : g->children())
                if (exists(o) && o->active_in_hierarchy()) v.obstacles.push_back(o->position());
    if (SceneObject* supplies = scene_->find("supplies")) {
        for (SceneObject* box : supplies->children()) {
            if (!exists(box) || !box->active_in_hierarchy()) continue;
            const std::string& n = box->name;
            // Names are matched by their beginning, so "ammo", "ammo_2" and the like all count as
            // ammo boxes.
            if (n.rfind("ammo", 0) == 0) v.ammo_boxes.push_back(box->position());
            if (n.rfind("medkit", 0) == 0) v.medkits.push_back(box->position());
            if (n.rfind("genade", 0) == 0) v.grenade_boxes.push_back(box->position());
        }
    }
    return v;
}

}  // namespace zd
