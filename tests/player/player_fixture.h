// A tiny gameplay scene built in code around the player: the body with its camera, arms rig and
// head, the HUD pieces the player draws, the touch controls and the player's sound cues.
// Optionally the real loadout with a knife, a pistol and a rifle.
#pragma once

#include <gtest/gtest.h>

#include "audio/player_sound.h"
#include "platform/anim/animation_controller.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "player/Player_Stat.h"
#include "player/mobile_control.h"
#include "weapons/gun_pistol.h"
#include "weapons/inventory.h"

namespace zd::test {

// Lowers every touch flag, as a fresh launch would.
void reset_touch_flags();

struct PlayerRigOptions {
    bool with_loadout = false;
};

class PlayerRig {
  public:
    explicit PlayerRig(PlayerRigOptions o = {});

    // Runs the creation hooks and the first frame.
    void begin();
    void frame(float dt = 0.02f) { engine.frame(dt); }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // The platform controls, as a finger moves them between frames.
    void set_move(float h, float v) { move_stick->get<VirtualJoystick>()->set(h, v); }
    void set_fire_stick(float h, float v) { fire_stick->get<VirtualJoystick>()->set(h, v); }
    void set_look_drag(float x, float y) { look_area->get<TouchArea>()->drag = {x, y}; }
    // The body touching the ground, as the physics reports it between frames.
    void touch_ground();
    void leave_ground();
    // Puts a firearm in the hand directly (no loadout, no swap).
    gun_pistol& give_gun(float rate_aim = 10, bool sniper = false);
    int plays(const std::string& clip) const { return engine.audio.count_plays(clip); }
    Camera& camera() const { return *cam->get<Camera>(); }
    gun_pistol* held_gun() const {
        return exists(p->weapon) ? p->weapon->get<gun_pistol>() : nullptr;
    }

    Engine engine;
    Scene* s = nullptr;
    SceneObject *body = nullptr, *anchor = nullptr, *cam = nullptr, *fps_pos = nullptr,
                *zombie = nullptr, *head = nullptr, *pos_blood = nullptr, *rig_aim = nullptr,
                *hand = nullptr, *ground = nullptr;
    SceneObject *canvas = nullptr, *move_stick = nullptr, *fire_stick = nullptr,
                *look_area = nullptr, *night_vision = nullptr, *cam_sniper = nullptr,
                *panel_pause = nullptr, *object_stanima = nullptr, *sound_obj = nullptr;
    UiImage *hp_image = nullptr, *missing_bar = nullptr, *stamina_img = nullptr,
            *stamina_bg = nullptr, *hurry_img = nullptr, *batt_img = nullptr;
    UiText *text_hp = nullptr, *text_stamina = nullptr, *text_ammo = nullptr, *text_batt = nullptr,
           *text_genade = nullptr;
    AnimationController *hud_anim = nullptr, *body_anim = nullptr, *cam_anim = nullptr;
    Player* p = nullptr;
    Player_Stat* stat = nullptr;
    mobile_control* mc = nullptr;
    player_sound* ps = nullptr;
    inventory* inv = nullptr;
};

}  // namespace zd::test
