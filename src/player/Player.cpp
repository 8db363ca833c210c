// The player's creation, the fixed order of its frame, its scene fields and the ground contacts.
#include "player/Player.h"

#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player_Stat.h"
#include "weapons/effect_pool.h"

namespace zd {

// Pairs the player's state with field names, prepares it when the scene starts and steps it each
// frame in a fixed order. start takes the limits from Player_Stat when the object carries one,
// fills the meters from them and looks up the collider, body and animation controllers, which are
// not among the named fields. update refreshes the displays first and then runs either the dead
// player's steps or the living player's controls. Between frames the ground contacts keep
// is_count_jump current for jumping.
void Player::fields(FieldVisitor& v) {
    v.field("cam", cam);
    v.field("fps_pos", fps_pos);
    v.field("player", player);
    v.field("anchor", anchor);
    v.field("rootx", rootx);
    v.field("speed", speed);
    v.field("zombie_player", zombie_player);
    v.field("is_atk", is_atk);
    v.field("isrun", isrun);
    v.field("isdie", isdie);
    v.field("curr_hp", curr_hp);
    v.field("curr_stamina", curr_stamina);
    v.field("dmg", dmg);
    v.field("curr_hurry", curr_hurry);
    v.field("max_hp", max_hp);
    v.field("max_stamina", max_stamina);
    v.field("max_hurry", max_hurry);
    v.field("hp_image", hp_image);
    v.field("defa_height", defa_height);
    v.field("dying_height", dying_height);
    v.field("missing_hp_time", missing_hp_time);
    v.field("missing_hp_second_time", missing_hp_second_time);
    v.field("last_time_dmg_take", last_time_dmg_take);
    v.field("image_missing_hp_bar", image_missing_hp_bar);
    v.field("speed_missing_hp_bar", speed_missing_hp_bar);
    v.field("time_revive", time_revive);
    v.field("is_revive", is_revive);
    v.field("invicible", invicible);
    v.field("die_time", die_time);
    v.field("stamina_cost", stamina_cost);
    v.field("time_refill_stanima", time_refill_stanima);
    v.field("stamina_refill", stamina_refill);
    v.field("isrefill_stamina", isrefill_stamina);
    v.field("image_stamina", image_stamina);
    v.field("scale_time_refill_stamina", scale_time_refill_stamina);
    v.field("defa_alpha_stamina", defa_alpha_stamina);
    v.field("defa_r_stamina", defa_r_stamina);
    v.field("defa_b_stamina", defa_b_stamina);
    v.field("defa_g_stamina", defa_g_stamina);
    v.field("full_alpha_stamina", full_alpha_stamina);
    v.field("image_bg_stamina", image_bg_stamina);
    v.field("hurry_cost", hurry_cost);
    v.field("image_hurry", image_hurry);
    v.field("text_hp", text_hp);
    v.field("text_stamina", text_stamina);
    v.field("object_stanima", object_stanima);
    v.field("partical_bool", partical_bool);
    v.field("pos_blood", pos_blood);
    v.field("dmg_deal", dmg_deal);
    v.field("dmg_take", dmg_take);
    v.field("speed_bonus", speed_bonus);
    v.field("is_aim", is_aim);
    v.field("weapon", weapon);
    v.field("is_reload", is_reload);
    v.field("is_meele", is_meele);
    v.field("is_swapping", is_swapping);
    v.field("is_meele_atk", is_meele_atk);
    v.field("head", head);
    v.field("rate_recoil_x", rate_recoil_x);
    v.field("max_batt", max_batt);
    v.field("curr_batt", curr_batt);
    v.field("canvas", canvas);
    v.field("max_quantity_genade", max_quantity_genade);
    v.field("quantity_genade", quantity_genade);

    v.field("xcam", xcam);
    v.field("ycam", ycam);
    v.field("xmove", xmove);
    v.field("ymove", ymove);
    v.field("dir", dir);
    v.field("min_y", min_y);
    v.field("max_y", max_y);
    v.field("sensivity", sensivity);
    v.field("is_can_jump", is_can_jump);
    v.field("force_jump", force_jump);
    v.field("Default_field_OV", Default_field_OV);
    v.field("Run_field_OV", Run_field_OV);
    v.field("is_count_jump", is_count_jump);
    v.field("rig_aim", rig_aim);
    v.field("joystick", joystick);
    v.field("joystick3", joystick3);
    v.field("curr_time_jump", curr_time_jump);
    v.field("max_time_jump", max_time_jump);

    v.field("randomatk", randomatk);
    v.field("time_cd_atk", time_cd_atk);
    v.field("max_time_cd_atk", max_time_cd_atk);
    v.field("is_cd_atk", is_cd_atk);
    v.field("time_reload", time_reload);
    v.field("night_vision", night_vision);
    v.field("is_night_vision", is_night_vision);
    v.field("text_ammo", text_ammo);
    v.field("gun", gun);
    v.field("allweapon", allweapon);
    v.field("time_swapping", time_swapping);
    v.field("max_time_swapping", max_time_swapping);
    v.field("panel_pause", panel_pause);
    v.field("is_pause", is_pause);
    v.field("firstkey", firstkey);
    v.field("secondkey", secondkey);
    v.field("numb_key", numb_key);
    v.field("cam_sniper", cam_sniper);
    v.field("img_batt", img_batt);
    v.field("text_batt", text_batt);
    v.field("force_throw", force_throw);
    v.field("can_throw", can_throw);
    v.field("object_genade", object_genade);
    v.field("time_hoding_genade", time_hoding_genade);
    v.field("max_time_hoding_genade", max_time_hoding_genade);
    v.field("is_hoding_genade", is_hoding_genade);
    v.field("text_genade", text_genade);
    v.field("sound_aim_gun", sound_aim_gun);
}

// Each name is tied to a lambda that holds a plain pointer to this player, so a bound name may be
// called only while the player exists.
void Player::methods(MethodVisitor& v) {
    v.method("click_resume", [this] { click_resume(); });
    // Not bound by the yard; here for animation events or a designer's buttons.
    v.method("show_random_atk", [this] { show_random_atk(); });
    v.method("attack", [this] { attack(); });
    v.method("atking", [this] { atking(); });
    v.method("cd_atk", [this] { cd_atk(); });
    v.method("check_swap_key_slot2", [this] { check_swap_key_slot2(); });
    v.method("check_swap_key_slot3", [this] { check_swap_key_slot3(); });
}

// The player's blood shown at once under a crowd's bites, with room to spare.
constexpr int kBloodCopies = 24;

// The order matters: Player_Stat must be copied into the limits before the current values are
// filled from them. References that may be missing are tested before use, so a scene without a
// stamina image, collider, camera or stats still starts.
void Player::start() {
    // The light setting lives outside the player, so it is set afresh here instead of relying on
    // what was there before.
    render_settings().ambient_intensity = 0.3f;  // night vision off
    instance = this;
    keep_pooled(object().scene(), partical_bool, kBloodCopies);
    // Remembers the image's starting colour, whole and by red, green and blue, before any frame
    // has run. Without an image these fields keep the values they already had.
    if (image_stamina) {
        defa_alpha_stamina = image_stamina->color;
        defa_r_stamina = defa_alpha_stamina.r;
        defa_b_stamina = defa_alpha_stamina.b;
        defa_g_stamina = defa_alpha_stamina.g;
    }
    // A full timer with is_cd_atk false means the player starts with no attack cooldown marked as
    // running.
    time_cd_atk = max_time_cd_atk;
    is_cd_atk = false;
    col_player = object().get<Collider>();
    // defa_height records the collider's height as it is at the start; with no collider the
    // field's own value stands.
    if (col_player) defa_height = col_player->height();
    // The stats override the scene's field values. With hp 120 in Player_Stat and max_hp 100 in
    // the scene, max_hp, curr_hp and missing_hp_time all start at 120; without the component all
    // three start at 100.
    if (const auto* stat = object().get<Player_Stat>()) {
        max_hp = stat->hp;
        max_stamina = stat->stamina;
        dmg = static_cast<float>(stat->dmg);
        max_hurry = stat->hungry;
        speed = stat->speed_run;
    }
    curr_hurry = max_hurry;
    curr_hp = max_hp;
    curr_stamina = max_stamina;
    // Despite its name this holds hit points, not seconds, and starts level with curr_hp.
    missing_hp_time = max_hp;
    // In the browser build, hiding the pointer is also what leads the session to ask for pointer
    // lock.
    app().set_pointer_visible(false);
    // From here to anima_cam, a missing object leaves a null pointer, so code using these must
    // test them first.
    rb = exists(player) ? player->get<RigidBody>() : nullptr;
    anima = exists(zombie_player) ? zombie_player->get<AnimationController>() : nullptr;
    // Puts the camera at the eye point before the first frame is stepped; both objects are needed,
    // otherwise the camera stays where the scene placed it.
    if (exists(cam) && exists(fps_pos)) cam->set_position(fps_pos->position());
    anima_cam = exists(cam) ? cam->get<AnimationController>() : nullptr;
    take_melee_weapon();
    curr_batt = max_batt;
}

// If another player has started since, instance already points to that one, and the comparison
// keeps this player's departure from clearing it.
void Player::on_detach() {
    // The class-wide reference must not outlive the scene that holds this player.
    if (instance == this) instance = nullptr;
}

// Everything above the second isdie test runs for living and dead alike, apart from hunger, so
// pausing and the displays go on after death. Steps that act on the player's controls belong below
// that test.
void Player::update() {
    control_pause();
    show_batt();
    anima_control();
    show_text();
    showhp();
    show_stamina();
    // Hunger stops draining at death, and its display is no longer refreshed either.
    if (!isdie) {
        // Hunger drains through the whole run, at the director's rate.
        count_hurry();
        show_hurry();
    }
    show_genade();
    // isdie is read again here, so a death set by an earlier step of this same frame already takes
    // the dead path. The return keeps weapons, movement and jumping from running for a dead
    // player.
    if (isdie) {
        dead_steps();
        return;
    }
    check_genade();
    check_batt();
    check_swap();
    swap_weapon();
    turn_night_vision();
    aim();
    tryattack();
    reload_ammo();
    tryjump();
    checkrun_stamina();
    // The camera step comes before the movement step, so whatever it changes is already in place
    // when the player is moved in the same frame.
    Player_cam_movement();
    Player_control_movement();
    tryjump();
    runing();
    // Runs last, so it works from the state that the stamina, movement and running steps have left
    // for this frame.
    change_Fov();
}

// The ground test: standing on the ground or on an object allows the next jump.
void Player::on_collision_stay(const Contact& c) {
    // The other object may be null, so it is tested before its tag; contacts with other tags leave
    // the flag as it was.
    if (c.other && (c.other->tag == "ground" || c.other->tag == "object")) is_count_jump = true;
}

void Player::on_collision_exit(const Contact& c) {
    // Leaving one surface clears the flag even if another is still touched; the next stay contact
    // sets it again. Stepping off an "object" while on the "ground" gives false, then true once
    // the ground's contact is reported.
    if (c.other && (c.other->tag == "ground" || c.other->tag == "object")) is_count_jump = false;
}

}  // namespace zd
