// The firearm every gun model uses: pistols, rifles, the shotgun and the sniper rifle differ only
// by the values of their templates. Fires pooled bullets from one or more muzzle points while the
// fire control is held, one cartridge per shot, with a recoil that widens under sustained fire.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class AnimationController;
class pooling_gun_pistol;

class gun_pistol : public Behaviour {
  public:
    std::vector<Ref<SceneObject>> gun;  // muzzle points; a sniper's element 0 becomes the camera
    Ref<SceneObject> pos_gun;           // where the muzzle flash shows
    Ref<pooling_gun_pistol> pool_gun;
    ObjectTemplate partical;  // muzzle flash
    Ref<AnimationController> ani;
    Ref<AudioSource> s;
    AudioClip reload;
    std::vector<AudioClip> sound_shot;
    float first_fire = 0;
    float second_fire = 0;
    bool is_fire = false;
    int max_ammo = 0;
    int curr_ammo = 0;
    int max_capital_ammo = 0;
    int curr_capital_ammo = 0;
    float time_reload = 0;
    float max_time_reload = 0;
    bool is_reload = false;
    bool is_recoil = false;
    float min_rate_recoil_x = 0;
    float max_rate_recoil_x = 0;
    float rate_recoil_increase = 0;
    float rate_recoil_increase_fator = 0;
    float curr_rate_recoil = 0;
    float rate_recoil = 0;
    float speed_bullet = 0;
    bool is_sniper = false;

  private:
    Vec3 vec;

  public:
    Ref<SceneObject> a;  // the last bullet sent
    Ref<SceneObject> b;  // the last muzzle flash
    float time_recoil = 0;
    float rate_aim = 0;
    int num = 0;

    const char* type_name() const override { return "gun_pistol"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    void sound_reload();
    void sound_atk();
    void check_reload();
    void recoil();
    // Frame steps after the recoil and the gun's reload timer.
    void reload_start();
    void trigger();
    void fire_interval();

    Vec3 last_direction() const { return vec; }

  private:
    Ref<SceneObject> pool_gun_object_;  // the content files name the pool by its object
};

}  // namespace zd
