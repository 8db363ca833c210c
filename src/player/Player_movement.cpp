// The player's look, movement, running, jumping, field of view and movement animation.
#include <algorithm>

#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "player/FixedJoystick.h"
#include "player/Player.h"
#include "player/Player_Stat.h"
#include "player/mobile_control.h"
#include "progress/prefs_keys.h"
#include "weapons/gun_pistol.h"

namespace zd {

namespace {

float base_speed(const Player& p) {
    const auto* stat = p.object().get<Player_Stat>();
    return stat ? stat->speed_run : 0;
}

}  // namespace

void Player::anima_control() {
    if (anima) {
        anima->set_bool("isforward", false);
        anima->set_bool("isbackward", false);
        anima->set_bool("ismoveleft", false);
        anima->set_bool("ismoveright", false);
    }
    if (anima_cam) {
        anima_cam->set_bool("ismove", false);
        anima_cam->set_bool("isrun", false);  // set again by the running step
    }
    // Sideways input wins over forward input.
    const char* chosen = nullptr;
    if (xmove > 0.1f)
        chosen = "ismoveright";
    else if (xmove < -0.1f)
        chosen = "ismoveleft";
    else if (ymove > 0.1f)
        chosen = "isforward";
    else if (ymove < -0.1f)
        chosen = "isbackward";
    else
        return;
    if (anima) anima->set_bool(chosen, true);
    if (anima_cam) anima_cam->set_bool("ismove", true);
}

void Player::tryjump() {
    count_jump();
    if (mobile_control::is_mobile_jump) {
        // A press made while the jump is not allowed is consumed and lost.
        mobile_control::is_mobile_jump = false;
        if (is_can_jump) jump();
    }
}

void Player::count_jump() {
    // Runs twice a frame, so the landing delay counts at twice the frame time.
    if (!is_can_jump) curr_time_jump -= delta_time();
    if (curr_time_jump <= 0 && is_count_jump) {
        is_can_jump = true;
        curr_time_jump = max_time_jump;
    }
}

void Player::jump() {
    if (rb) rb->add_force({0, force_jump, 0}, ForceMode::Force);
    if (anima) anima->set_trigger("isjump");
    is_can_jump = false;
}

void Player::Player_cam_movement() {
    // A damaged saved sensitivity (not a finite number) would turn the view to NaN.
    const float s = read_float_setting(prefs(), prefs_keys::sensi, 0, 100, 1);
    float tilt = 0;
    if (mobile_control::is_mobile_fire) {
        // Dragging the fire control while firing turns the view.
        const Vec2 fire = joystick_axes(joystick3);
        xcam = fire.x * 1.5f * s;
        tilt = fire.y * 1.5f;
    } else {
        xcam = joystick2.x / 5 * s;
        tilt = joystick2.y / 5;
    }
    ycam = tilt * s;
    // The player's look options; the defaults (factor 1, not inverted) leave the look as it is.
    const PlayerOptions& look = player_options().values();
    if (is_aim && look.aim_look != 1) xcam *= look.aim_look, ycam *= look.aim_look;
    if (look.invert_look) ycam = -ycam;
    // The heading is absolute: turns accumulate in rate_recoil_x, and so does the recoil.
    rate_recoil_x += xcam;
    object().set_rotation(Quat::axis_angle({0, 1, 0}, rate_recoil_x));
    rootx = std::clamp(rootx - ycam, min_y, max_y);
    if (exists(rig_aim)) rig_aim->set_local_euler_angles({-0.25f * rootx, 85, 0.5f * rootx - 65});
    if (exists(anchor)) anchor->set_local_euler_angles({rootx + 30, 0, 0});
}

void Player::Player_control_movement() {
    const Vec2 move = joystick_axes(joystick);
    xmove = move.x;
    // With the run button held the forward input keeps its value (1 after running).
    if (!mobile_control::is_mobile_run) ymove = move.y;
    if (!exists(player)) return;
    dir = (player->right() * xmove + player->forward() * ymove) * sensivity * speed;
    if (rb) {
        // Gravity and jumps stay with the physics.
        dir.y = rb->velocity().y;
        rb->set_velocity(dir);
    }
}

void Player::runing() {
    const bool running = mobile_control::is_mobile_run && curr_stamina > 0 && !is_aim;
    if (running) {
        isrefill_stamina = false;
        time_refill_stanima = 5;
        scale_time_refill_stamina = 0;
        curr_stamina -= stamina_cost * delta_time();
        isrun = true;
        if (anima_cam) anima_cam->set_bool("isrun", true);
        ymove = 1;
        speed = speed_bonus * 0.5f + base_speed(*this) / 100 * 1.5f;
        if (anima) anima->set_bool("isrun", true);
    } else {
        isrefill_stamina = true;
        isrun = false;
        speed = base_speed(*this) / 100;
        if (anima) anima->set_bool("isrun", false);
    }
}

void Player::change_Fov() {
    if (!exists(cam)) return;
    auto* camera = cam->get<Camera>();
    if (!camera) return;
    float& fov = camera->field_of_view;
    if (isrun) {
        if (fov < Run_field_OV) fov += 0.5f;
        return;
    }
    if (fov >= Default_field_OV) fov -= 1;
    if (is_aim) {
        const auto* firearm = exists(weapon) ? weapon->get<gun_pistol>() : nullptr;
        if (!firearm) return;
        if (fov > Default_field_OV - firearm->rate_aim) fov -= 2;
    } else {
        if (fov < Default_field_OV) fov += 1;
    }
}

}  // namespace zd
