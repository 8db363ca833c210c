#include "run/spawn_re.h"

#include "platform/scene/fields.h"
#include "platform/services.h"
#include "player/Player.h"

namespace zd {

spawn_re::~spawn_re() {
    if (instance == this) instance = nullptr;
}

// A spawner whose object is destroyed places nothing more for the director.
void spawn_re::on_detach() {
    if (instance == this) instance = nullptr;
}

void spawn_re::fields(FieldVisitor& v) {
    v.field("resource", resource);
    v.field("position", position);
    v.field("weaponcase", weaponcase);
    v.field("position_weaponcase", position_weaponcase);
    v.field("quality_weapon_case", quality_weapon_case);
}

void spawn_re::start() {
    instance = this;
    set_resource();
}

// The supply case's distance from the player, for the director's rest notice.
void spawn_re::update() {
    if (exists(b) && Player::instance) {
        dis_weapoon_case = distance(b->position(), Player::instance->object().position());
    } else {
        dis_weapoon_case = 0;
    }
}

// Each place is drawn on its own: 1 to 6 leaves it empty, 7 to 9 puts a random resource there.
void spawn_re::set_resource() {
    // A new scatter a day: what has been freed since (collected, or cleared with the last
    // scatter) leaves the lists, which stay as long as a day's worth.
    auto freed = [](const Ref<SceneObject>& r) { return !r; };
    std::erase_if(ob, freed);
    std::erase_if(list_weaponcase, freed);
    for (SceneObject* place : position) {
        random_spawn_or_not = rng().range(1, 10);
        if (random_spawn_or_not <= 6) continue;
        if (resource.empty() || !place) continue;
        random_re = rng().range(0, static_cast<int>(resource.size()));
        a = current_scene().instantiate(resource[random_re], place->position());
        if (a) ob.push_back(a);
    }
}

void spawn_re::detele_resource() {
    for (SceneObject* o : ob)
        if (exists(o)) current_scene().destroy(o);
}

// One case at a time: a case still waiting to be collected blocks a new drop.
void spawn_re::set_weapon_case() {
    if (quality_weapon_case > 0) return;
    if (position_weaponcase.empty()) return;
    int i = rng().range(0, static_cast<int>(position_weaponcase.size()));
    SceneObject* point = position_weaponcase[i];
    if (!point) return;
    b = current_scene().instantiate(weaponcase, point->position());
    if (!b) return;
    list_weaponcase.push_back(b);
    quality_weapon_case += 1;
}

}  // namespace zd
