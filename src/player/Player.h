// The player: the first-person body in every gameplay scene. Its vitals (health, stamina, hunger,
// damage intake, the lagging lost-health bar, death), its movement, look, running, jumping and
// field of view, and its combat actions (aiming, reloading, swapping, night vision, grenades,
// pause). The frame hook runs all of them in one fixed order.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class AnimationController;
class RigidBody;
class Collider;
class UiImage;
class UiText;

// Other behaviours write straight into these fields: perk adds to curr_hp, scales damage and
// raises is_revive. The steps then settle the results, so a raw change to health is capped and
// checked for death only at the next showhp.
class Player : public Behaviour {
  public:
    const char* type_name() const override { return "Player"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;
    void on_collision_stay(const Contact& c) override;
    void on_collision_exit(const Contact& c) override;
    void on_detach() override;

    // ---- vitals --------------------------------------------------------------------------
    Ref<SceneObject> cam;
    Ref<SceneObject> fps_pos;
    Ref<AnimationController> anima_cam;
    Ref<SceneObject> player;
    Ref<RigidBody> rb;
    Ref<SceneObject> anchor;
    float rootx = 0;
    // Recomputed by runing on each call, so a value written elsewhere lasts only until then.
    float speed = 0;
    Ref<AnimationController> anima;
    Ref<SceneObject> zombie_player;
    bool is_atk = false;
    bool isrun = false;
    bool isdie = false;
    float curr_hp = 0;
    float curr_stamina = 0;
    float dmg = 0;
    float curr_hurry = 0;
    float max_hp = 0;
    float max_stamina = 0;
    float max_hurry = 0;
    Ref<UiImage> hp_image;
    Ref<Collider> col_player;
    // Collider height that a revival grows back toward, 0.01 a call; dying shrinks it toward
    // dying_height, 0.1 a call.
    float defa_height = 0;
    float dying_height = 0;
    // A health amount, not a time: the value the lagging bar shows. With speed_missing_hp_bar 600
    // and 0.02 s frames a step is 12, so a fall from 80 to 50 health shows 68, 56, then 50,
    // because the last step would overshoot.
    float missing_hp_time = 0;
    float missing_hp_second_time = 0;
    // Time of the lagging bar's last step; takedmg does not touch it.
    float last_time_dmg_take = 0;
    Ref<UiImage> image_missing_hp_bar;
    float speed_missing_hp_bar = 0;
    // Seconds left in a revival. count_revive sets it to 5.5 when one ends, ready for the next;
    // the first uses whatever value is already here.
    float time_revive = 0;
    bool is_revive = false;
    // Blocks damage and also stops hunger from draining.
    bool invicible = false;
    // Seconds spent dead, added up by dead_steps. perk accepts a revive from 4.5 on, and a
    // finished revival returns it to 0.
    float die_time = 0;
    float stamina_cost = 0;
    float time_refill_stanima = 0;
    float stamina_refill = 0;
    bool isrefill_stamina = false;
    Ref<UiImage> image_stamina;
    // Grows per call, not per second, so refilling depends on frame rate: with stamina_refill 10,
    // the first 100 refilling calls give back 50.5 stamina.
    float scale_time_refill_stamina = 0;
    Color defa_alpha_stamina;
    float defa_r_stamina = 0;
    float defa_b_stamina = 0;
    float defa_g_stamina = 0;
    float full_alpha_stamina = 0;
    Ref<UiImage> image_bg_stamina;
    float hurry_cost = 0;
    Ref<UiImage> image_hurry;
    Ref<UiText> text_hp;
    Ref<UiText> text_stamina;
    Ref<SceneObject> object_stanima;
    ObjectTemplate partical_bool;
    Ref<SceneObject> pos_blood;
    float dmg_deal = 1;
    float dmg_take = 1;
    // Counts only while running, and by half: with speed_run 400 and a bonus of 1, walking speed
    // is 4 and running speed is 4 * 1.5 + 0.5 = 6.5.
    float speed_bonus = 1;
    bool is_aim = false;
    Ref<SceneObject> weapon;
    bool is_reload = false;
    static inline Player* instance = nullptr;
    bool is_meele = false;
    bool is_swapping = false;
    bool is_meele_atk = false;
    Ref<SceneObject> head;
    // The body's absolute heading. The rotation is rebuilt from it, so a turn applied directly to
    // the object is lost at the next look step.
    float rate_recoil_x = 0;
    float max_batt = 0;
    float curr_batt = 0;
    Ref<SceneObject> canvas;
    int max_quantity_genade = 0;
    int quantity_genade = 0;

    // ---- movement, camera and animation --------------------------------------------------
    float xcam = 0;
    float ycam = 0;
    float xmove = 0;
    float ymove = 0;
    Vec3 dir;
    float min_y = 0;
    float max_y = 0;
    float sensivity = 0;
    bool is_can_jump = false;
    float force_jump = 0;
    // Aiming narrows the view from here by the firearm's rate_aim, in steps of 2 that may pass the
    // limit by less than one step: from 60 with rate_aim 20 it settles at 39.
    float Default_field_OV = 60;
    float Run_field_OV = 0;
    // While false, count_jump never gives the jump back, even after curr_time_jump has run out.
    bool is_count_jump = false;
    Ref<SceneObject> rig_aim;
    Ref<SceneObject> joystick;  // carries the movement joystick
    Vec2 joystick2;
    Ref<SceneObject> joystick3;  // carries the fire control's joystick
    float curr_time_jump = 0;
    float max_time_jump = 0;

    // ---- combat actions ------------------------------------------------------------------
    int randomatk = 0;
    float time_cd_atk = 0;
    float max_time_cd_atk = 0;
    bool is_cd_atk = false;
    float time_reload = 0;
    Ref<SceneObject> night_vision;
    bool is_night_vision = false;
    Ref<UiText> text_ammo;
    Ref<SceneObject> gun;
    std::vector<Ref<SceneObject>> allweapon;
    float time_swapping = 0;
    float max_time_swapping = 0;
    Ref<SceneObject> panel_pause;
    bool is_pause = false;
    std::string firstkey;
    std::string secondkey;
    int numb_key = 0;
    Ref<SceneObject> cam_sniper;
    Ref<UiImage> img_batt;
    Ref<UiText> text_batt;
    float force_throw = 0;
    bool can_throw = false;
    ObjectTemplate object_genade;
    float time_hoding_genade = 0;
    float max_time_hoding_genade = 0;
    bool is_hoding_genade = false;
    Ref<UiText> text_genade;
    bool sound_aim_gun = false;

    // ---- vitals steps --------------------------------------------------------------------
    void takedmg(int dmg);
    void showhp();
    void try_die();
    void missing_hp();
    void show_stamina();
    void show_text();
    void checkrun_stamina();
    void count_hurry();
    void show_hurry();
    // Adds without a cap; count_hurry trims the excess to max_hurry, but not while invicible is
    // set or before the game starts.
    void take_hurry(int meat);
    void count_revive();
    // Every frame while dead: the view follows the falling head, the body stops.
    void dead_steps();

    // ---- movement steps ------------------------------------------------------------------
    void anima_control();
    void tryjump();
    void count_jump();
    void jump();
    void Player_cam_movement();
    void Player_control_movement();
    // Must follow anima_control, which clears the camera's isrun flag that this sets again.
    void runing();
    void change_Fov();

    // ---- combat steps --------------------------------------------------------------------
    void control_pause();
    void show_batt();
    void show_genade();
    void check_genade();
    void check_batt();
    void check_swap();
    void swap_weapon();
    void turn_night_vision();
    void aim();
    void tryattack();
    void reload_ammo();
    void click_resume();
    void swap_weapon_slot1();
    void swap_weapon_slot2();
    void swap_weapon_slot3();
    // The run starts with the melee weapon in hand.
    void take_melee_weapon();
    void show_random_atk();
    void attack();
    void atking();
    void cd_atk();
    void set_weapon(int num);
    void check_swap_key_slot2();
    void check_swap_key_slot3();
    void check_last_key(std::string First_key);
};

}  // namespace zd
