// The touch controls' flags. The on-screen buttons never call the player: their press and release
// handlers raise and lower these class-wide flags, which the player, the firearm and the knife
// read in their frame hooks. Keyboard, mouse and gamepad go through the same handlers, so every
// control behaves exactly like its touch twin. Being class-wide, the flags outlive the scene.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"

namespace zd {

class mobile_control : public Behaviour {
  public:
    const char* type_name() const override { return "mobile_control"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    // Hands the look area's drag of this frame to the player on the same object.
    void update() override;

    Ref<SceneObject> touch_arena;  // carries the look touch area

    static inline bool is_mobile_fire = false;
    static inline bool is_mobile_jump = false;
    static inline bool is_mobile_reload = false;
    static inline bool is_mobile_run = false;
    static inline bool is_mobile_night = false;
    static inline bool is_mobile_genade = false;
    static inline bool is_mobile_aim = false;
    static inline int numb_weapon = 0;
    static inline bool is_weapon_0 = false;
    static inline bool is_weapon_1 = false;
    static inline bool is_weapon_2 = false;
    static inline bool is_pause = false;

    void click_fire() { is_mobile_fire = true; }
    void unclick_fire() { is_mobile_fire = false; }
    void click_jump() { is_mobile_jump = true; }
    void unclick_jump() { is_mobile_jump = false; }
    void click_aim() { is_mobile_aim = true; }
    void unclick_aim() { is_mobile_aim = false; }
    void click_reload() { is_mobile_reload = true; }
    void unclick_reload() { is_mobile_reload = false; }
    void click_run() { is_mobile_run = true; }
    void unclick_run() { is_mobile_run = false; }
    void weapon_0() { numb_weapon = 1; }
    void weapon_1() { numb_weapon = 2; }
    void weapon_2() { numb_weapon = 3; }
    void click_night() { is_mobile_night = true; }
    void unclick_night() { is_mobile_night = false; }
    void click_weapon0() { is_weapon_0 = true; }
    void click_weapon1() { is_weapon_1 = true; }
    void click_weapon2() { is_weapon_2 = true; }
    void click_pause() { is_pause = true; }
    void click_genade() { is_mobile_genade = true; }
    void unclick_genade() { is_mobile_genade = false; }
};

}  // namespace zd
