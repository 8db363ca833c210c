/*
 * Assembles a small scene around a real player so that tests can drive whole frames without
 * loading the yard. The constructor clears state that outlives a scene, creates the HUD, body,
 * camera and sound objects, then stores pointers to them in the player's fields. A test may add
 * objects of its own before begin(), which completes the pending creations and runs one frame.
 * After that, tests move the controls or report ground contact between frames and read the results
 * through the pointers kept in the rig.
 */
#include "player/player_fixture.h"

#include "audio/Music_ingame_manager.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "run/gamemanager.h"

namespace zd::test {

// These flags are static, so they survive the rig that set them. Without the reset, a button left
// pressed at the end of one test would still be down in the next.
void reset_touch_flags() {
    mobile_control::is_mobile_fire = false;
    mobile_control::is_mobile_jump = false;
    mobile_control::is_mobile_reload = false;
    mobile_control::is_mobile_run = false;
    mobile_control::is_mobile_night = false;
    mobile_control::is_mobile_genade = false;
    mobile_control::is_mobile_aim = false;
    mobile_control::numb_weapon = 0;
    mobile_control::is_weapon_0 = false;
    mobile_control::is_weapon_1 = false;
    mobile_control::is_weapon_2 = false;
    mobile_control::is_pause = false;
}

namespace {

// The returned component belongs to the new object, so the pointer is good only as long as that
// object exists.
UiImage* ui_image(Scene& s, SceneObject& parent, const char* name, Color c = {}) {
    SceneObject& o = s.create(name, &parent);
    o.add<UiRect>();
    auto& img = o.add<UiImage>();
    img.color = c;
    return &img;
}

UiText* ui_text(Scene& s, SceneObject& parent, const char* name) {
    SceneObject& o = s.create(name, &parent);
    o.add<UiRect>();
    return &o.add<UiText>();
}

// Returns a recipe, not a gun: the lambda runs when the template is instantiated, after this
// function has returned, which is why num and sniper are captured by value.
ObjectTemplate gun_template(const char* name, int num, bool sniper) {
    return ObjectTemplate(name, [num, sniper](SceneObject& root) {
        root.add<AudioSource>();
        root.add<AnimationController>();
        auto& g = root.add<gun_pistol>();
        g.max_ammo = 30;
        g.curr_ammo = 30;
        g.max_capital_ammo = 90;
        g.curr_capital_ammo = 90;
        g.max_time_reload = 1;
        g.second_fire = 0.1f;
        g.rate_aim = 10;
        g.is_sniper = sniper;
        g.num = num;
    });
}

}  // namespace

// Leaves the new objects pending, so a caller can still add to the scene, as the perk tests do,
// before begin() starts everything together.
PlayerRig::PlayerRig(PlayerRigOptions o) {
    reset_touch_flags();
    // Static as well, so both are set again for each rig instead of carrying over from the
    // previous test.
    gamemanager::is_game_start = false;
    gamemanager::rate_hungry = 0;
    s = &engine.start_empty_scene("player_test");
    // Look input is scaled by this saved value. Once it is deleted a drag no longer turns the
    // view, so it must be present before the first frame.
    prefs().set_float("sensi", 1);

    canvas = &s->create("Canvas");
    canvas->add<UiRect>().screen = true;
    hud_anim = &canvas->add<AnimationController>();
    hp_image = ui_image(*s, *canvas, "hp");
    missing_bar = ui_image(*s, *canvas, "hp_lost");
    object_stanima = &s->create("stamina", canvas);
    object_stanima->add<UiRect>();
    stamina_img = ui_image(*s, *object_stanima, "bar", {0.2f, 0.9f, 0.4f, 1});
    stamina_bg = ui_image(*s, *object_stanima, "bg", {0.1f, 0.1f, 0.1f, 0.5f});
    text_stamina = ui_text(*s, *object_stanima, "text");
    text_hp = ui_text(*s, *canvas, "hp_text");
    hurry_img = ui_image(*s, *canvas, "hunger");
    batt_img = ui_image(*s, *canvas, "battery");
    text_batt = ui_text(*s, *canvas, "battery_text");
    text_ammo = ui_text(*s, *canvas, "ammo");
    text_genade = ui_text(*s, *canvas, "genade");
    panel_pause = &s->create("pause", canvas);
    panel_pause->set_active(false);
    move_stick = &s->create("move", canvas);
    move_stick->add<VirtualJoystick>();
    fire_stick = &s->create("fire", canvas);
    fire_stick->add<VirtualJoystick>();
    look_area = &s->create("look", canvas);
    look_area->add<TouchArea>();

    night_vision = &s->create("night_vision");
    night_vision->set_active(false);
    cam_sniper = &s->create("cam_sniper");
    cam_sniper->set_active(false);

    body = &s->create("Player");
    body->tag = "Player";
    body->layer = 11;
    Collider::add_capsule(*body, 0.4f, 1.8f);
    auto& rb = body->add<RigidBody>();
    // The scene has no floor, so gravity would pull the body down between frames and disturb the
    // velocities that tests compare.
    rb.set_use_gravity(false);
    rb.set_freeze_rotation(true);
    stat = &body->add<Player_Stat>();
    stat->hp = 100;
    stat->stamina = 100;
    stat->dmg = 10;
    // Walking speed is this value / 100, so 300 gives 3; aiming with the default gun divides by
    // 300 and gives 1.
    stat->speed_run = 300;
    stat->hungry = 100;
    mc = &body->add<mobile_control>();
    mc->touch_arena = look_area;
    p = &body->add<Player>();

    anchor = &s->create("anchor", body);
    anchor->set_local_position({0, 1.6f, 0});
    cam = &s->create("cam", anchor);
    // The normal view: aiming narrows it from here, running widens it towards Run_field_OV, and
    // both return to 60.
    cam->add<Camera>().field_of_view = 60;
    cam_anim = &cam->add<AnimationController>();
    hand = &s->create("hand", cam);
    rig_aim = &s->create("rig_aim", cam);
    fps_pos = &s->create("fps_pos", body);
    fps_pos->set_local_position({0, 1.6f, 0.1f});
    zombie = &s->create("zombie_player", body);
    body_anim = &zombie->add<AnimationController>();
    head = &s->create("head", zombie);
    head->set_local_position({0, 1.7f, 0});
    pos_blood = &s->create("pos_blood", body);
    pos_blood->set_local_position({0, 1.2f, 0.3f});

    p->cam = cam;
    p->fps_pos = fps_pos;
    p->player = body;
    p->anchor = anchor;
    p->zombie_player = zombie;
    p->hp_image = hp_image;
    p->dying_height = 0.5f;
    p->image_missing_hp_bar = missing_bar;
    p->speed_missing_hp_bar = 100;
    p->time_revive = 5.5f;
    p->stamina_cost = 20;
    p->stamina_refill = 10;
    p->image_stamina = stamina_img;
    p->full_alpha_stamina = 1;
    p->image_bg_stamina = stamina_bg;
    p->hurry_cost = 1;
    p->image_hurry = hurry_img;
    p->text_hp = text_hp;
    p->text_stamina = text_stamina;
    p->object_stanima = object_stanima;
    p->partical_bool = ObjectTemplate("blood", [](SceneObject&) {});
    p->pos_blood = pos_blood;
    p->head = head;
    p->max_batt = 100;
    p->canvas = canvas;
    p->max_quantity_genade = 3;
    p->quantity_genade = 2;
    // Limits of the view's tilt in degrees. A drag of -100 at sensitivity 1 tilts by 20 a frame,
    // so five frames would reach 100 but stop at 60.
    p->min_y = -60;
    p->max_y = 60;
    p->sensivity = 1;
    p->force_jump = 300;
    p->Run_field_OV = 70;
    p->rig_aim = rig_aim;
    p->joystick = move_stick;
    p->joystick3 = fire_stick;
    // The landing delay is counted twice a frame, so 0.5 here lasts 0.25 s of frame time.
    p->max_time_jump = 0.5f;
    p->max_time_cd_atk = 1;
    p->time_reload = 1;
    p->night_vision = night_vision;
    p->text_ammo = text_ammo;
    p->max_time_swapping = 2;
    p->panel_pause = panel_pause;
    p->cam_sniper = cam_sniper;
    p->img_batt = batt_img;
    p->text_batt = text_batt;
    p->force_throw = 500;
    p->object_genade = ObjectTemplate("genade", [](SceneObject& g) {
        Collider::add_sphere(g, 0.1f);
        g.add<RigidBody>().set_use_gravity(false);
    });
    p->max_time_hoding_genade = 0.5f;
    p->text_genade = text_genade;

    SceneObject& world_cues = s->create("world_cues");
    world_cues.add<AudioSource>();
    world_cues.add<Music_ingame_manager>().zombie_hit_player = {{"zombie_hit_1"}};

    sound_obj = &s->create("player_sound");
    // Must be a reference: ps->sound keeps the address of this component, and a copy would be gone
    // when the constructor returns.
    auto& src = sound_obj->add<AudioSource>();
    ps = &sound_obj->add<player_sound>();
    ps->sound = &src;
    ps->sound_footstep = {{"step_1"}, {"step_2"}};
    ps->rate_walk_footstep = 0.5f;
    ps->rate_run_footstep = 0.3f;
    ps->zombiesound = {{"roar_1"}};
    // Equal bounds leave 1000 as the single possible value, so the interval cannot vary between
    // runs.
    ps->min_rate_zombiesound = 1000;
    ps->max_rate_zombiesound = 1000;
    // The perk tests count plays by these four clip names; a renamed clip would be counted as
    // zero.
    ps->rage = {"perk_rage"};
    ps->regen = {"perk_regen"};
    ps->revive = {"perk_revive"};
    ps->invi = {"perk_invi"};
    ps->night_vision = {"night_on"};
    ps->swap_gun = {"swap_gun"};
    ps->aim_gun = {"aim_gun"};
    ps->joystick = move_stick;
    ps->skill_s1 = {"skill_sprint"};

    // Optional, since most tests need no inventory. It offers one weapon of each kind, and the
    // knife's template adds no components.
    if (o.with_loadout) {
        SceneObject& l = s->create("inventory");
        inv = &l.add<inventory>();
        inv->hand = hand;
        inv->melee_weapon = {ObjectTemplate("knife", [](SceneObject&) {})};
        inv->secondary_weapon = {gun_template("pistol", 2, false)};
        inv->primary_weapon = {gun_template("sniper", 3, true)};
        inv->max_time_change = 3;
    }
}

// Flushing comes first so that objects added since the constructor take part in this frame. Frame
// counts in the tests start after it.
void PlayerRig::begin() {
    s->flush_creations();
    frame();
}

// Puts a loaded gun in the player's hand directly, bypassing the inventory. Without it the player
// holds a melee weapon and the aim button has no effect.
gun_pistol& PlayerRig::give_gun(float rate_aim, bool sniper) {
    SceneObject& o = s->create("gun", hand);
    o.add<AudioSource>();
    auto& g = o.add<gun_pistol>();
    g.max_ammo = 30;
    g.curr_ammo = 30;
    g.max_capital_ammo = 90;
    g.curr_capital_ammo = 90;
    g.max_time_reload = 1;
    g.second_fire = 0.1f;
    g.rate_aim = rate_aim;
    g.is_sniper = sniper;
    g.num = 2;
    // Completes the gun's creation before the player is pointed at it, so the next frame finds it
    // ready.
    s->flush_creations();
    p->weapon = &o;
    p->is_meele = false;
    return g;
}

// Reports the contact straight to the player, because the ground object has no collider for
// physics to hit. The object is made once and reused; a test that needs lasting contact repeats
// the call before each frame.
void PlayerRig::touch_ground() {
    if (!ground) {
        ground = &s->create("ground");
        ground->tag = "ground";
    }
    Contact c;
    c.other = ground;
    p->on_collision_stay(c);
}

// Call touch_ground() at least once before this, since it creates the object that this contact
// names.
void PlayerRig::leave_ground() {
    Contact c;
    c.other = ground;
    p->on_collision_exit(c);
}

}  // namespace zd::test
