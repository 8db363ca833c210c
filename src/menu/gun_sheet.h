// The statistics sheet of a gun offered in the weapon shop: magazine and reserve, damage per
// bullet with the bonus of the bullet damage upgrade, targets pierced, time between shots, the
// two recoils and the aiming magnification, read from the gun as it stands and its bullet.
#pragma once

#include <string>

namespace zd {

class SceneObject;
struct ObjectTemplate;

struct GunStats {
    int max_ammo = 0;
    int max_capital_ammo = 0;
    float dmg = 0;  // the bullet's own damage, before the upgrade
    int max_hit_time = 0;
    float second_fire = 0;
    float rate_recoil = 0;
    float min_rate_recoil_x = 0;
    float max_rate_recoil_x = 0;
    float rate_aim = 0;
    bool operator==(const GunStats&) const = default;
};

// The damage a bullet gains from the upgrade level (percent), as the bullet itself computes it.
int bullet_bonus(float dmg, int dmg_bullet);

// The sheet's seven lines, each ending in a line break.
std::string gun_sheet(const GunStats& g, int dmg_bullet);

// The bullet a template makes, read from a copy filled in a scratch scene where no hook runs (so
// the damage upgrade is not applied). False when the template makes no fps_bullet.
bool read_bullet(const ObjectTemplate& bullet, float& dmg, int& max_hit_time);

}  // namespace zd
