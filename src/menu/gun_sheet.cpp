/*
 * Builds the text of a gun's stat sheet and reads the bullet figures that belong on it. The
 * bullet's numbers exist only on a built object, so read_bullet() builds one briefly.
 */
#include "menu/gun_sheet.h"

#include "platform/scene/scene.h"
#include "platform/text.h"
#include "weapons/fps_bullet.h"

namespace zd {

// The bonus is a percentage of the gun's damage, cut to a whole number: 25 damage at 30 percent is
// 7.5 and gives 7.
int bullet_bonus(float dmg, int dmg_bullet) {
    return trunc_to_int(dmg * static_cast<float>(dmg_bullet) / 100.0f);
}

std::string gun_sheet(const GunStats& g, int dmg_bullet) {
    std::string s = "Đạn: " + label(g.max_ammo) + "/" + label(g.max_capital_ammo);
    s += "\nSát thương/Đạn: " + label(g.dmg) + "+" + label(bullet_bonus(g.dmg, dmg_bullet)) + "(" +
         label(dmg_bullet) + "% Cộng thêm)\nXuyên mục tiêu: " + label(g.max_hit_time);
    s += "\nthời gian giữa 2 lần bắn: " + label(g.second_fire) +
         "s\nĐộ giật dọc: " + label(g.rate_recoil);
    s += "\nĐộ giật ngang: " + label(g.min_rate_recoil_x) + "-" + label(g.max_rate_recoil_x);
    s += "\nCự ly ngắm: x" + label(g.rate_aim / 10.0f) + "\n";
    return s;
}

bool read_bullet(const ObjectTemplate& bullet, float& dmg, int& max_hit_time) {
    if (!bullet) return false;
    // The scene is local, so the bullet goes with it on return and only the two copied numbers
    // remain. On false, both outputs are untouched.
    Scene scratch("gun sheet (bullet)");
    SceneObject& root = scratch.create(bullet.name);
    (*bullet.build)(root);
    const fps_bullet* b = root.get<fps_bullet>();
    if (!b) return false;
    dmg = b->dmg;
    max_hit_time = b->max_hit_time;
    return true;
}

}  // namespace zd
