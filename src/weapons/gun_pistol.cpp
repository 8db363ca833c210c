#include "weapons/gun_pistol.h"

#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/services.h"
#include "player/Player.h"
#include "player/mobile_control.h"
#include "weapons/effect_pool.h"
#include "weapons/pooling_gun_pistol.h"

namespace zd {

// Muzzle flashes out at once at the fastest fire, with room to spare.
constexpr int kFlashCopies = 8;

void gun_pistol::fields(FieldVisitor& v) {
    v.field("gun", gun);
    v.field("pos_gun", pos_gun);
    v.field("pool_gun", pool_gun_object_);
    v.field("partical", partical);
    v.field("reload", reload);
    v.field("sound_shot", sound_shot);
    v.field("first_fire", first_fire);
    v.field("second_fire", second_fire);
    v.field("is_fire", is_fire);
    v.field_at_least("max_ammo", max_ammo, 0);
    v.field("curr_ammo", curr_ammo);
    v.field_at_least("max_capital_ammo", max_capital_ammo, 0);
    v.field("curr_capital_ammo", curr_capital_ammo);
    v.field("time_reload", time_reload);
    v.field_at_least("max_time_reload", max_time_reload, 0);
    v.field("is_reload", is_reload);
    v.field("is_recoil", is_recoil);
    v.field("min_rate_recoil_x", min_rate_recoil_x);
    v.field("max_rate_recoil_x", max_rate_recoil_x);
    v.field("rate_recoil_increase", rate_recoil_increase);
    v.field("rate_recoil_increase_fator", rate_recoil_increase_fator);
    v.field("curr_rate_recoil", curr_rate_recoil);
    v.field("rate_recoil", rate_recoil);
    v.field("speed_bullet", speed_bullet);
    v.field("is_sniper", is_sniper);
    v.field("time_recoil", time_recoil);
    v.field("rate_aim", rate_aim);
    v.field("num", num);
}

// A gun is full from the moment it is made, before it is ever held: ammunition picked up while it
// is still being swapped in (hidden, not yet started) adds to that full reserve instead of being
// overwritten when the gun first shows.
void gun_pistol::awake() {
    keep_pooled(object().scene(), partical, kFlashCopies);
    if (!pool_gun) {
        SceneObject* o = exists(pool_gun_object_) ? pool_gun_object_.get() : &object();
        pool_gun = o->get<pooling_gun_pistol>();
    }
    curr_ammo = max_ammo;
    curr_capital_ammo = max_capital_ammo;
}

// The recoil values are divided in place, so this must run once per gun: a second run would leave
// a ninth of the template values.
void gun_pistol::start() {
    // Template recoil values are three times those used in play.
    min_rate_recoil_x /= 3;
    max_rate_recoil_x /= 3;
    rate_recoil_increase /= 3;
    rate_recoil_increase_fator /= 3;
    rate_recoil /= 3;
    s = object().get<AudioSource>();
    ani = object().get<AnimationController>();
    // The sniper's bullet leaves from the eye along the view.
    if (is_sniper && !gun.empty() && Player::instance && Player::instance->cam)
        gun[0] = Player::instance->cam;
    // Begins as if a shot had just been fired, so fire_interval also clears the player's is_atk
    // for a newly started gun.
    is_fire = true;
}

void gun_pistol::update() {
    // The steps below use Player::instance without a check of their own and rely on this one.
    if (!Player::instance || Player::instance->isdie) return;
    recoil();
    check_reload();
    reload_start();
    trigger();
    fire_interval();
}

void gun_pistol::sound_reload() {
    if (s) s->play_one_shot(reload);
}

void gun_pistol::sound_atk() {
    if (!s || sound_shot.empty()) return;
    s->play_one_shot(sound_shot[rng().range(0, static_cast<int>(sound_shot.size()))]);
}

// Times the gun's own is_reload flag, which keeps reload_start from beginning again; the
// ammunition counts are not touched here.
void gun_pistol::check_reload() {
    if (!is_reload) return;
    time_reload += delta_time();
    if (time_reload >= max_time_reload) {
        time_reload = 0;
        is_reload = false;
    }
}

// time_recoil rests at 0.5. A shot in a 0.02 s frame lifts it to 0.52, and from the next frame the
// random range widens every frame until the trigger's release brings it back down. With a minimum
// of 0.2, a maximum of 0.4 and a factor of 0.1, the range is -0.3 to 0.5 on the first such frame
// and -0.4 to 0.6 on the second.
void gun_pistol::recoil() {
    if (time_recoil <= 0.5f) {
        rate_recoil_increase = 0;
        is_recoil = false;
        curr_rate_recoil = rng().range(min_rate_recoil_x, max_rate_recoil_x);
        time_recoil = 0.5f;
    } else {
        is_recoil = true;
        rate_recoil_increase += rate_recoil_increase_fator;
        curr_rate_recoil = rng().range(-(rate_recoil_increase + min_rate_recoil_x),
                                       rate_recoil_increase + max_rate_recoil_x);
    }
}

// The gun's own reload: sound and animation once per reload the player starts.
void gun_pistol::reload_start() {
    Player& p = *Player::instance;
    if (!(mobile_control::is_mobile_reload && p.is_reload && !p.is_meele && !is_reload)) return;
    // Set even when the reserve is empty or the magazine full; sound and animation are then
    // skipped, and the timer still runs.
    is_reload = true;
    debug_log("ok");
    if (curr_capital_ammo > 0 && curr_ammo < max_ammo) {
        // Below the resting 0.5, so the next recoil step drops the built-up spread.
        time_recoil = 0;
        sound_reload();
        if (ani) ani->set_trigger("isreload");
    }
}

void gun_pistol::trigger() {
    Player& p = *Player::instance;
    if (p.is_atk || p.isrun || p.is_reload || p.is_swapping) return;
    if (!mobile_control::is_mobile_fire) {
        if (ani) ani->reset_trigger("isfire");
        time_recoil -= delta_time();
        return;
    }
    if (curr_ammo <= 0) return;

    time_recoil += delta_time();
    p.rootx -= rate_recoil;
    p.rate_recoil_x += curr_rate_recoil;

    Scene& scene = object().scene();
    // The flash shows at the gun's muzzle point, or at the gun without one.
    const SceneObject* flash_at = exists(pos_gun) ? pos_gun.get() : &object();
    b = show_pooled(scene, partical, flash_at->position(), flash_at->rotation(), 0.5f);
    if (ani) ani->set_trigger("isfire");

    for (SceneObject* muzzle : gun) {
        if (!exists(muzzle) || !pool_gun) continue;
        a = pool_gun->get_ammo();
        if (!a) continue;
        a->set_position(muzzle->position());
        a->set_rotation(muzzle->rotation());
        vec = muzzle->forward();
        if (auto* body = a->get<RigidBody>()) body->set_velocity(vec * speed_bullet);
    }

    curr_ammo -= 1;  // one cartridge per shot, whatever the number of muzzle points
    sound_atk();
    first_fire = time_since_start();
    is_fire = true;
    p.is_atk = true;
}

void gun_pistol::fire_interval() {
    // With a second_fire of 0.1, a shot at 10.0 s frees the player on the first frame at or after
    // 10.1 s.
    if (is_fire && time_since_start() - first_fire >= second_fire) {
        is_fire = false;
        Player::instance->is_atk = false;
    }
}

}  // namespace zd
